#include "console/typed_chars.h"

namespace console {

std::optional<wchar_t> TypedChars::feed(unsigned char byte) {
  const char b = static_cast<char>(byte);
  wchar_t wc = 0;
  const std::size_t n = std::mbrtowc(&wc, &b, 1, &state_);
  if (n == static_cast<std::size_t>(-2)) {
    partial_ = true;
    return std::nullopt;
  }
  if (n == static_cast<std::size_t>(-1)) {
    const bool afterPartial = partial_;
    reset();
    // The bytes before were no character; this one may begin the next.
    if (afterPartial) return feed(byte);
    return std::nullopt;
  }
  partial_ = false;
  return n == 0 ? L'\0' : wc;
}

void TypedChars::reset() {
  state_ = std::mbstate_t{};
  partial_ = false;
}

}  // namespace console
