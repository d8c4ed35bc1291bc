/*
 * Sorts a program's arguments into options and operands and hands back an answer: either a status
 * with the text to print, or the operands to go on with. Nothing is printed here, so the caller
 * must write out and err itself. The arguments are read once from left to right, and the first
 * option met settles the answer.
 */
#include "suite/command_line.h"

#ifndef KT_VERSION
#error "KT_VERSION comes from the project's version in the top-level CMakeLists.txt"
#endif

namespace suite {

namespace {

CommandLineAnswer refused(std::string_view program, std::string what, std::string_view arg) {
  CommandLineAnswer answer;
  answer.exitStatus = kUsageStatus;
  answer.err = std::string(program) + ": " + what + " '" + std::string(arg) + "'; try '" +
               std::string(program) + " --help'\n";
  return answer;
}

}  // namespace

std::string versionLine(std::string_view program) {
  return std::string(program) + " (Kantrello loan suite) " KT_VERSION "\n";
}

CommandLineAnswer readCommandLine(std::string_view program, std::string_view usage,
                                  const std::vector<std::string_view>& args,
                                  std::size_t maxOperands) {
  CommandLineAnswer answer;
  bool optionsEnded = false;
  for (std::string_view arg : args) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is an operand, as for the tools it imitates.
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--help" || arg == "--version") {
        // A fresh answer leaves behind the operands gathered so far, so a program that ends here
        // carries none.
        CommandLineAnswer done;
        done.exitStatus = 0;
        done.out = arg == "--help" ? std::string(usage) : versionLine(program);
        return done;
      }
      // This return comes before the operand count is checked, so a bad option is reported ahead
      // of a surplus argument.
      return refused(program, "unrecognized option", arg);
    }
    answer.operands.emplace_back(arg);
  }
  // Options first wherever they stand, as getopt permutes them: `ktsetup DIR --help` helps.
  if (answer.operands.size() > maxOperands)
    return refused(program, "unexpected argument", answer.operands[maxOperands]);
  return answer;
}

}  // namespace suite
