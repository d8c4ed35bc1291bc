#include "platform/terminal_draw.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

#include "platform/terminal_signals.h"

namespace platform::terminal {

using console::Cell;
using console::Screen;

int cursorModeOf(const Screen& s) {
  if (!s.cursorVisible()) return 0;
  int start = s.cursorStart(), stop = s.cursorStop();
  const int height = (start > 7 || stop > 7) ? 16 : 8;
  start = std::clamp(start, 0, height - 1);
  stop = std::clamp(stop, 0, height - 1);
  const int covered = start <= stop ? stop - start + 1 : (height - start) + stop + 1;
  return 2 * covered >= height ? 2 : 1;
}

Monochrome monochromeOf(std::uint8_t attr) {
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  Monochrome m;
  m.reverse = bg != 0;
  m.bold = fg >= 8;
  m.underline = fg == 1 && bg == 0;
  m.blink = (attr & 0x80) != 0;
  m.hidden = fg == bg;
  return m;
}

bool noColourWanted() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

void Picture::startColours(bool wanted) {
  // Without start_color curses sends no colour sequence at all, not even its reset.
  if (!wanted || !has_colors()) return;
  colours_ = true;
  start_color();
  // Every cell has an explicit pair; the terminal's own colours only for curses' blanks, so a
  // full redraw can start with a plain clear instead of painting 2000 blanks.
  use_default_colors();
  colors16_ = COLORS >= 16;
}

void Picture::buildGlyphs(bool unicode) {
  GlyphMeans means;
  means.unicode = unicode;
  means.localeHas = [](char32_t u) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(u), &state) != static_cast<std::size_t>(-1);
  };
  means.lineDrawing = [](char name) {
    const chtype acs = NCURSES_ACS(name);
    return GlyphMeans::LineDrawing{(acs & A_ALTCHARSET) != 0,
                                   static_cast<unsigned>(acs & A_CHARTEXT)};
  };
  for (int code = 0; code < 256; ++code)
    glyphs_[static_cast<std::size_t>(code)] = glyphOf(static_cast<std::uint8_t>(code), means);
}

void Picture::hideCursor() {
  curs_set(0);
  cursorMode_ = 0;
}

int Picture::cursesColour(int n) const {
  static constexpr std::array<short, 8> kBase = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                 COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                 COLOR_YELLOW, COLOR_WHITE};
  return kBase[static_cast<std::size_t>(n & 7)] + ((n & 8) != 0 && colors16_ ? 8 : 0);
}

// The pair for a curses colour combination, made on first use.
short Picture::pairFor(int fg, int bg) {
  short& p = pairs_[static_cast<std::size_t>(fg)][static_cast<std::size_t>(bg)];
  if (p == 0 && nextPair_ < COLOR_PAIRS && nextPair_ < 256) {
    if (init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg)) == OK) p = nextPair_++;
  }
  return p;
}

// A cell in a text-mode foreground 0-15 and background 0-15.
void Picture::put(int y, int x, std::uint8_t code, int fg, int bg, bool blink) {
  const Glyph* g = &glyphs_[code];
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (!colours_) {
    const Monochrome m = monochromeOf(
        static_cast<std::uint8_t>(fg | ((bg & 7) << 4) | (blink ? 0x80 : 0)));
    if (m.hidden) g = &glyphs_[32];
    if (m.reverse) attrs |= A_REVERSE;
    if (m.bold) attrs |= A_BOLD;
    if (m.underline) attrs |= A_UNDERLINE;
  } else {
    if (fg >= 8 && !colors16_) attrs |= A_BOLD;
    pair = pairFor(cursesColour(fg), cursesColour(bg));
  }
  if (g->lineDrawing) attrs |= A_ALTCHARSET;
  if (blink) attrs |= A_BLINK;
  wchar_t wc[2] = {static_cast<wchar_t>(g->ch), L'\0'};
  cchar_t cc;
  setcchar(&cc, wc, attrs, pair, nullptr);
  mvwadd_wch(stdscr, y, x, &cc);  // ERR in the bottom-right corner, but the cell is set
}

void Picture::setCursorMode(int mode) {
  if (mode == cursorMode_) return;
  if (curs_set(mode) == ERR && mode == 2) curs_set(1);
  if (mode != 0 && !cursorStyle_.empty()) {
    // Blinking block or blinking underline, like the hardware cursor. Sent after the update:
    // putp would go through stdio, which curses' own output overtakes.
    if (const char* s = tiparm(cursorStyle_.c_str(), mode == 2 ? 1 : 3)) pendingStyle_ = s;
    gCursorStyled = 1;
  }
  cursorMode_ = mode;
}

void Picture::update(int mode) {
  wnoutrefresh(stdscr);
  doupdate();
  setCursorMode(mode);
  if (!pendingStyle_.empty()) {
    signalSafeWrite(STDOUT_FILENO, pendingStyle_.c_str());
    pendingStyle_.clear();
  }
  if (releasePending_) {
    signalSafeWrite(STDOUT_FILENO, kReleasePicture);
    releasePending_ = false;
  }
}

// The size it has and the size it needs, on one line or, where that does not fit, two.
void Picture::showTooSmall() {
  werase(stdscr);
  const std::string has =
      "This terminal is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ";";
  const std::string needs = "the programs need at least 80 x 25.";
  const std::string whole = has + " " + needs;
  const int width = std::max(COLS, 1);
  if (static_cast<int>(whole.size()) <= width) {
    mvwaddnstr(stdscr, 0, 0, whole.c_str(), width);
  } else {
    mvwaddnstr(stdscr, 0, 0, has.c_str(), width);
    if (LINES > 1) mvwaddnstr(stdscr, 1, 0, needs.c_str(), width);
  }
  tooSmall_ = true;
  valid_ = false;
  update();
}

void Picture::keep(const Screen& screen) {
  last_ = screen;
  haveLast_ = true;
}

// The margin of a larger terminal shows the border colour.
void Picture::drawMargin(int top, int left) {
  const int border = last_.border() & 15;
  for (int y = 0; y < LINES; ++y)
    for (int x = 0; x < COLS; ++x)
      if (y < top || y >= top + Screen::kRows || x < left || x >= left + Screen::kCols)
        put(y, x, 32, border, border, false);
  shownBorder_ = last_.border();
}

void Picture::draw() {
  if (!haveLast_) return;
  if (LINES < Screen::kRows || COLS < Screen::kCols) {
    showTooSmall();
    return;
  }
  tooSmall_ = false;
  const int top = (LINES - Screen::kRows) / 2, left = (COLS - Screen::kCols) / 2;
  const bool full = !valid_ || shownBorder_ != last_.border();
  if (full) drawMargin(top, left);
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = last_.cell(r, c);
      Cell& was = shown_[static_cast<std::size_t>((r - 1) * Screen::kCols + (c - 1))];
      if (!full && was == cell) continue;
      put(top + r - 1, left + c - 1, cell.code, cell.attr & 15, (cell.attr >> 4) & 7,
          (cell.attr & 0x80) != 0);
      was = cell;
    }
  }
  valid_ = true;
  const int col = std::min(last_.col(), Screen::kCols);
  wmove(stdscr, top + last_.row() - 1, left + col - 1);
  // Hidden before the cells go out, shown once they and the cursor position are there.
  const int mode = cursorModeOf(last_);
  if (mode == 0) setCursorMode(0);
  update(mode);
}

void Picture::redrawAll() {
  curs_set(1);
  cursorMode_ = -1;
  valid_ = false;
  clearok(curscr, TRUE);
  if (haveLast_) draw();
}

void Picture::resized() {
  valid_ = false;
  clearok(curscr, TRUE);
  draw();
}

}  // namespace platform::terminal
