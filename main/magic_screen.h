#pragma once
// Positioned writes of the Mortgage 'Magic' screens: every piece is placed, none ends a line.
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"

namespace magic {

inline std::string rep(int count, int code) { return console::Console::repeatChar(count, code); }
inline std::string chr(int code) { return rep(1, code); }

inline void at(console::Console& con, int row, int col, std::string_view text) {
  con.position(row, col);
  con.writeText(text, false);
}

inline void atFormatted(console::Console& con, int row, int col, std::string_view picture,
                        std::initializer_list<console::PictureItem> items) {
  con.position(row, col);
  con.writeFormatted(picture, items, false);
}

inline void blanks(console::Console& con, int row, int col, int count) {
  at(con, row, col, std::string(static_cast<std::size_t>(count), ' '));
}

}  // namespace magic
