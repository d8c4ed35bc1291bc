/*
 * Turns writes into changes of one cell array. writePlain applies the fit rule and hands on to
 * writeFormatted, which feeds putChar byte by byte; putChar calls lineEnd, and that scroll, once a
 * row is full. They share the cursor and the current colour pair, which is stamped into cells as
 * they are written or blanked, so setColor affects later writes only and leaves the version alone.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstring>

namespace console {

std::uint8_t attributeOf(int foreground, int background) {
  const int fg = std::clamp(foreground, 0, 31);
  const int bg = std::clamp(background, 0, 15);
  // Foreground 20 on background 1 gives 4 | 0x10 | 0x80 = 0x94: blinking colour 4 on 1.
  return static_cast<std::uint8_t>((fg & 15) | ((bg & 7) << 4) | (fg >= 16 ? 0x80 : 0));
}

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols + 1);
  ++version_;
}

void Screen::setColor(int foreground, int background) {
  fg_ = std::clamp(foreground, 0, 31);
  bg_ = std::clamp(background, 0, 15);
}

void Screen::setCursor(bool visible, int startLine, int stopLine) {
  cursorVisible_ = visible;
  cursorStart_ = startLine;
  cursorStop_ = stopLine;
  ++version_;
}

void Screen::putChar(std::uint8_t code) {
  // The wrap waits for the next character, so filling column 80 of row 24 does not scroll yet.
  if (col_ > kCols) lineEnd();
  cells_[(row_ - 1) * kCols + (col_ - 1)] = Cell{code, attribute()};
  ++col_;
  ++version_;
}

void Screen::lineEnd() {
  col_ = 1;
  // Row 25 lies outside the window: leaving it moves the cursor to row 24 and scrolls the rows
  // above.
  if (row_ == kRows) {
    row_ = kWindowRows;
    scroll();
  } else if (row_ == kWindowRows) {
    scroll();
  } else {
    ++row_;
  }
  ++version_;
}

void Screen::scroll() {
  std::copy(cells_.begin() + kCols, cells_.begin() + kWindowRows * kCols, cells_.begin());
  std::fill(cells_.begin() + (kWindowRows - 1) * kCols, cells_.begin() + kWindowRows * kCols,
            Cell{32, attribute()});
  ++version_;
}

void Screen::clear() {
  std::fill(cells_.begin(), cells_.begin() + kWindowRows * kCols, Cell{32, attribute()});
  row_ = 1;
  col_ = 1;
  ++version_;
}

// At column 71 ten places remain (81 - 71), so ten characters stay and eleven move down.
void Screen::writePlain(std::string_view s, bool endLine) {
  // An item that does not fit the rest of the row starts on a new one (unless at column 1).
  if (static_cast<int>(s.size()) > kCols + 1 - col_ && col_ != 1) lineEnd();
  writeFormatted(s, endLine);
}

void Screen::writeFormatted(std::string_view s, bool endLine) {
  for (char c : s) putChar(static_cast<std::uint8_t>(c));
  if (endLine) this->lineEnd();
}

std::string Screen::text(int row, int col, int len) const {
  std::string out;
  for (int i = 0; i < len; ++i) {
    // Runs on into the next row: from column 79, the third character is column 1 of row + 1.
    const int r = row + (col - 1 + i) / kCols;
    const int c = (col - 1 + i) % kCols + 1;
    if (r > kRows) break;
    out.push_back(static_cast<char>(cell(r, c).code));
  }
  return out;
}

// Layout: "KTS1", then row, col, fg, bg, border, visible, start, stop as bytes, then the cells.
std::string Screen::serialize() const {
  std::string out = "KTS1";
  // This order fixes the offsets 4 to 11 that deserialize reads.
  for (int v : {row_, col_, fg_, bg_, border_, cursorVisible_ ? 1 : 0, cursorStart_, cursorStop_})
    out.push_back(static_cast<char>(v));
  for (const Cell& c : cells_) {
    out.push_back(static_cast<char>(c.code));
    out.push_back(static_cast<char>(c.attr));
  }
  return out;
}

bool Screen::deserialize(std::string_view bytes) {
  constexpr std::size_t kHeader = 4 + 8;
  if (bytes.size() != kHeader + cells_.size() * 2 || bytes.substr(0, 4) != "KTS1") return false;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const int row = at(4), col = at(5), fg = at(6), bg = at(7), border = at(8);
  // Checked before the first assignment, so rejected bytes leave the screen as it was.
  if (row < 1 || row > kRows || col < 1 || col > kCols + 1 || fg > 31 || bg > 15 || border > 15)
    return false;
  row_ = row;
  col_ = col;
  fg_ = fg;
  bg_ = bg;
  border_ = border;
  cursorVisible_ = at(9) != 0;
  cursorStart_ = at(10);
  cursorStop_ = at(11);
  for (std::size_t i = 0; i < cells_.size(); ++i)
    cells_[i] = Cell{at(kHeader + 2 * i), at(kHeader + 2 * i + 1)};
  ++version_;
  return true;
}

}  // namespace console
