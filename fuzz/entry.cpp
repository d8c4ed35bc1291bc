// libFuzzer's entry point for one body of fuzz/inputs.h, chosen at build time.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KT_FUZZ_BODY(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
