#pragma once
// The command line every program of the suite shares: --help, --version, and a line on
// standard error for anything else, in the manner of the GNU tools.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

struct CommandLineAnswer {
  // Set when the program is to end at once with this status, after the texts below.
  std::optional<int> exitStatus;
  std::string out;  // for standard output
  std::string err;  // for standard error
  std::vector<std::string> operands;  // when it goes on: the arguments it was given
};

inline constexpr int kUsageStatus = 2;

// `args` without the program's own name; at most `maxOperands` arguments that are no option
// are taken ("--" makes the rest operands). `usage` is the --help text.
CommandLineAnswer readCommandLine(std::string_view program, std::string_view usage,
                                  const std::vector<std::string_view>& args,
                                  std::size_t maxOperands = 0);

// The line --version prints.
std::string versionLine(std::string_view program);

}  // namespace suite
