#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

#include "console/cp437.h"
#include "platform/ending_signals.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/typed_chars.h"

namespace platform {

using namespace console;

namespace {

using Clock = std::chrono::steady_clock;

// Synchronized output: a terminal that knows it holds its picture between the two marks, so the
// successor's start (alternate screen entry, clear, redraw) is never shown half done. Others
// ignore the unknown mode.
constexpr char kHoldPicture[] = "\x1b[?2026h";
constexpr char kReleasePicture[] = "\x1b[?2026l";
// Used when terminfo gives nothing: attributes off, cursor on, main screen.
constexpr char kPlainReset[] = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";
// Ctrl-Z: in raw mode the terminal sends it as a character, not as the stop signal.
constexpr int kStopKey = 26;

// What the signal handlers may touch: plain data, written before the handlers are installed.
volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gWaiting = 0;  // the main thread is in a wait (readKey, pause)
volatile std::sig_atomic_t gActive = 0;   // the terminal is ours (curses started, not released)
volatile std::sig_atomic_t gCursorStyled = 0;
volatile std::sig_atomic_t gResumed = 0;    // back from a stop: the whole screen is redrawn
volatile std::sig_atomic_t gContinues = 0;  // SIGCONTs seen
termios gUserModes{};
termios gProgramModes{};
volatile std::sig_atomic_t gHaveModes = 0;
char gReset[512];  // the bytes that give the terminal back (attributes, keypad, cursor, screen)
volatile std::sig_atomic_t gResetLength = 0;
char gEnter[128];  // the bytes that take it again after a stop (alternate screen, keypad)
volatile std::sig_atomic_t gEnterLength = 0;
char gStyleReset[64];
volatile std::sig_atomic_t gStyleResetLength = 0;

// Not platform::writeAll: this one runs in signal handlers, so only async-signal-safe calls.
void writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void writeAll(int fd, const char* text) {
  writeAll(fd, text, std::strlen(text));
}

// The user's terminal as it was: attributes, cursor, main screen and modes.
void giveTerminalBack() {
  if (gCursorStyled)
    writeAll(STDOUT_FILENO, gStyleReset, static_cast<std::size_t>(gStyleResetLength));
  writeAll(STDOUT_FILENO, gReset, static_cast<std::size_t>(gResetLength));
  if (gHaveModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gUserModes);
}

// The program's modes and screen again after a stop; the main thread then redraws it all.
void takeTerminalBack() {
  if (!gActive) return;
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gProgramModes);
  writeAll(STDOUT_FILENO, gEnter, static_cast<std::size_t>(gEnterLength));
  gResumed = 1;
}

// A signal that ends the program while it waits for a key or pauses only wakes it: readKey
// then returns Ctrl-C and the program ends the normal way (dump, printer closed, terminal
// restored). Anywhere else the handler gives the terminal back itself and lets the signal end
// the process; every file write is atomic, so nothing is left half written.
void onStopSignal(int sig) {
  gStopSignal = sig;
  if (gWaiting) return;
  const int savedErrno = errno;
  if (gActive) giveTerminalBack();
  std::signal(sig, SIG_DFL);
  std::raise(sig);  // pending until the handler returns, then ends the process
  errno = savedErrno;
}

// A stop (SIGTSTP): the user's terminal while stopped, ours again when continued.
void onSuspend(int) {
  const int savedErrno = errno;
  if (gActive) giveTerminalBack();
  const std::sig_atomic_t continues = gContinues;
  struct sigaction stop {};
  struct sigaction mine {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t only, before;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  std::raise(SIGTSTP);  // blocked in its own handler: pending until unblocked
  sigprocmask(SIG_UNBLOCK, &only, &before);  // stops here, until SIGCONT
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  // The kernel does not stop an orphaned process group; then no SIGCONT came either.
  if (gContinues == continues) takeTerminalBack();
  errno = savedErrno;
}

void onContinue(int) {
  const int savedErrno = errno;
  gContinues = gContinues + 1;
  takeTerminalBack();
  errno = savedErrno;
}

// The signals a wait must not miss. They are blocked from the last look at the flags until
// ppoll lets them in atomically, so none can come in between and leave the wait asleep.
sigset_t waitSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) sigaddset(&set, sig);
  return set;
}

class WaitWindow {
 public:
  WaitWindow() {
    const sigset_t set = waitSignals();
    pthread_sigmask(SIG_BLOCK, &set, &before_);
    gWaiting = 1;
  }
  ~WaitWindow() {
    gWaiting = 0;
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  WaitWindow(const WaitWindow&) = delete;
  WaitWindow& operator=(const WaitWindow&) = delete;
  // The mask to wait under: the signals let in.
  const sigset_t* open() const { return &before_; }

 private:
  sigset_t before_{};
};

// Time left to a deadline for ppoll; false once it has passed.
bool timeLeft(Clock::time_point deadline, timespec& ts) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return false;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return true;
}

Clock::time_point deadlineOf(std::chrono::milliseconds wait) {
  if (wait >= std::chrono::hours(24 * 365)) return Clock::time_point::max();
  return Clock::now() + wait;
}

// A terminfo string without its padding marks ("$<5>"), or empty when the terminal lacks it.
std::string capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// Refuses a terminal the screen cannot be shown on, before anything is sent to it.
void checkTerminalType() {
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1)
    throw TerminalRefused("the standard input and output must be a terminal");
  static constexpr char kFix[] = "; set TERM, e.g. TERM=xterm-256color";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    throw TerminalRefused(std::string("TERM is not set, so the kind of terminal is not known") +
                          kFix);
  const std::string named = std::string("the terminal type TERM=") + term;
  int err = 0;
  if (setupterm(term, STDOUT_FILENO, &err) != OK) {
    if (err == 1) throw TerminalRefused(named + " is a hardcopy terminal" + kFix);
    throw TerminalRefused(named + " is not known to terminfo" + kFix);
  }
  const bool usable =
      tigetflag("hc") <= 0 && !capability("cup").empty() && !capability("clear").empty();
  del_curterm(cur_term);
  if (!usable)
    throw TerminalRefused(named + " cannot place the cursor and clear the screen" + kFix);
}

void storeBytes(char* buffer, std::size_t size, volatile std::sig_atomic_t& length,
                std::string_view bytes) {
  const std::size_t n = std::min(bytes.size(), size);
  for (std::size_t i = 0; i < n; ++i) buffer[i] = bytes[i];
  length = static_cast<std::sig_atomic_t>(n);
}

std::string hexOf(const void* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto* p = static_cast<const unsigned char*>(data);
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[p[i] >> 4]);
    out.push_back(kDigits[p[i] & 15]);
  }
  return out;
}

bool parseHex(std::string_view text, void* data, std::size_t size) {
  if (text.size() != 2 * size) return false;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  auto* p = static_cast<unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    const int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    p[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

// The key of a curses key code (function and cursor keys), or none (ignored).
std::optional<std::string> keyOfCode(int k) {
  if (k >= KEY_F(1) && k <= KEY_F(10)) return key::fn(k - KEY_F0);
  switch (k) {
    case KEY_ENTER:
      return std::string(1, key::kEnter);
    case KEY_BACKSPACE:
      return std::string(1, key::kBackspace);
    case KEY_HOME:
    case KEY_A1:
      return key::home();
    case KEY_UP:
      return key::up();
    case KEY_PPAGE:
    case KEY_A3:
      return key::pgUp();
    case KEY_LEFT:
      return key::left();
    case KEY_RIGHT:
      return key::right();
    case KEY_END:
    case KEY_C1:
      return key::end();
    case KEY_DOWN:
      return key::down();
    case KEY_NPAGE:
    case KEY_C3:
      return key::pgDn();
    case KEY_IC:
      return key::ins();
    case KEY_DC:
      return key::del();
    default:
      return std::nullopt;
  }
}

// The key of a typed character, or none (ignored).
std::optional<std::string> keyOfChar(wchar_t ch) {
  switch (ch) {
    case 3:
      return std::string(1, key::kCtrlC);
    case '\r':
    case '\n':
      return std::string(1, key::kEnter);
    case 8:
    case 127:
      return std::string(1, key::kBackspace);
    case '\t':
      return std::string(1, '\t');
    case 27:
      return std::string(1, key::kEsc);
    default:
      break;
  }
  if (ch < 32) return std::nullopt;  // other control keys have no use in the programs
  const int code = unicodeToCp437(static_cast<char32_t>(ch));
  if (code < 0) return std::nullopt;
  return std::string(1, static_cast<char>(code));
}

// Cursor mode for curs_set: 0 hidden, 1 thin, 2 block. A shape covering at least half of the
// cell is a block. Scan lines are 0-7 unless a value says the cell has 16; start > stop wraps
// around the bottom of the cell.
int cursorModeOf(const Screen& s) {
  if (!s.cursorVisible()) return 0;
  int start = s.cursorStart(), stop = s.cursorStop();
  const int height = (start > 7 || stop > 7) ? 16 : 8;
  start = std::clamp(start, 0, height - 1);
  stop = std::clamp(stop, 0, height - 1);
  const int covered = start <= stop ? stop - start + 1 : (height - start) + stop + 1;
  return 2 * covered >= height ? 2 : 1;
}

// The letter of curses' line-drawing set nearest to a code page 437 glyph (double lines drawn
// single, every block full), or 0 when the set has nothing near.
char lineDrawingOf(std::uint8_t code) {
  switch (code) {
    case 179: case 186: return 'x';
    case 196: case 205: return 'q';
    case 180: case 181: case 182: case 185: return 'u';
    case 195: case 198: case 199: case 204: return 't';
    case 193: case 202: case 207: case 208: return 'v';
    case 194: case 203: case 209: case 210: return 'w';
    case 197: case 206: case 215: case 216: return 'n';
    case 183: case 184: case 187: case 191: return 'k';
    case 192: case 200: case 211: case 212: return 'm';
    case 188: case 189: case 190: case 217: return 'j';
    case 201: case 213: case 214: case 218: return 'l';
    case 219: case 220: case 221: case 222: case 223: return '0';
    case 176: return 'h';
    case 177: case 178: return 'a';
    case 24: case 30: return '-';
    case 25: case 31: return '.';
    case 16: case 26: return '+';
    case 17: case 27: return ',';
    case 4: return '`';
    case 7: case 249: case 250: case 254: return '~';
    case 248: return 'f';
    case 241: return 'g';
    case 243: return 'y';
    case 242: return 'z';
    case 227: return '{';
    case 156: return '}';
    default: return 0;
  }
}

// The nearest plain ASCII character of a code page 437 glyph.
char asciiOf(std::uint8_t code) {
  static constexpr char kControls[] = "oo****o#o#mfdd*><|!PS-|^v><L-^v";  // 1-31
  static constexpr char kLetters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--?" "?!<>";  // 128-175
  static constexpr char kSigns[] = "aBGpSsutFOOd8fen=+><()/~o..vn2#";  // 224-254
  static_assert(sizeof kControls == 32 && sizeof kLetters == 49 && sizeof kSigns == 32);
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code >= 1 && code < 32) return kControls[code - 1];
  if (code == 127) return '^';
  if (code >= 128 && code < 176) return kLetters[code - 128];
  if (code >= 224 && code < 255) return kSigns[code - 224];
  switch (lineDrawingOf(code)) {
    case 'x': return '|';
    case 'q': return '-';
    case '0': case 'a': case 'h': return '#';
    case 0: return ' ';
    default: return '+';
  }
}

}  // namespace

struct TerminalDevice::Impl {
  SCREEN* term = nullptr;
  bool active = false;
  bool handedOver = false;
  bool releasePending = false;  // the picture is held since the predecessor's hand-over
  termios userModes{};
  bool haveModes = false;
  std::array<struct sigaction, kEndingSignals.size()> oldActions{};
  struct sigaction oldSuspend {};
  struct sigaction oldContinue {};

  bool colors16 = false;
  std::array<std::array<short, 16>, 16> pairs{};  // curses fg x curses bg -> pair, 0 none yet
  short nextPair = 1;
  std::string cursorStyle;  // Ss, empty when the terminal cannot shape the cursor
  std::string pendingStyle;

  // How each code page 437 code is drawn: its Unicode glyph in a UTF-8 locale; elsewhere the
  // locale's own character, curses' line-drawing set, or the nearest ASCII.
  struct Glyph {
    wchar_t wc = L' ';
    attr_t attrs = A_NORMAL;
  };
  std::array<Glyph, 256> glyphs{};

  // Typed input: keys taken from curses ahead of the program (while looking for the break
  // key), and the bytes of a character not yet complete.
  std::deque<std::string> queued;
  TypedChars typing;

  Screen last;
  bool haveLast = false;
  std::array<Cell, Screen::kRows * Screen::kCols> shown{};
  bool valid = false;  // shown[] is on the terminal
  int shownBorder = -1;
  bool tooSmall = false;
  int cursorMode = -1;

  void buildGlyphs(bool unicode) {
    for (int code = 0; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      const char32_t u = cp437ToUnicode(c);
      Glyph& g = glyphs[c];
      g = Glyph{static_cast<wchar_t>(u), A_NORMAL};
      if (unicode || u < 127) continue;
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      if (std::wcrtomb(bytes, static_cast<wchar_t>(u), &state) != static_cast<std::size_t>(-1))
        continue;  // the locale has it
      if (const char name = lineDrawingOf(c)) {
        const chtype acs = NCURSES_ACS(name);
        if ((acs & A_ALTCHARSET) != 0) {
          g = Glyph{static_cast<wchar_t>(name), A_ALTCHARSET};
          continue;
        }
        if ((acs & A_CHARTEXT) >= 32 && (acs & A_CHARTEXT) < 127) {
          g = Glyph{static_cast<wchar_t>(acs & A_CHARTEXT), A_NORMAL};  // curses' own stand-in
          continue;
        }
      }
      g = Glyph{static_cast<wchar_t>(asciiOf(c)), A_NORMAL};
    }
  }

  int cursesColour(int n) const {
    static constexpr std::array<short, 8> kBase = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                   COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                   COLOR_YELLOW, COLOR_WHITE};
    return kBase[static_cast<std::size_t>(n & 7)] + ((n & 8) != 0 && colors16 ? 8 : 0);
  }

  // The pair for a curses colour combination, made on first use.
  short pairFor(int fg, int bg) {
    short& p = pairs[static_cast<std::size_t>(fg)][static_cast<std::size_t>(bg)];
    if (p == 0 && nextPair < COLOR_PAIRS && nextPair < 256) {
      if (init_pair(nextPair, static_cast<short>(fg), static_cast<short>(bg)) == OK) p = nextPair++;
    }
    return p;
  }

  // Rendition of a text-mode foreground 0-15 and background 0-15.
  void style(int fg, int bg, attr_t& attrs, short& pair) {
    attrs = A_NORMAL;
    pair = 0;
    if (!has_colors()) {
      if (bg != 0) attrs |= A_REVERSE;
      if (fg >= 8) attrs |= A_BOLD;
      return;
    }
    if (fg >= 8 && !colors16) attrs |= A_BOLD;
    pair = pairFor(cursesColour(fg), cursesColour(bg));
  }

  void put(int y, int x, std::uint8_t code, int fg, int bg, bool blink) {
    const Glyph& g = glyphs[code];
    wchar_t wc[2] = {g.wc, L'\0'};
    attr_t attrs;
    short pair;
    style(fg, bg, attrs, pair);
    attrs |= g.attrs;
    if (blink) attrs |= A_BLINK;
    cchar_t cc;
    setcchar(&cc, wc, attrs, pair, nullptr);
    mvwadd_wch(stdscr, y, x, &cc);  // ERR in the bottom-right corner, but the cell is set
  }

  void setCursorMode(int mode) {
    if (mode == cursorMode) return;
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    if (mode != 0 && !cursorStyle.empty()) {
      // Blinking block or blinking underline, like the hardware cursor. Sent after the update:
      // putp would go through stdio, which curses' own output overtakes.
      if (const char* s = tiparm(cursorStyle.c_str(), mode == 2 ? 1 : 3)) pendingStyle = s;
      gCursorStyled = 1;
    }
    cursorMode = mode;
  }

  void update(int mode = 0) {
    wnoutrefresh(stdscr);
    doupdate();
    setCursorMode(mode);
    if (!pendingStyle.empty()) {
      writeAll(STDOUT_FILENO, pendingStyle.c_str());
      pendingStyle.clear();
    }
    if (releasePending) {
      writeAll(STDOUT_FILENO, kReleasePicture);
      releasePending = false;
    }
  }

  // The size it has and the size it needs, on one line or, where that does not fit, two.
  void showTooSmall() {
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
    tooSmall = true;
    valid = false;
    update();
  }

  // Draws the last presented screen: everything after a resize, else only the changed cells.
  void draw() {
    if (!haveLast) return;
    if (LINES < Screen::kRows || COLS < Screen::kCols) {
      showTooSmall();
      return;
    }
    tooSmall = false;
    const int top = (LINES - Screen::kRows) / 2, left = (COLS - Screen::kCols) / 2;
    const bool full = !valid || shownBorder != last.border();
    if (full) {
      // The margin of a larger terminal shows the border colour.
      const int border = last.border() & 15;
      for (int y = 0; y < LINES; ++y)
        for (int x = 0; x < COLS; ++x)
          if (y < top || y >= top + Screen::kRows || x < left || x >= left + Screen::kCols)
            put(y, x, 32, border, border, false);
      shownBorder = last.border();
    }
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kCols; ++c) {
        const Cell& cell = last.cell(r, c);
        Cell& was = shown[static_cast<std::size_t>((r - 1) * Screen::kCols + (c - 1))];
        if (!full && was == cell) continue;
        put(top + r - 1, left + c - 1, cell.code, cell.attr & 15, (cell.attr >> 4) & 7,
            (cell.attr & 0x80) != 0);
        was = cell;
      }
    }
    valid = true;
    const int col = std::min(last.col(), Screen::kCols);
    wmove(stdscr, top + last.row() - 1, left + col - 1);
    // Hidden before the cells go out, shown once they and the cursor position are there.
    const int mode = cursorModeOf(last);
    if (mode == 0) setCursorMode(0);
    update(mode);
  }

  // Everything again, from a cleared terminal whose cursor may show (after a stop, or a
  // hand-over whose exec did not happen).
  void redrawAll() {
    curs_set(1);
    cursorMode = -1;
    valid = false;
    clearok(curscr, TRUE);
    if (haveLast) draw();
  }

  void resized() {
    valid = false;
    clearok(curscr, TRUE);
    draw();
  }

  // Takes the terminal back after a hand-over whose exec did not happen.
  void resume() {
    handedOver = false;
    reset_prog_mode();
    writeAll(STDOUT_FILENO, kReleasePicture);
    redrawAll();
  }

  // One input item from curses, without waiting: false when there is none. `key` is set when
  // the item completes a key the program takes; an invalid byte of a character is dropped
  // alone, and the bytes after it start afresh.
  bool fetch(std::optional<std::string>& key) {
    key.reset();
    const int ch = wgetch(stdscr);
    if (ch == ERR) return false;
    if (ch == KEY_RESIZE) {
      resized();
      return true;
    }
    if (ch == kStopKey) {
      typing.reset();
      ::kill(0, SIGTSTP);  // the job stops, as where the terminal sends the stop itself
      return true;
    }
    if (ch >= KEY_MIN) {
      typing.reset();
      key = keyOfCode(ch);
    } else if (ch == key::kEsc) {
      typing.reset();
      key = escapeKey();
    } else if (const auto wc = typing.feed(static_cast<unsigned char>(ch))) {
      key = keyOfChar(*wc);
    }
    // While the terminal is too small the program waits: only the break key gets through.
    if (key && tooSmall && *key != std::string(1, key::kCtrlC)) key.reset();
    return true;
  }

  // An Esc: alone (nothing came with it, or what came starts no sequence) the Esc key; with a
  // sequence curses did not know, the key it stands for or nothing at all.
  std::optional<std::string> escapeKey() {
    EscapeSequence sequence;
    auto step = EscapeSequence::Step::NotOne;
    int ch = wgetch(stdscr);
    for (; ch != ERR && ch < 256; ch = wgetch(stdscr)) {
      step = sequence.feed(static_cast<unsigned char>(ch));
      if (step != EscapeSequence::Step::More) break;
    }
    using Step = EscapeSequence::Step;
    if (ch != ERR && (step == Step::NotOne || step == Step::Broken || ch >= 256))
      ungetch(ch);  // the next key's own
    if (step == Step::NotOne) return std::string(1, key::kEsc);
    if (step != Step::Done) return std::nullopt;  // cut short: dropped
    if (const int code = sequence.scanCode()) return key::scan(code);
    return std::nullopt;
  }

  // The next key, waiting in the kernel until one comes, the deadline passes, a signal ends
  // the program, or `fd` (when >= 0) turns readable; resizes and stops are dealt with inside.
  std::optional<std::string> next(Clock::time_point deadline, int fd) {
    const WaitWindow window;
    for (;;) {
      if (gStopSignal != 0) return std::string(1, key::kCtrlC);
      if (gResumed) {
        gResumed = 0;
        redrawAll();
      }
      if (!queued.empty()) {
        std::string key = std::move(queued.front());
        queued.pop_front();
        return key;
      }
      std::optional<std::string> key;
      bool more = false;
      while (fetch(key)) {
        if (key) return key;
        more = true;
      }
      if (more) continue;  // a resize or a stop may have come meanwhile
      timespec ts{};
      const bool forever = deadline == Clock::time_point::max();
      if (!forever && !timeLeft(deadline, ts)) return std::nullopt;
      pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {fd, POLLIN, 0}};
      const int n = ::ppoll(p, fd >= 0 ? 2 : 1, forever ? nullptr : &ts, window.open());
      if (n == 0) return std::nullopt;
      if (n < 0) continue;  // a signal: the loop looks at what it did
      if (fd >= 0 && p[1].revents != 0) return std::nullopt;
      if (terminalGone(p[0])) {
        // The terminal went away: end like a hang-up, do not spin on a dead descriptor.
        gStopSignal = SIGHUP;
        return std::string(1, key::kCtrlC);
      }
    }
  }

  static bool terminalGone(const pollfd& p) {
    if (p.revents == 0) return false;
    int pending = 0;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
           ::ioctl(STDIN_FILENO, FIONREAD, &pending) != 0 || pending == 0;
  }

  void restoreSignals() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
      sigaction(kEndingSignals[i], &oldActions[i], nullptr);
    sigaction(SIGTSTP, &oldSuspend, nullptr);
    sigaction(SIGCONT, &oldContinue, nullptr);
  }
};

TerminalDevice::TerminalDevice(std::optional<std::string> userModes)
    : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  // Character handling from the user's locale; numbers stay in the C locale whatever the
  // user's language.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  checkTerminalType();

  termios current{};
  const bool tty = ::tcgetattr(STDIN_FILENO, &current) == 0;
  d.releasePending = userModes.has_value();  // the predecessor holds the picture for us
  if (userModes && parseHex(*userModes, &d.userModes, sizeof d.userModes)) {
    d.haveModes = true;
  } else if (tty) {
    d.userModes = current;
    d.haveModes = true;
  }
  gUserModes = d.userModes;
  gHaveModes = d.haveModes ? 1 : 0;
  gStopSignal = 0;
  gWaiting = 0;
  gActive = 0;
  gResumed = 0;
  gCursorStyled = 0;
  storeBytes(gReset, sizeof gReset, gResetLength, kPlainReset);

  // Installed before curses starts, so curses keeps its own hands off these signals.
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = 0;  // no SA_RESTART: the signal must wake a waiting poll
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &sa, &d.oldActions[i]);
  struct sigaction suspend {};
  suspend.sa_handler = onSuspend;
  sigemptyset(&suspend.sa_mask);
  sigaction(SIGTSTP, &suspend, &d.oldSuspend);
  struct sigaction resume {};
  resume.sa_handler = onContinue;
  sigemptyset(&resume.sa_mask);
  sigaction(SIGCONT, &resume, &d.oldContinue);

  d.term = newterm(nullptr, stdout, stdin);
  if (d.term == nullptr) {
    d.restoreSignals();
    if (d.releasePending) writeAll(STDOUT_FILENO, kReleasePicture);
    throw TerminalRefused(std::string("the terminal cannot be used (TERM=") + std::getenv("TERM") +
                          "); set TERM, e.g. TERM=xterm-256color");
  }
  set_term(d.term);
  d.active = true;
  raw();  // Ctrl-C arrives as key 3, the break key
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  wtimeout(stdscr, 0);  // waiting is done in readKey's own poll
  set_escdelay(25);
  if (has_colors()) {
    start_color();
    // Every cell has an explicit pair; the terminal's own colours only for curses' blanks, so a
    // full redraw can start with a plain clear instead of painting 2000 blanks.
    use_default_colors();
    d.colors16 = COLORS >= 16;
  }
  def_prog_mode();
  ::tcgetattr(STDIN_FILENO, &gProgramModes);
  d.buildGlyphs(unicode);

  d.cursorStyle = capability("Ss");
  storeBytes(gStyleReset, sizeof gStyleReset, gStyleResetLength, capability("Se"));
  std::string reset = kReleasePicture + capability("sgr0") + capability("rmkx") +
                      capability("cnorm") + capability("rmcup");
  if (reset == kReleasePicture) reset = kPlainReset;
  storeBytes(gReset, sizeof gReset, gResetLength, reset);
  storeBytes(gEnter, sizeof gEnter, gEnterLength, capability("smcup") + capability("smkx"));
  curs_set(0);
  d.cursorMode = 0;
  gActive = 1;
}

TerminalDevice::~TerminalDevice() {
  release();
}

void TerminalDevice::present(const Screen& screen) {
  Impl& d = *impl_;
  if (!d.active) return;
  d.last = screen;
  d.haveLast = true;
  if (d.handedOver) {
    d.resume();
    return;
  }
  if (gResumed) {
    gResumed = 0;
    d.redrawAll();
    return;
  }
  d.draw();
}

std::optional<std::string> TerminalDevice::readKey(std::chrono::milliseconds wait) {
  Impl& d = *impl_;
  if (!d.active) {
    // No terminal to wait on: a wait without end would never end.
    if (wait == kForever) return std::string(1, key::kCtrlC);
    pause(wait);
    return std::nullopt;
  }
  if (d.handedOver) d.resume();
  return d.next(deadlineOf(wait), -1);
}

std::optional<std::string> TerminalDevice::readKeyOrReadable(int fd) {
  Impl& d = *impl_;
  if (!d.active) return std::string(1, key::kCtrlC);
  if (d.handedOver) d.resume();
  return d.next(Clock::time_point::max(), fd);
}

void TerminalDevice::pause(std::chrono::milliseconds length) {
  Impl& d = *impl_;
  const auto deadline = deadlineOf(length);
  const WaitWindow window;
  while (gStopSignal == 0) {
    if (gResumed && d.active) {
      gResumed = 0;
      d.redrawAll();
    }
    timespec ts{};
    if (!timeLeft(deadline, ts)) return;
    ::ppoll(nullptr, 0, &ts, window.open());
  }
}

void TerminalDevice::beep() {
  // The bell itself, never curses' fallback of flashing the screen.
  if (impl_->active) writeAll(STDOUT_FILENO, "\a");
}

bool TerminalDevice::breakPending() {
  Impl& d = *impl_;
  if (gStopSignal != 0) return true;
  if (!d.active || d.handedOver) return false;
  if (gResumed) {
    gResumed = 0;
    d.redrawAll();
  }
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0) {
    if (Impl::terminalGone(p)) {
      gStopSignal = SIGHUP;
      return true;
    }
    std::optional<std::string> key;
    while (d.fetch(key))
      if (key) d.queued.push_back(*key);
  }
  return std::find(d.queued.begin(), d.queued.end(), std::string(1, key::kCtrlC)) !=
         d.queued.end();
}

void TerminalDevice::release() {
  Impl& d = *impl_;
  if (!d.active) return;
  d.active = false;
  gActive = 0;
  curs_set(1);
  endwin();
  if (gCursorStyled)
    writeAll(STDOUT_FILENO, gStyleReset, static_cast<std::size_t>(gStyleResetLength));
  if (d.releasePending || d.handedOver) writeAll(STDOUT_FILENO, kReleasePicture);
  if (d.haveModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &d.userModes);
  delscreen(d.term);
  d.term = nullptr;
  d.restoreSignals();
  gHaveModes = 0;
  gResetLength = 0;
  gCursorStyled = 0;
}

void TerminalDevice::handOver() {
  Impl& d = *impl_;
  if (!d.active || d.handedOver) return;
  // The picture stays (no clear, no leaving the alternate screen); the terminal holds it while
  // the next program enters curses and draws the same screen.
  wnoutrefresh(stdscr);
  doupdate();
  std::fflush(stdout);
  def_prog_mode();
  writeAll(STDOUT_FILENO, kHoldPicture);
  if (d.haveModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &d.userModes);
  d.handedOver = true;
}

std::string TerminalDevice::userModes() const {
  const Impl& d = *impl_;
  if (!d.haveModes) return {};
  return hexOf(&d.userModes, sizeof d.userModes);
}

int TerminalDevice::stopSignal() const {
  return gStopSignal;
}

}  // namespace platform
