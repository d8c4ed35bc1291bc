#pragma once
// Small drawing helpers shared by the payment-log screens.
#include <string>
#include <string_view>

#include "console/console.h"

namespace paylog {

// Text at a position, without a line end (a plain item: the fit rule applies).
inline void showAt(console::Console& con, int row, int col, std::string_view text) {
  con.position(row, col);
  con.writeText(text, false);
}

inline std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// The same run of blanks at one column on each of rows `from` to `to`.
inline void blankRows(console::Console& con, int from, int to, int col, int count) {
  for (int row = from; row <= to; ++row) showAt(con, row, col, blanks(count));
}

// A picture string at a position, without a line end.
inline void formattedAt(console::Console& con, int row, int col, std::string_view picture,
                        std::initializer_list<console::PictureItem> items) {
  con.position(row, col);
  con.writeFormatted(picture, items, false);
}

// Today as mm-dd-yy: the date text (mm-dd-yyyy) without the century.
inline std::string todayShort(console::Console& con) {
  const std::string today = con.dateText();
  return today.substr(0, 6) + today.substr(today.size() - 2);
}

// Characters 1-2, 4-5 and the last two of a date text, each as it stands (short texts give
// short parts rather than a failure).
struct DateParts {
  std::string month, day, year;
};
inline DateParts datePartsOf(std::string_view date) {
  auto part = [&](std::size_t from, std::size_t count) {
    return from < date.size() ? std::string(date.substr(from, count)) : std::string();
  };
  return {part(0, 2), part(3, 2), part(date.size() >= 2 ? date.size() - 2 : 0, 2)};
}

}  // namespace paylog
