#pragma once
// What a screen program does before its terminal starts: its command line, then its data
// directory (KT_DATA's, or the current one), neither touching a file.
#include <optional>
#include <string_view>

namespace suite {

// The status to end with at once, its lines said; nothing when the program goes on in its
// data directory, which is then the current directory.
std::optional<int> startScreenProgram(std::string_view program, std::string_view usage,
                                      int argc, const char* const* argv);

}  // namespace suite
