#include "console/terminal.h"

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
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/screen.h"

namespace console {

namespace {

using Clock = std::chrono::steady_clock;

// Synchronized output: a terminal that knows it holds its picture between the two marks, so the
// successor's start (alternate screen entry, clear, redraw) is never shown half done. Others
// ignore the unknown mode.
constexpr char kHoldPicture[] = "\x1b[?2026h";
constexpr char kReleasePicture[] = "\x1b[?2026l";
// Used when terminfo gives nothing: attributes off, cursor on, main screen.
constexpr char kPlainReset[] = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";

// What the stop-signal handler may touch: plain data, written before the handler is installed.
volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gWaiting = 0;  // the main thread sits in poll (readKey, pause)
volatile std::sig_atomic_t gCursorStyled = 0;
termios gUserModes{};
volatile std::sig_atomic_t gHaveModes = 0;
char gReset[512];  // the bytes that give the terminal back (attributes, keypad, cursor, screen)
volatile std::sig_atomic_t gResetLength = 0;
char gStyleReset[64];
volatile std::sig_atomic_t gStyleResetLength = 0;

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGHUP, SIGINT};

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

// A stop signal while the program waits for a key or pauses only wakes it: readKey then returns
// Ctrl-C and the program ends the normal way (dump, printer closed, terminal restored). Anywhere
// else the handler gives the terminal back itself and lets the signal end the process; every
// file write is atomic, so nothing is left half written.
void onStopSignal(int sig) {
  gStopSignal = sig;
  if (gWaiting) return;
  const int savedErrno = errno;
  if (gCursorStyled)
    writeAll(STDOUT_FILENO, gStyleReset, static_cast<std::size_t>(gStyleResetLength));
  writeAll(STDOUT_FILENO, gReset, static_cast<std::size_t>(gResetLength));
  if (gHaveModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gUserModes);
  std::signal(sig, SIG_DFL);
  std::raise(sig);  // pending until the handler returns, then ends the process
  errno = savedErrno;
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

// The key of one wget_wch result: one character, code 0 and a scan code, or none (ignored).
std::optional<std::string> keyOf(int rc, wint_t ch) {
  if (rc == KEY_CODE_YES) {
    const int k = static_cast<int>(ch);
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

constexpr char kTooSmall[] = "Please make this terminal at least 80 x 25.";

}  // namespace

struct TerminalDevice::Impl {
  SCREEN* term = nullptr;
  bool active = false;
  bool handedOver = false;
  bool releasePending = false;  // the picture is held since the predecessor's hand-over
  termios userModes{};
  bool haveModes = false;
  std::array<struct sigaction, kStopSignals.size()> oldActions{};

  bool colors16 = false;
  std::array<std::array<short, 16>, 16> pairs{};  // curses fg x curses bg -> pair, 0 none yet
  short nextPair = 1;
  std::string cursorStyle;  // Ss, empty when the terminal cannot shape the cursor
  std::string pendingStyle;

  Screen last;
  bool haveLast = false;
  std::array<Cell, Screen::kRows * Screen::kCols> shown{};
  bool valid = false;  // shown[] is on the terminal
  int shownBorder = -1;
  bool tooSmall = false;
  int cursorMode = -1;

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
    wchar_t wc[2] = {static_cast<wchar_t>(cp437ToUnicode(code)), L'\0'};
    attr_t attrs;
    short pair;
    style(fg, bg, attrs, pair);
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

  void showTooSmall() {
    werase(stdscr);
    mvwaddnstr(stdscr, 0, 0, kTooSmall, std::max(COLS, 1));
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
    valid = false;
    cursorMode = -1;
    clearok(curscr, TRUE);
    draw();
  }

  void restoreSignals() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
      sigaction(kStopSignals[i], &oldActions[i], nullptr);
  }
};

TerminalDevice::TerminalDevice(std::optional<std::string> userModes)
    : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  // Character handling from the user's locale (UTF-8 needed for the glyphs); numbers stay in
  // the C locale whatever the user's language.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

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
  gCursorStyled = 0;
  storeBytes(gReset, sizeof gReset, gResetLength, kPlainReset);

  // Installed before curses starts, so curses keeps its own hands off these signals.
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kStopSignals) sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = 0;  // no SA_RESTART: the signal must wake a waiting poll
  for (std::size_t i = 0; i < kStopSignals.size(); ++i)
    sigaction(kStopSignals[i], &sa, &d.oldActions[i]);

  d.term = newterm(nullptr, stdout, stdin);
  if (d.term == nullptr) {
    d.restoreSignals();
    if (d.releasePending) writeAll(STDOUT_FILENO, kReleasePicture);
    throw std::runtime_error("the terminal cannot be used (TERM=" +
                             std::string(std::getenv("TERM") ? std::getenv("TERM") : "") + ")");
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

  d.cursorStyle = capability("Ss");
  storeBytes(gStyleReset, sizeof gStyleReset, gStyleResetLength, capability("Se"));
  std::string reset = kReleasePicture + capability("sgr0") + capability("rmkx") +
                      capability("cnorm") + capability("rmcup");
  if (reset == kReleasePicture) reset = kPlainReset;
  storeBytes(gReset, sizeof gReset, gResetLength, reset);
  curs_set(0);
  d.cursorMode = 0;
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
  d.draw();
}

std::optional<std::string> TerminalDevice::readKey(std::chrono::milliseconds wait) {
  Impl& d = *impl_;
  const auto deadline = Clock::now() + wait;
  if (!d.active) {
    pause(wait);
    return std::nullopt;
  }
  if (d.handedOver) d.resume();
  for (;;) {
    if (gStopSignal != 0) return std::string(1, key::kCtrlC);
    wint_t ch = 0;
    const int rc = wget_wch(stdscr, &ch);
    if (rc == KEY_CODE_YES && ch == KEY_RESIZE) {
      d.resized();
      continue;
    }
    if (rc != ERR) {
      auto k = keyOf(rc, ch);
      // While the terminal is too small the program waits: only the break key gets through.
      if (k && (!d.tooSmall || *k == std::string(1, key::kCtrlC))) return k;
      continue;
    }
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return std::nullopt;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    pollfd p{STDIN_FILENO, POLLIN, 0};
    gWaiting = 1;
    const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(ms, 60'000)));
    gWaiting = 0;
    if (n == 0) return std::nullopt;
    if (n < 0) continue;  // a signal (resize, stop): the loop looks again
    int pending = 0;
    const bool gone = (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
                      (::ioctl(STDIN_FILENO, FIONREAD, &pending) == 0 && pending == 0);
    if (gone) {
      // The terminal went away: end like a hang-up, do not spin on a dead descriptor.
      gStopSignal = SIGHUP;
      return std::string(1, key::kCtrlC);
    }
  }
}

void TerminalDevice::pause(std::chrono::milliseconds length) {
  const auto deadline = Clock::now() + length;
  while (gStopSignal == 0) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    gWaiting = 1;
    ::poll(nullptr, 0, static_cast<int>(std::min<long long>(ms, 60'000)));
    gWaiting = 0;
  }
}

void TerminalDevice::beep() {
  // The bell itself, never curses' fallback of flashing the screen.
  if (impl_->active) writeAll(STDOUT_FILENO, "\a");
}

void TerminalDevice::release() {
  Impl& d = *impl_;
  if (!d.active) return;
  d.active = false;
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

}  // namespace console
