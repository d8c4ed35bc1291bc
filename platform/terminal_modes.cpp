/*
 * Turns raw bytes into hex text and back, so that modes handed over as a string can be preferred
 * to the terminal's current ones.
 */
#include "platform/terminal_modes.h"

namespace platform::terminal {

std::string hexOf(const void* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto* p = static_cast<const unsigned char*>(data);
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    // High half first, the order parseHex reads: 0x1b gives "1b".
    out.push_back(kDigits[p[i] >> 4]);
    out.push_back(kDigits[p[i] & 15]);
  }
  return out;
}

bool parseHex(std::string_view text, void* data, std::size_t size) {
  // Checked before `data` is touched; it also keeps 2 * i + 1 inside `text` below.
  if (text.size() != 2 * size) return false;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  auto* p = static_cast<unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    const int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    p[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

std::optional<termios> userModesAtStart(const std::optional<std::string>& handed,
                                        const std::optional<termios>& current) {
  termios modes{};
  // A failed parse may have filled part of `modes`, so `current` is returned instead, even when
  // empty.
  if (handed && parseHex(*handed, &modes, sizeof modes)) return modes;
  return current;
}

}  // namespace platform::terminal
