// ktprint's command line in-process: both spellings of a value, the errors in the words the
// program says them, and what lp gets from the options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/options.h"

namespace {

using print::Mode;

// A failed parse is recorded with its message and gives default options, so the caller's checks
// still run. ASSERT_TRUE can't stand here, because it needs a function returning void.
print::Options parsed(const std::vector<std::string>& args) {
  std::string error;
  const std::optional<print::Options> o = print::parseOptions(args, error);
  EXPECT_TRUE(o) << error;
  return o.value_or(print::Options{});
}

TEST(KtprintOptions, AValueInTheSameWordOrTheNext) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--pdf", "out.pdf", "--paper", "a4", "in.prn"},
        std::vector<std::string>{"--pdf=out.pdf", "--paper=a4", "in.prn"},
        std::vector<std::string>{"--paper", "A4", "--pdf=out.pdf", "--", "in.prn"}}) {
    const print::Options o = parsed(args);
    EXPECT_EQ(o.mode, Mode::Pdf);
    EXPECT_EQ(o.pdfTarget, "out.pdf");
    // The media name is a C string, so its text is compared, not its address.
    EXPECT_STREQ(o.paper.media, print::kA4.media);
    EXPECT_EQ(o.input, "in.prn");
  }
  // A value that begins with '=' or '-' is still the value.
  EXPECT_EQ(parsed({"--pdf", "-"}).pdfTarget, "-");
  // Only the first '=' divides name from value: "--pdf==x" gives "=x".
  EXPECT_EQ(parsed({"--pdf==x"}).pdfTarget, "=x");
  // The word after -o is taken whole, so "--pdf" is a file name here and does not clash with
  // --text.
  EXPECT_EQ(parsed({"--text", "-o", "--pdf"}).textFile, "--pdf");
}

TEST(KtprintOptions, WrongUseInOneLine) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--pdf="}, "--pdf needs a file or a directory"},
      {{"--lp=q"}, "--lp takes no value"},
      {{"--text", "--paper="}, "unknown paper size: "},
      {{"--text", "--colour=red"}, "unrecognized option '--colour=red'"},
      {{"--text", "-o"}, "-o needs a value"},
      {{"--lp", "--pdf"}, "--pdf needs a value"},  // the missing value is told before the clash
      {{"--lp", "--pdf", "x"}, "choose one of --pdf, --lp and --text"},
      {{"-o", "x", "--lp"}, "-o goes with --text"},
  };
  for (const auto& [args, message] : cases) {
    std::string error;
    EXPECT_FALSE(print::parseOptions(args, error)) << message;
    // The whole text must match, so a prefix or a line end added to the message fails here.
    EXPECT_EQ(error, message);
  }
}

TEST(KtprintOptions, HelpAndVersionNeedNoOutput) {
  EXPECT_TRUE(parsed({"--version"}).version);
  EXPECT_TRUE(parsed({"--lp", "-d", "q", "--help"}).help);
  EXPECT_EQ(print::versionText(), "ktprint (Kantrello loan suite) " KT_VERSION "\n");
  const std::string usage = print::usageText();
  // The leading line end ties each text to the start of a line; the descriptions and the
  // continuation line all begin after 16 characters.
  for (const char* line : {"\n  --pdf FILE    write", "\n  --paper SIZE  letter", "\n  --version     show",
                           "\n                (the paper size"})
    EXPECT_NE(usage.find(line), std::string::npos) << line;
}

TEST(KtprintOptions, LpGetsOursBeforeTheUsersUnlessTheUserNamesTheirOwn) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(print::lpArguments(parsed({"--paper=a4", "--lp", "-dq"})),
            (Args{"-t", "ktprint", "-o", "media=A4", "-o", "print-scaling=fit", "-dq"}));
  // One -o word holding two options holds back both the media and the print-scaling defaults. The
  // default title stays, with the user's -t after it.
  EXPECT_EQ(print::lpArguments(parsed({"--lp", "-o", "NoFit-To-Page media=legal", "-t", "Loan"})),
            (Args{"-t", "ktprint", "-o", "NoFit-To-Page media=legal", "-t", "Loan"}));
  // After --lp a short option is lp's, -o too; a long one is still ktprint's.
  const print::Options o = parsed({"--lp", "-o", "x", "--paper", "a4", "-Ed", "q"});
  // "--paper a4" is lifted out from between lp's words, which keep their order.
  EXPECT_EQ(o.lpOptions, (Args{"-o", "x", "-Ed", "q"}));
  // Here -o follows --lp and so names no text file; before --lp, as in "-o x --lp", it is
  // ktprint's own and an error.
  EXPECT_EQ(o.textFile, "");
  EXPECT_STREQ(o.paper.media, print::kA4.media);
}

}  // namespace
