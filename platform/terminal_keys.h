#pragma once
// Keys as the terminal gives them to keys as the programs take them.
#include <optional>
#include <string>

namespace platform::terminal {

// The key of a curses key code (function and cursor keys), or none (ignored).
std::optional<std::string> keyOfCode(int code);

// The key of a typed character, or none (ignored).
std::optional<std::string> keyOfChar(wchar_t ch);

}  // namespace platform::terminal
