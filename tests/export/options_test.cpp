// ktexport's command line in-process: a value in the same word or the next, the version, and
// a usage text that lists every option the parser takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/ktexport.h"
#include "export/options.h"

namespace {

// Checks how ktexport reads its words and what it answers without touching a loan. The first test
// hands two spellings of one command line straight to parseOptions and expects equal Options from
// both. The second goes through runExport, with a fixed year and month for today, and compares the
// returned status and text.
TEST(KtexportOptions, AValueInTheSameWordOrTheNext) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"log", "SMITH", "-C", "data", "--format", "beancount", "--commodity", "EUR"},
        std::vector<std::string>{"--format=beancount", "log", "-C", "data", "--commodity=EUR", "SMITH"}}) {
    const ktexport::Options o = ktexport::parseOptions(args);
    EXPECT_EQ(o.command, ktexport::Command::Log);
    EXPECT_EQ(o.loanName, "SMITH");
    EXPECT_EQ(o.dataDir, "data");
    EXPECT_EQ(o.format, ktexport::Format::Beancount);
    EXPECT_EQ(o.commodity, "EUR");
  }
}

// The version line is joined at compile time from literals around KT_VERSION, so it follows the
// build's macro.
TEST(KtexportOptions, VersionAndHelpOnStandardOutput) {
  const ktexport::ExportResult v = ktexport::runExport({"--version"}, 2026, 1);
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "ktexport (Kantrello loan suite) " KT_VERSION "\n");
  EXPECT_EQ(v.err, "");
  // Help is asked for after a command here, and the answer must still be the usage text alone.
  EXPECT_EQ(ktexport::runExport({"loans", "-h"}, 2026, 1).out, ktexport::usageText());
  const std::string usage = ktexport::usageText();
  // Each entry starts with a newline, so it must open a line of the usage text; the one for
  // --opening also pins its wrapped second line.
  for (const char* line :
       {"\n  -C DIR            the data", "\n  --version         the version",
        "\n  --opening ACCOUNT     the other side of the opening balance\n"
        "                        (default Equity:Opening-Balances)\n",
        "\n  --totals          the totals"})
    EXPECT_NE(usage.find(line), std::string::npos) << line;
}

}  // namespace
