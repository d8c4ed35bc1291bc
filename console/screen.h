#pragma once
// The 80x25 text screen as data: cells, cursor, colours, text window, line end, scroll.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

struct Cell {
  std::uint8_t code = 32;  // code page 437
  std::uint8_t attr = 7;   // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const Cell&) const = default;
};

// Attribute byte of a colour pair: foreground 0-31 (16-31 blink), background 0-15 (8-15 as n-8).
std::uint8_t attributeOf(int foreground, int background);

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kWindowRows = 24;  // rows 1-24 clear and scroll; row 25 never

  Screen();

  // Cursor: row 1-25, column 1-81 (81 = wrap pending). Out-of-range values are clamped.
  // Programs position to columns 1-80 only; 81 is for restoring a cursor after an entry.
  void locate(int row, int col);
  int row() const { return row_; }
  int col() const { return col_; }

  void setColor(int foreground, int background);
  void setBorder(int border) { border_ = border; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  int border() const { return border_; }
  std::uint8_t attribute() const { return attributeOf(fg_, bg_); }

  // The cursor shown outside entries only where position cursor asked for it.
  void setCursor(bool visible, int startLine, int stopLine);
  bool cursorVisible() const { return cursorVisible_; }
  int cursorStart() const { return cursorStart_; }
  int cursorStop() const { return cursorStop_; }

  void putChar(std::uint8_t code);     // wrap first if pending, then advance
  void lineEnd();                      // column 1; rows 24 and 25 scroll the window
  void scroll();                       // rows 1-24 up one; row 24 blank in the colour pair
  void clear();                        // rows 1-24 blank, cursor 1,1
  void writePlain(std::string_view s, bool endLine);      // with the fit rule
  void writeFormatted(std::string_view s, bool endLine);  // character by character

  const Cell& cell(int row, int col) const { return cells_[(row - 1) * kCols + (col - 1)]; }
  void setCell(int row, int col, Cell c) {
    cells_[(row - 1) * kCols + (col - 1)] = c;
    ++version_;
  }
  // Text of a row range as code page 437 bytes (for tests).
  std::string text(int row, int col, int len) const;

  // Counts every change, so a waiting program knows whether to redraw.
  std::uint64_t version() const { return version_; }
  // Whether both would look the same: cells, cursor and border (an idle redraw of the same
  // characters changes the version but not the view).
  bool sameView(const Screen& other) const {
    return cells_ == other.cells_ && row_ == other.row_ && col_ == other.col_ &&
           border_ == other.border_ && cursorVisible_ == other.cursorVisible_ &&
           cursorStart_ == other.cursorStart_ && cursorStop_ == other.cursorStop_;
  }

  // The whole state as bytes, for carrying the screen across a program switch.
  std::string serialize() const;
  bool deserialize(std::string_view bytes);

 private:
  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1, col_ = 1;
  int fg_ = 7, bg_ = 0, border_ = 0;
  bool cursorVisible_ = false;
  int cursorStart_ = 6, cursorStop_ = 7;
  std::uint64_t version_ = 0;
};

}  // namespace console
