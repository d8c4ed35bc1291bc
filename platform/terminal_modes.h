#pragma once
// The user's terminal modes across a hand-over: the next program of the suite gets them, as
// the bytes of the struct termios in lowercase hex, and puts them back at its end.
#include <termios.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::terminal {

std::string hexOf(const void* data, std::size_t size);
// False, leaving `data` in part written, unless `text` is exactly `size` bytes in hex.
bool parseHex(std::string_view text, void* data, std::size_t size);

// The modes to put back at the end: those handed over when they read right, else the
// terminal's own at start (none when stdin is no terminal).
std::optional<termios> userModesAtStart(const std::optional<std::string>& handed,
                                        const std::optional<termios>& current);

}  // namespace platform::terminal
