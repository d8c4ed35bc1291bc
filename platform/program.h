#pragma once
// Running a program on the real terminal, and the switch to another program.
#include <string>
#include <string_view>

#include "console/console.h"

namespace platform {

using ProgramBody = void (*)(console::Console&);

// Runs `body` on the terminal of this process with the current directory's files and the
// printer of KT_PRINTER. Returns the process exit code. `listingAhead`: the pattern of the
// listing the program shows first, read while the terminal is set up (Files::listAhead).
int runOnTerminal(std::string_view program, ProgramBody body, std::string_view listingAhead = {});

// The executable for a program name: the current directory ignoring case, then beside the
// running executable ignoring case. Empty when there is none.
std::string findExecutable(std::string_view name);

}  // namespace platform
