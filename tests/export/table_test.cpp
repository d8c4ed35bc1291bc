// The figures' text and the table formats: cents by the suite's rounding and by the
// printout's, plain numbers, ISO dates, and CSV as a CSV reader reads it back.
#include "export/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/figures.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/harness.h"

namespace {

using ktexport::Format;

TEST(ExportFigures, CentsTheWaysTheSuiteRoundsThem) {
  struct Case {
    double value;
    ktexport::Cents posted, printed;  // centsOf, shownCents
  };
  // 1.005 is held just below the half: the suite's rounding sees that, the printout's 16-digit
  // expansion does not.
  for (const Case& c : std::vector<Case>{{877.5715700887988, 87757, 87757},
                                         {44.24000000000001, 4424, 4424},
                                         {1.005, 100, 101},
                                         {2.675, 268, 268},
                                         {-333.34, -33334, -33334},
                                         {-0.001, 0, 0},
                                         {0, 0, 0}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ktexport::centsOf(c.value), c.posted);
    EXPECT_EQ(ktexport::shownCents(c.value), c.printed);
  }
  EXPECT_EQ(ktexport::shownCents(44.24f), 4424);
  EXPECT_EQ(ktexport::centsOf(1e300), std::nullopt);
  EXPECT_EQ(ktexport::centsOf(std::nan("")), std::nullopt);
}

TEST(ExportFigures, TextsOfFiguresDatesAndNames) {
  using ktexport::centsText;
  EXPECT_EQ(centsText(0), "0.00");
  EXPECT_EQ(centsText(5), "0.05");
  EXPECT_EQ(centsText(-5), "-0.05");
  EXPECT_EQ(centsText(-653592), "-6535.92");
  EXPECT_EQ(centsText(10000000), "100000.00");
  using ktexport::plainNumber;
  EXPECT_EQ(plainNumber(7.375), "7.375");
  EXPECT_EQ(plainNumber(360.0f), "360");
  EXPECT_EQ(plainNumber(9.1f), "9.1");
  EXPECT_EQ(plainNumber(1E-13), "0.0000000000001");
  EXPECT_EQ(plainNumber(2.5e7), "25000000");
  EXPECT_EQ(plainNumber(-8.25), "-8.25");
  EXPECT_EQ(ktexport::isoDate(1994, 3, 15), "1994-03-15");
  EXPECT_EQ(ktexport::isoDate(2000, 1), "2000-01");
  // Code page 437 to UTF-8.
  EXPECT_EQ(ktexport::utf8Text("M\x81ller \x9c"), "M\u00fcller \u00a3");
  // And back, for a name typed in UTF-8; none for what the code page or UTF-8 has not.
  const std::vector<std::pair<std::string, std::optional<std::string>>> back = {
      {"M\u00fcller \u00a3", "M\x81ller \x9c"},
      {"\u2591\u03b1", "\xb0\xe0"},
      {"HOME", "HOME"},
      {"\u20ac", std::nullopt},      // no such character in the code page
      {"M\x81ller", std::nullopt},   // code page 437 bytes, no UTF-8
      {"\xc3", std::nullopt},        // cut inside a character
      {"\xc0\xaf", std::nullopt},    // '/' in an overlong form
      {"\xe0\x80\xaf", std::nullopt},
  };
  for (const auto& [utf8, cp437] : back) EXPECT_EQ(ktexport::cp437Text(utf8), cp437) << utf8;
}

TEST(ExportTables, CsvQuotesWhereNeededAndEndsRecordsWithCrLf) {
  const ktexport::Table t{
      {"name", "text"},
      {{"A", "plain"}, {"B", "Smith, John"}, {"C", "say \"hi\""}, {"D", "two\nlines"}, {"E", ""}}};
  EXPECT_EQ(ktexport::tableText(t, Format::Csv),
            "name,text\r\nA,plain\r\nB,\"Smith, John\"\r\nC,\"say \"\"hi\"\"\"\r\n"
            "D,\"two\nlines\"\r\nE,\r\n");
  EXPECT_EQ(ktexport::tableText(t, Format::Tsv),
            "name\ttext\nA\tplain\nB\tSmith, John\nC\tsay \"hi\"\nD\ttwo lines\nE\t\n");
}

// What a CSV reader makes of it: python3's csv module, fields as it hands them over.
TEST(ExportTables, ACsvReaderReadsTheFieldsBack) {
  if (e2e::runCommand({"python3", "-c", "import csv"}).status != 0)
    GTEST_SKIP() << "python3 is needed";
  const std::vector<std::string> fields = {"Smith, John", "say \"hi\"", "two\r\nlines",
                                           "M\u00fcller", "  blanks  ", "-6535.92"};
  const ktexport::Table t{{"a", "b", "c", "d", "e", "f"}, {fields}};
  kt::test::Harness h;
  h.writeFile("t.csv", ktexport::tableText(t, Format::Csv));
  const auto read =
      e2e::runCommand({"python3", "-c",
                       "import csv, json, sys\n"
                       "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                       "    rows = list(csv.reader(f))\n"
                       "print(len(rows)); print(json.dumps(rows[1], ensure_ascii=False))",
                       (h.dir() / "t.csv").string()});
  ASSERT_EQ(read.status, 0);
  EXPECT_EQ(read.out,
            "2\n[\"Smith, John\", \"say \\\"hi\\\"\", \"two\\r\\nlines\", \"M\u00fcller\", "
            "\"  blanks  \", \"-6535.92\"]\n");
}

}  // namespace
