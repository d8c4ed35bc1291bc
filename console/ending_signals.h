#pragma once
// The signals that end a program. The terminal is given back before any of them ends it, and a
// file being replaced holds them off until the new file is in place.
#include <array>
#include <csignal>

namespace console {

inline constexpr std::array<int, 8> kEndingSignals = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,
                                                      SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE};

}  // namespace console
