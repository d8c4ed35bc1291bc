#pragma once
// Code page 437 to Unicode.
#include <cstdint>
#include <string>

namespace console {

char32_t cp437ToUnicode(std::uint8_t code);  // 0 and 255 give a blank
std::string utf8(char32_t c);
std::string cp437ToUtf8(std::uint8_t code);
// The code page 437 code of a typed character, or -1 when it has none.
int unicodeToCp437(char32_t c);

}  // namespace console
