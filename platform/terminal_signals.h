#pragma once
// The terminal's signals: what their handlers may touch, the handlers that give the terminal
// back before a signal ends or stops the program, and the wait window a key wait sleeps in.
#include <termios.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <string_view>

#include "platform/ending_signals.h"

namespace platform::terminal {

using Clock = std::chrono::steady_clock;

// Synchronized output: a terminal that knows it holds its picture between the two marks, so the
// successor's start (alternate screen entry, clear, redraw) is never shown half done. Others
// ignore the unknown mode.
inline constexpr char kHoldPicture[] = "\x1b[?2026h";
inline constexpr char kReleasePicture[] = "\x1b[?2026l";
// Used when terminfo gives nothing: attributes off, cursor on, main screen.
inline constexpr char kPlainReset[] = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";

// What the signal handlers may touch: plain data, written before the handlers are installed.
extern volatile std::sig_atomic_t gStopSignal;
extern volatile std::sig_atomic_t gWaiting;  // the main thread is in a wait (readKey, pause)
extern volatile std::sig_atomic_t gActive;   // the terminal is ours (curses started, not released)
extern volatile std::sig_atomic_t gCursorStyled;
extern volatile std::sig_atomic_t gResumed;  // back from a stop: the whole screen is redrawn
extern termios gUserModes;
extern termios gProgramModes;
extern volatile std::sig_atomic_t gHaveModes;

// The bytes that give the terminal back (attributes, keypad, cursor, screen), that take it
// again after a stop (alternate screen, keypad), and that put the cursor's shape back.
enum class Stored { Reset, Enter, StyleReset };
void storeBytes(Stored which, std::string_view bytes);
void forgetBytes(Stored which);
// Writes what is stored; safe in a signal handler.
void writeStored(Stored which);

// Not the platform's shared write-all helper: this runs in signal handlers, so write(2) only.
void signalSafeWrite(int fd, const char* p, std::size_t n);
void signalSafeWrite(int fd, const char* text);

// The handlers of the ending signals, of a stop and of a continue, and what was there before.
class TerminalSignals {
 public:
  // Installed before curses starts, so curses keeps its own hands off these signals.
  void install();
  void restore();

 private:
  std::array<struct sigaction, kEndingSignals.size()> oldActions_{};
  struct sigaction oldSuspend_ {};
  struct sigaction oldContinue_ {};
};

// The signals a wait must not miss are blocked from the last look at the flags until ppoll
// lets them in atomically, so none can come in between and leave the wait asleep.
class WaitWindow {
 public:
  WaitWindow();
  ~WaitWindow();
  WaitWindow(const WaitWindow&) = delete;
  WaitWindow& operator=(const WaitWindow&) = delete;
  // The mask to wait under: the signals let in.
  const sigset_t* open() const { return &before_; }

 private:
  sigset_t before_{};
};

// A wait's deadline (none for a wait of a year or more), and the time left to it for ppoll:
// false once it has passed.
Clock::time_point deadlineOf(std::chrono::milliseconds wait);
bool timeLeft(Clock::time_point deadline, timespec& ts);

}  // namespace platform::terminal
