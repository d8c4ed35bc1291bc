#include "suite/failure_row.h"

#include <array>

#include "console/screen.h"

namespace suite {

namespace {

using console::Cell;
using console::Screen;

constexpr std::string_view kKeyHint = "  Press a key.";

void showRow(console::Console& con, std::string text, int foreground, int background, bool beep) {
  Screen& screen = con.screen();
  std::array<Cell, Screen::kCols> saved;
  for (int col = 1; col <= Screen::kCols; ++col) saved[col - 1] = screen.cell(kFailureRow, col);
  text = " " + text;
  if (text.size() + kKeyHint.size() <= static_cast<std::size_t>(Screen::kCols)) text += kKeyHint;
  text.resize(Screen::kCols, ' ');
  const std::uint8_t attr = console::attributeOf(foreground, background);
  for (int col = 1; col <= Screen::kCols; ++col)
    screen.setCell(kFailureRow, col, Cell{static_cast<std::uint8_t>(text[col - 1]), attr});
  if (beep) con.beep();
  con.waitKey();
  for (int col = 1; col <= Screen::kCols; ++col) screen.setCell(kFailureRow, col, saved[col - 1]);
}

}  // namespace

std::string failureText(std::string_view subject, std::string_view failure,
                        std::string_view meaning) {
  std::string text = std::string(subject) + ": " + std::string(failure) + ".";
  if (!meaning.empty()) text += " " + std::string(meaning);
  return text;
}

void showFailure(console::Console& con, std::string_view subject, std::string_view failure,
                 std::string_view meaning) {
  showRow(con, failureText(subject, failure, meaning), 15, 4, true);
}

void showNote(console::Console& con, std::string_view text) {
  showRow(con, std::string(text), 14, 1, false);
}

}  // namespace suite
