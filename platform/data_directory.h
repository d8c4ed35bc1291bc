#pragma once
// Where the suite's data is: the directory KT_DATA names, the current directory when unset.
#include <optional>
#include <string>

namespace platform {

// KT_DATA when it is set and not empty; empty for the current directory.
std::string namedDataDirectory();

// Makes the named data directory the current one, and KT_DATA absolute for the programs this
// one starts. Nothing when it is in; otherwise the failure in one line, such as
// "KT_DATA=/x: No such file or directory".
std::optional<std::string> enterDataDirectory();

// True in a program the previous one switched to: it is in the data directory already.
bool startedBySwitch();

}  // namespace platform
