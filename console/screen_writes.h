#pragma once
// Positioned writes the screens are built from: every piece is placed, none ends a line.
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

// `count` copies of the code page 437 character `code`.
inline std::string rep(int count, int code) { return Console::repeatChar(count, code); }
inline std::string chr(int code) { return rep(1, code); }
inline std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// Text at a position (a plain item: the fit rule applies).
inline void at(Console& con, int row, int col, std::string_view text) {
  con.position(row, col);
  con.writeText(text, false);
}

// `count` blanks at a position.
inline void blanksAt(Console& con, int row, int col, int count) {
  at(con, row, col, blanks(count));
}

// A picture string at a position.
inline void formattedAt(Console& con, int row, int col, std::string_view picture,
                        std::initializer_list<PictureItem> items) {
  con.position(row, col);
  con.writeFormatted(picture, items, false);
}

}  // namespace console
