#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string_view>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

#include "console/keys.h"
#include "console/screen.h"
#include "console/typed_chars.h"
#include "platform/terminal_draw.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_modes.h"
#include "platform/terminal_signals.h"

namespace platform {

using namespace console;
using namespace terminal;

namespace {

// Ctrl-Z: in raw mode the terminal sends it as a character, not as the stop signal.
constexpr int kStopKey = 26;
// How long the rest of an escape sequence may lag behind its start (curses' own Esc delay).
constexpr int kSequenceGapMs = 25;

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

// Character handling from the user's locale; numbers stay in the C locale whatever the user's
// language. True in a UTF-8 locale.
bool adoptUserLocale() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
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

// The bytes the signal handlers write to give the terminal back and to take it again, from
// the terminal's own description.
void storeTerminalStrings() {
  storeBytes(Stored::StyleReset, capability("Se"));
  std::string reset = kReleasePicture + capability("sgr0") + capability("rmkx") +
                      capability("cnorm") + capability("rmcup");
  if (reset == kReleasePicture) reset = kPlainReset;
  storeBytes(Stored::Reset, reset);
  storeBytes(Stored::Enter, capability("smcup") + capability("smkx"));
}

bool terminalGone(const pollfd& p) {
  if (p.revents == 0) return false;
  int pending = 0;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
         ::ioctl(STDIN_FILENO, FIONREAD, &pending) != 0 || pending == 0;
}

const std::string kBreak(1, key::kCtrlC);

}  // namespace

struct TerminalDevice::Impl {
  SCREEN* term = nullptr;
  bool active = false;
  bool handedOver = false;
  std::optional<termios> userModes;  // put back at the end
  TerminalSignals signals;
  Picture picture;

  // Typed input: keys taken from curses ahead of the program (while looking for the break
  // key), and the bytes of a character not yet complete.
  std::deque<std::string> queued;
  TypedChars typing;

  // The user's modes, and the handlers' state afresh (no signal seen, the terminal not ours).
  void takeUserModes(const std::optional<std::string>& handed) {
    termios current{};
    const bool tty = ::tcgetattr(STDIN_FILENO, &current) == 0;
    picture.holdUntilFirstUpdate(handed.has_value());  // the predecessor holds the picture
    userModes = userModesAtStart(handed, tty ? std::optional<termios>(current) : std::nullopt);
    gUserModes = userModes.value_or(termios{});
    gHaveModes = userModes ? 1 : 0;
    gStopSignal = 0;
    gWaiting = 0;
    gActive = 0;
    gResumed = 0;
    gCursorStyled = 0;
    storeBytes(Stored::Reset, kPlainReset);
  }

  void putBackUserModes() const {
    if (userModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &*userModes);
  }

  void startCurses() {
    term = newterm(nullptr, stdout, stdin);
    if (term == nullptr) {
      signals.restore();
      if (picture.releasePending()) signalSafeWrite(STDOUT_FILENO, kReleasePicture);
      throw TerminalRefused(std::string("the terminal cannot be used (TERM=") +
                            std::getenv("TERM") + "); set TERM, e.g. TERM=xterm-256color");
    }
    set_term(term);
    active = true;
    raw();  // Ctrl-C arrives as key 3, the break key
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    wtimeout(stdscr, 0);  // waiting is done in readKey's own poll
    set_escdelay(kSequenceGapMs);
  }

  void redrawIfResumed() {
    if (!gResumed) return;
    gResumed = 0;
    picture.redrawAll();
  }

  // Takes the terminal back after a hand-over whose exec did not happen.
  void resume() {
    handedOver = false;
    reset_prog_mode();
    signalSafeWrite(STDOUT_FILENO, kReleasePicture);
    picture.redrawAll();
  }

  // One input item from curses, without waiting: false when there is none. `key` is set when
  // the item completes a key the program takes; an invalid byte of a character is dropped
  // alone, and the bytes after it start afresh.
  bool fetch(std::optional<std::string>& key) {
    key.reset();
    const int ch = wgetch(stdscr);
    if (ch == ERR) return false;
    if (ch == KEY_RESIZE) {
      picture.resized();
      return true;
    }
    if (ch == kStopKey) {
      typing.reset();
      ::kill(0, SIGTSTP);  // the job stops, as where the terminal sends the stop itself
      return true;
    }
    if (ch == KEY_MOUSE) {
      // Curses knows only how a mouse report begins: the rest is read as its sequence.
      typing.reset();
      const std::string begun = capability("kmous");
      key = escapeKey(begun.empty() ? begun : begun.substr(1));
    } else if (ch >= KEY_MIN) {
      typing.reset();
      key = keyOfCode(ch);
    } else if (ch == key::kEsc) {
      typing.reset();
      key = escapeKey();
    } else if (const auto wc = typing.feed(static_cast<unsigned char>(ch))) {
      key = keyOfChar(*wc);
    }
    // While the terminal is too small the program waits: only the break key gets through.
    if (key && picture.tooSmall() && *key != kBreak) key.reset();
    return true;
  }

  // An Esc: alone (nothing came with it, or what came starts no sequence) the Esc key; with a
  // sequence curses did not know, the key it stands for or nothing at all. `begun`: the bytes
  // after the Esc that curses has taken already.
  std::optional<std::string> escapeKey(std::string_view begun = {}) {
    using Step = EscapeSequence::Step;
    EscapeSequence sequence;
    auto step = Step::NotOne;
    for (const char b : begun) step = sequence.feed(static_cast<unsigned char>(b));
    int ch = nextSequenceByte(step);
    for (; ch != ERR && ch < 256; ch = nextSequenceByte(step)) {
      step = sequence.feed(static_cast<unsigned char>(ch));
      if (step != Step::More) break;
    }
    if (ch != ERR && (step == Step::NotOne || step == Step::Broken || ch >= 256))
      ungetch(ch);  // the next key's own
    if (step == Step::NotOne) return std::string(1, key::kEsc);
    if (step != Step::Done) return std::nullopt;  // cut short: dropped
    if (const int code = sequence.scanCode()) return key::scan(code);
    return std::nullopt;
  }

  // A sequence begun may arrive in more than one read: its rest is waited for a moment.
  static int nextSequenceByte(EscapeSequence::Step step) {
    const int ch = wgetch(stdscr);
    if (ch != ERR || step != EscapeSequence::Step::More) return ch;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return ::poll(&p, 1, kSequenceGapMs) > 0 ? wgetch(stdscr) : ERR;
  }

  // The next key, waiting in the kernel until one comes, the deadline passes, a signal ends
  // the program, or `fd` (when >= 0) turns readable; resizes and stops are dealt with inside.
  std::optional<std::string> next(Clock::time_point deadline, int fd) {
    const WaitWindow window;
    for (;;) {
      if (gStopSignal != 0) return kBreak;
      redrawIfResumed();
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
        return kBreak;
      }
    }
  }
};

TerminalDevice::TerminalDevice(std::optional<std::string> userModes)
    : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  const bool unicode = adoptUserLocale();
  checkTerminalType();
  d.takeUserModes(userModes);
  d.signals.install();
  d.startCurses();
  d.picture.startColours(!noColourWanted());
  def_prog_mode();
  ::tcgetattr(STDIN_FILENO, &gProgramModes);
  d.picture.buildGlyphs(unicode);
  d.picture.setCursorStyle(capability("Ss"));
  storeTerminalStrings();
  d.picture.hideCursor();
  gActive = 1;
}

TerminalDevice::~TerminalDevice() {
  release();
}

void TerminalDevice::present(const Screen& screen) {
  Impl& d = *impl_;
  if (!d.active) return;
  d.picture.keep(screen);
  if (d.handedOver) {
    d.resume();
    return;
  }
  if (gResumed) {
    d.redrawIfResumed();
    return;
  }
  d.picture.draw();
}

std::optional<std::string> TerminalDevice::readKey(std::chrono::milliseconds wait) {
  Impl& d = *impl_;
  if (!d.active) {
    // No terminal to wait on: a wait without end would never end.
    if (wait == kForever) return kBreak;
    pause(wait);
    return std::nullopt;
  }
  if (d.handedOver) d.resume();
  return d.next(deadlineOf(wait), -1);
}

std::optional<std::string> TerminalDevice::readKeyOrReadable(int fd) {
  Impl& d = *impl_;
  if (!d.active) return kBreak;
  if (d.handedOver) d.resume();
  return d.next(Clock::time_point::max(), fd);
}

void TerminalDevice::pause(std::chrono::milliseconds length) {
  Impl& d = *impl_;
  const auto deadline = deadlineOf(length);
  const WaitWindow window;
  while (gStopSignal == 0) {
    if (d.active) d.redrawIfResumed();
    timespec ts{};
    if (!timeLeft(deadline, ts)) return;
    ::ppoll(nullptr, 0, &ts, window.open());
  }
}

void TerminalDevice::beep() {
  // The bell itself, never curses' fallback of flashing the screen.
  if (impl_->active) signalSafeWrite(STDOUT_FILENO, "\a");
}

bool TerminalDevice::breakPending() {
  Impl& d = *impl_;
  if (gStopSignal != 0) return true;
  if (!d.active || d.handedOver) return false;
  d.redrawIfResumed();
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0) {
    if (terminalGone(p)) {
      gStopSignal = SIGHUP;
      return true;
    }
    std::optional<std::string> key;
    while (d.fetch(key))
      if (key) d.queued.push_back(*key);
  }
  return std::find(d.queued.begin(), d.queued.end(), kBreak) != d.queued.end();
}

void TerminalDevice::release() {
  Impl& d = *impl_;
  if (!d.active) return;
  d.active = false;
  gActive = 0;
  curs_set(1);
  endwin();
  if (gCursorStyled) writeStored(Stored::StyleReset);
  if (d.picture.releasePending() || d.handedOver) signalSafeWrite(STDOUT_FILENO, kReleasePicture);
  d.putBackUserModes();
  delscreen(d.term);
  d.term = nullptr;
  d.signals.restore();
  gHaveModes = 0;
  forgetBytes(Stored::Reset);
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
  signalSafeWrite(STDOUT_FILENO, kHoldPicture);
  d.putBackUserModes();
  d.handedOver = true;
}

std::string TerminalDevice::userModes() const {
  const Impl& d = *impl_;
  if (!d.userModes) return {};
  return hexOf(&*d.userModes, sizeof *d.userModes);
}

int TerminalDevice::stopSignal() const {
  return gStopSignal;
}

}  // namespace platform
