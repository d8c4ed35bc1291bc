#include "platform/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::terminal {

volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gWaiting = 0;
volatile std::sig_atomic_t gActive = 0;
volatile std::sig_atomic_t gCursorStyled = 0;
volatile std::sig_atomic_t gResumed = 0;
termios gUserModes{};
termios gProgramModes{};
volatile std::sig_atomic_t gHaveModes = 0;

namespace {

volatile std::sig_atomic_t gContinues = 0;  // SIGCONTs seen

struct StoredBytes {
  char* buffer;
  std::size_t size;
  volatile std::sig_atomic_t* length;
};
char gReset[512];
volatile std::sig_atomic_t gResetLength = 0;
char gEnter[128];
volatile std::sig_atomic_t gEnterLength = 0;
char gStyleReset[64];
volatile std::sig_atomic_t gStyleResetLength = 0;

StoredBytes storeOf(Stored which) {
  switch (which) {
    case Stored::Reset:
      return {gReset, sizeof gReset, &gResetLength};
    case Stored::Enter:
      return {gEnter, sizeof gEnter, &gEnterLength};
    case Stored::StyleReset:
      break;
  }
  return {gStyleReset, sizeof gStyleReset, &gStyleResetLength};
}

// The user's terminal as it was: attributes, cursor, main screen and modes.
void giveTerminalBack() {
  if (gCursorStyled) writeStored(Stored::StyleReset);
  writeStored(Stored::Reset);
  if (gHaveModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gUserModes);
}

// The program's modes and screen again after a stop; the main thread then redraws it all.
void takeTerminalBack() {
  if (!gActive) return;
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gProgramModes);
  writeStored(Stored::Enter);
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

sigset_t waitSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) sigaddset(&set, sig);
  return set;
}

}  // namespace

void storeBytes(Stored which, std::string_view bytes) {
  const StoredBytes s = storeOf(which);
  const std::size_t n = std::min(bytes.size(), s.size);
  for (std::size_t i = 0; i < n; ++i) s.buffer[i] = bytes[i];
  *s.length = static_cast<std::sig_atomic_t>(n);
}

void forgetBytes(Stored which) {
  *storeOf(which).length = 0;
}

void writeStored(Stored which) {
  const StoredBytes s = storeOf(which);
  signalSafeWrite(STDOUT_FILENO, s.buffer, static_cast<std::size_t>(*s.length));
}

void signalSafeWrite(int fd, const char* p, std::size_t n) {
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

void signalSafeWrite(int fd, const char* text) {
  signalSafeWrite(fd, text, std::strlen(text));
}

void TerminalSignals::install() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = 0;  // no SA_RESTART: the signal must wake a waiting poll
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &sa, &oldActions_[i]);
  struct sigaction suspend {};
  suspend.sa_handler = onSuspend;
  sigemptyset(&suspend.sa_mask);
  sigaction(SIGTSTP, &suspend, &oldSuspend_);
  struct sigaction resume {};
  resume.sa_handler = onContinue;
  sigemptyset(&resume.sa_mask);
  sigaction(SIGCONT, &resume, &oldContinue_);
}

void TerminalSignals::restore() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &oldActions_[i], nullptr);
  sigaction(SIGTSTP, &oldSuspend_, nullptr);
  sigaction(SIGCONT, &oldContinue_, nullptr);
}

WaitWindow::WaitWindow() {
  const sigset_t set = waitSignals();
  pthread_sigmask(SIG_BLOCK, &set, &before_);
  gWaiting = 1;
}

WaitWindow::~WaitWindow() {
  gWaiting = 0;
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

Clock::time_point deadlineOf(std::chrono::milliseconds wait) {
  if (wait >= std::chrono::hours(24 * 365)) return Clock::time_point::max();
  return Clock::now() + wait;
}

bool timeLeft(Clock::time_point deadline, timespec& ts) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return false;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return true;
}

}  // namespace platform::terminal
