#pragma once
// Small drawing helpers shared by the payment-log screens.
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen_writes.h"

namespace paylog {

// The same run of blanks at one column on each of rows `from` to `to`.
inline void blankRows(console::Console& con, int from, int to, int col, int count) {
  for (int row = from; row <= to; ++row) console::blanksAt(con, row, col, count);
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
