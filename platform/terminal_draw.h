#pragma once
// The terminal's picture: the last screen presented, drawn through curses in colour pairs made
// on first use, only the changed cells after the first time, centred in a larger terminal.
#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "platform/terminal_glyphs.h"

namespace platform::terminal {

// Cursor mode for curs_set: 0 hidden, 1 thin, 2 block. A shape covering at least half of the
// cell is a block. Scan lines are 0-7 unless a value says the cell has 16; start > stop wraps
// around the bottom of the cell.
int cursorModeOf(const console::Screen& s);

// A text-mode attribute byte on a terminal drawn without colours (none there, or NO_COLOR):
// a background other than black is reverse video, a bright foreground bold, blue on black
// underlined as on the monochrome adapter, blink kept; a foreground the colour of its
// background hides the character.
struct Monochrome {
  bool reverse = false, bold = false, underline = false, blink = false, hidden = false;
  bool operator==(const Monochrome&) const = default;
};
Monochrome monochromeOf(std::uint8_t attr);

// NO_COLOR set and not empty: the user wants no colours from any program.
bool noColourWanted();

class Picture {
 public:
  // Once curses has started: colours when the terminal has them and `wanted`.
  void startColours(bool wanted);
  // How each code page 437 code is drawn, in a UTF-8 locale (`unicode`) or another.
  void buildGlyphs(bool unicode);
  // Ss, empty when the terminal cannot shape the cursor.
  void setCursorStyle(std::string style) { cursorStyle_ = std::move(style); }
  void hideCursor();
  // The picture has been held since the predecessor's hand-over: the first update releases it.
  void holdUntilFirstUpdate(bool held) { releasePending_ = held; }
  bool releasePending() const { return releasePending_; }

  // The screen to show from now on; draw() shows it.
  void keep(const console::Screen& screen);
  // Draws the last presented screen: everything after a resize, else only the changed cells.
  void draw();
  // Everything again, from a cleared terminal whose cursor may show (after a stop, or a
  // hand-over whose exec did not happen).
  void redrawAll();
  void resized();
  // The terminal is smaller than the screen: the program waits.
  bool tooSmall() const { return tooSmall_; }

 private:
  int cursesColour(int n) const;
  short pairFor(int fg, int bg);
  void put(int y, int x, std::uint8_t code, int fg, int bg, bool blink);
  void setCursorMode(int mode);
  void update(int mode = 0);
  void showTooSmall();
  void drawMargin(int top, int left);

  bool colours_ = false;
  bool colors16_ = false;
  std::array<std::array<short, 16>, 16> pairs_{};  // curses fg x curses bg -> pair, 0 none yet
  short nextPair_ = 1;
  std::string cursorStyle_;
  std::string pendingStyle_;
  bool releasePending_ = false;
  std::array<Glyph, 256> glyphs_{};

  console::Screen last_;
  bool haveLast_ = false;
  std::array<console::Cell, console::Screen::kRows * console::Screen::kCols> shown_{};
  bool valid_ = false;  // shown_[] is on the terminal
  int shownBorder_ = -1;
  bool tooSmall_ = false;
  int cursorMode_ = -1;
};

}  // namespace platform::terminal
