#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/command_line.h"

namespace {

using suite::readCommandLine;

// Each program's command line: what ends it at once (status, standard output, standard
// error) and what it goes on with. ktsetup takes one operand, the screen programs none.
TEST(CommandLine, EachProgramAnswersHelpVersionAndWhatItDoesNotKnow) {
  struct Case {
    const char* program;
    std::size_t operands;
    std::vector<std::string_view> args;
    int status;  // -1: goes on
    std::string out;
    std::string err;
    std::vector<std::string> taken;
  };
  const std::string usage = "Usage: prog\n";
  const Case cases[] = {
      {"ktmain", 0, {}, -1, "", "", {}},
      {"ktmain", 0, {"--help"}, 0, usage, "", {}},
      {"ktmain", 0, {"--version"}, 0, "ktmain (Kantrello loan suite) " KT_VERSION "\n", "", {}},
      {"kt777o", 0, {"--version"}, 0, "kt777o (Kantrello loan suite) " KT_VERSION "\n", "", {}},
      {"existing", 0, {"--bogus"}, 2, "",
       "existing: unrecognized option '--bogus'; try 'existing --help'\n", {}},
      {"kt777o", 0, {"x"}, 2, "", "kt777o: unexpected argument 'x'; try 'kt777o --help'\n", {}},
      {"ktmain", 0, {"-h"}, 2, "", "ktmain: unrecognized option '-h'; try 'ktmain --help'\n", {}},
      // A near miss is no abbreviation of --help.
      {"ktmain", 0, {"--hel"}, 2, "", "ktmain: unrecognized option '--hel'; try 'ktmain --help'\n",
       {}},
      // Options before operands wherever they stand; the first bad option is the one told.
      {"ktmain", 0, {"x", "--help"}, 0, usage, "", {}},
      {"ktmain", 0, {"--bogus", "--help"}, 2, "",
       "ktmain: unrecognized option '--bogus'; try 'ktmain --help'\n", {}},
      {"ktmain", 0, {"--help", "--bogus"}, 0, usage, "", {}},
      {"ktsetup", 1, {}, -1, "", "", {}},
      {"ktsetup", 1, {"loans"}, -1, "", "", {"loans"}},
      {"ktsetup", 1, {"loans", "more"}, 2, "",
       "ktsetup: unexpected argument 'more'; try 'ktsetup --help'\n", {}},
      {"ktsetup", 1, {"loans", "--version"}, 0, "ktsetup (Kantrello loan suite) " KT_VERSION "\n",
       "", {}},
      // "--" lets a directory start with a dash; "-" alone is a name.
      {"ktsetup", 1, {"--", "--help"}, -1, "", "", {"--help"}},
      {"ktsetup", 1, {"-"}, -1, "", "", {"-"}},
      {"ktmain", 0, {"--"}, -1, "", "", {}},
  };
  for (const Case& c : cases) {
    std::string line = c.program;
    for (auto a : c.args) line += " " + std::string(a);
    SCOPED_TRACE(line);
    const auto answer = readCommandLine(c.program, usage, c.args, c.operands);
    EXPECT_EQ(answer.exitStatus.value_or(-1), c.status);
    EXPECT_EQ(answer.out, c.out);
    EXPECT_EQ(answer.err, c.err);
    if (!answer.exitStatus) {
      EXPECT_EQ(answer.operands, c.taken);
    }
  }
}

}  // namespace
