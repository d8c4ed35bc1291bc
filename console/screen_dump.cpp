/*
 * Writes a screen as text: one header line, 25 lines of characters, then 25 lines of attributes in
 * the same row order. It only reads the screen, so the version does not change.
 */
#include "console/screen_dump.h"

#include <algorithm>

#include "console/cp437.h"

namespace console {

std::string screenDump(const Screen& screen, std::string_view program, std::uint64_t keys) {
  std::string out = "KTSCREEN 1 program=";
  out.append(program);
  out += " keys=" + std::to_string(keys);
  // A pending wrap (column 81) shows the cursor where it stands, in column 80.
  out += " cursor=" + std::to_string(screen.row()) + "," +
         std::to_string(std::min(screen.col(), Screen::kCols));
  out += screen.cursorVisible() ? " shown" : " hidden";
  out += " border=" + std::to_string(screen.border()) + "\n";
  for (int r = 1; r <= Screen::kRows; ++r) {
    // A character may take several bytes in UTF-8, so these lines differ in byte length.
    for (int c = 1; c <= Screen::kCols; ++c) out += cp437ToUtf8(screen.cell(r, c).code);
    out += '\n';
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      const std::uint8_t a = screen.cell(r, c).attr;
      // High half first: attribute 0x1e becomes "1e", making 160 digits a row.
      out += kDigits[a >> 4];
      out += kDigits[a & 15];
    }
    out += '\n';
  }
  return out;
}

}  // namespace console
