#pragma once
// The signals that end a program. The terminal is given back before any of them ends it, and a
// file being replaced holds them off until the new file is in place.
#include <pthread.h>
#include <signal.h>

#include <array>

namespace platform {

inline constexpr std::array<int, 8> kEndingSignals = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,
                                                      SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE};

// Holds back the ending signals for its lifetime: one that comes meanwhile ends the program
// once the work under the hold is done (a file in place, a posting whole), never halfway.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals) sigaddset(&set, sig);
    held_ = pthread_sigmask(SIG_BLOCK, &set, &before_) == 0;
  }
  ~EndingSignalsHeld() {
    if (held_) pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_{};
  bool held_ = false;
};

}  // namespace platform
