#include "suite/failure_row.h"

#include <array>

#include "console/failure.h"
#include "console/screen.h"

namespace suite {

namespace {

using console::Cell;
using console::Screen;

constexpr std::string_view kKeyHint = "  Press a key.";

namespace failure = console::failure;
constexpr const char* kSystemWords[] = {
    failure::kFileNotFound, failure::kPastEnd,          failure::kDeviceTimeout,
    failure::kOutOfPaper,   failure::kDeviceFault,      failure::kDiskFull,
    failure::kPathNotFound, failure::kPermissionDenied, failure::kBadFileName};

void showRow(console::Console& con, std::string text, int foreground, int background, bool beep) {
  Screen& screen = con.screen();
  std::array<Cell, Screen::kCols> saved;
  for (int col = 1; col <= Screen::kCols; ++col) saved[col - 1] = screen.cell(kFailureRow, col);
  text = " " + text + std::string(kKeyHint);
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

namespace {

constexpr std::string_view kCut = "~";  // as a long name in the file list

// The failure with its place cut so that `over` characters go, or empty when it cannot give
// that much: a failure in the system's own words ("Input past end of file") stays whole, only
// what follows them (the place, "printing to ...") gives way.
std::string shortenedFailure(std::string_view failure, std::size_t over) {
  std::size_t kept = failure.size();
  for (const char* words : kSystemWords) {
    const std::string_view w(words);
    if (failure.size() > w.size() && failure.substr(0, w.size()) == w) kept = w.size() + 1;
  }
  if (failure.size() < over + kCut.size() + kept) return {};
  return std::string(failure.substr(0, failure.size() - over - kCut.size())) + std::string(kCut);
}

}  // namespace

std::string fittedFailureText(std::string_view subject, std::string_view failure,
                              std::string_view meaning) {
  // The key to press always stays, and what it means matters more than the whole of a long
  // failure (a printer's name, say): the failure's place gives way first, else the row's end.
  const std::size_t room = Screen::kCols - 1 - kKeyHint.size();
  const std::string text = failureText(subject, failure, meaning);
  if (text.size() <= room) return text;
  const std::string shorter = shortenedFailure(failure, text.size() - room);
  if (!shorter.empty()) return failureText(subject, shorter, meaning);
  return text.substr(0, room - kCut.size()) + std::string(kCut);
}

void showFailure(console::Console& con, std::string_view subject, std::string_view failure,
                 std::string_view meaning) {
  showRow(con, fittedFailureText(subject, failure, meaning), 15, 4, true);
}

void showNote(console::Console& con, std::string_view text) {
  showRow(con, std::string(text), 14, 1, false);
}

}  // namespace suite
