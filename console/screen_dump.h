#pragma once
// The screen dump of the test contract (KTSCREEN 1 ...): the text of one screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

std::string screenDump(const Screen& screen, std::string_view program, std::uint64_t keys);

}  // namespace console
