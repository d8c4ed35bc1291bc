// What-If's results: the factors shown through their pictures, the payment, the totals and
// the two ratio lines once all three are set, the grid after the first result and the double
// frame from the second pass on; figures too wide spill into cells that are blanked first.
#include <gtest/gtest.h>

#include <string>

#include "tests/main/whatif_fixture.h"

namespace kt::test {
namespace {

class WhatIfResults : public WhatIfFixture {};

// A compounded loan typed factor by factor: each shown as it is taken, then the whole result.
struct Compounded {
  const char* name;
  const char* principal;
  const char* rate;
  const char* term;
  const char* principalShown;  // 10, 21 (15)
  const char* rateShown;       // 12, 22 (14)
  const char* termShown;       // 14, 22 (14)
  Figures figures;
};
void PrintTo(const Compounded& c, std::ostream* os) { *os << c.name; }

class CompoundedResult : public WhatIfResults, public ::testing::WithParamInterface<Compounded> {};

TEST_P(CompoundedResult, ShowsEveryFigureLabelAndTheGrid) {
  const Compounded& c = GetParam();
  startFromMenu();
  h.type(std::string(c.principal) + "\r");
  EXPECT_EQ(h.at(10, 9, 27), "Principal = " + std::string(c.principalShown));
  EXPECT_EQ(h.attr(10, 21), attr(11, 0));
  EXPECT_EQ(h.attr(10, 30), attr(11, 0));
  EXPECT_EQ(h.at(10, 6, 1), " ");
  EXPECT_EQ(h.at(12, 9, 12), "Interest % =");
  EXPECT_EQ(h.at(12, 6, 1), chr(26));
  EXPECT_EQ(h.attr(12, 6), attr(3, 0));
  EXPECT_EQ(h.row(21), blanks(80));
  EXPECT_EQ(h.row(22), blanks(80));
  expectCursor(12, 22);

  h.type(std::string(c.rate) + "\r");
  EXPECT_EQ(h.at(12, 22, 14), c.rateShown);
  EXPECT_EQ(h.at(12, 6, 1), " ");
  EXPECT_EQ(h.at(14, 9, 13), "Term (mo's) =");
  EXPECT_EQ(h.at(14, 6, 1), chr(26));
  EXPECT_EQ(h.attr(14, 6), attr(11, 0));
  // First pass: the find-term hint has replaced the term hint under it.
  EXPECT_EQ(h.row(22), Row().put(16, kFindTerm).text);
  EXPECT_EQ(h.attr(22, 28), attr(14, 0));
  expectCursor(14, 23);

  h.type(std::string(c.term) + "\r");
  EXPECT_EQ(h.at(14, 22, 14), c.termShown);
  expectFigures(h, c.figures);
  EXPECT_EQ(h.attr(10, 59), attr(11, 0));
  EXPECT_EQ(h.attr(16, 9), attr(14, 0));
  EXPECT_EQ(h.attr(16, 25), attr(11, 0));
  EXPECT_EQ(h.attr(16, 29), attr(11, 0));
  EXPECT_EQ(h.attr(16, 31), attr(14, 0));
  EXPECT_EQ(h.attr(18, 47), attr(14, 0));
  EXPECT_EQ(h.attr(18, 50), attr(14, 0));
  EXPECT_EQ(h.at(8, 12, 2), "IF");
  EXPECT_EQ(h.at(8, 42, 4), "THEN");
  EXPECT_EQ(h.attr(8, 42), attr(11, 0));
  EXPECT_EQ(h.at(10, 41, 18), "Monthly Payments =");
  EXPECT_EQ(h.at(12, 41, 16), "Total Interest =");
  EXPECT_EQ(h.at(14, 41, 17), "Total Principal =");
  EXPECT_EQ(h.at(16, 41, 19), "Total of Payments  ");
  EXPECT_EQ(h.attr(16, 41), attr(14, 0));
  EXPECT_EQ(h.at(20, 4, 74), inside(Row().put(12, kAccuracy)));
  EXPECT_EQ(h.attr(20, 20), attr(14, 0));
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(9, kDepressAfterTerm)));
  EXPECT_EQ(h.attr(21, 18), attr(11, 0));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(10, kSaveAfterTerm)));
  // The grid, and the note that replaces the subtitle.
  for (int r : {9, 11, 13, 15, 17, 19}) {
    std::string cross = r == 9 ? chr(194) : r == 17 ? chr(193) : r == 19 ? chr(196) : chr(197);
    EXPECT_EQ(h.at(r, 9, 64), rep(29, 196) + cross + rep(34, 196)) << "row " << r;
  }
  for (int r : {10, 12, 14, 16}) EXPECT_EQ(h.at(r, 38, 1), chr(179)) << "row " << r;
  EXPECT_EQ(h.attr(9, 9), attr(11, 0));
  EXPECT_EQ(h.at(5, 4, 74), inside(Row().put(12, "W H A T   I F ?")
                                      .put(32, " Change factors to observe new results...")));
  EXPECT_EQ(h.attr(5, 40), attr(11, 0));
  // Waiting at the second principal prompt: the double frame and the arrow at the principal.
  EXPECT_EQ(h.at(3, 3, 76), chr(201) + rep(74, 205) + chr(187));
  EXPECT_EQ(h.at(23, 3, 76), chr(200) + rep(74, 205) + chr(188));
  for (int r = 4; r <= 22; ++r) {
    EXPECT_EQ(h.at(r, 3, 1), chr(186)) << r;
    EXPECT_EQ(h.at(r, 78, 1), chr(186)) << r;
  }
  EXPECT_EQ(h.attr(3, 40), attr(14, 0));
  EXPECT_EQ(h.at(10, 6, 1), chr(26));
  expectCursor(10, 21);
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_EQ(h.escaped(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Loans, CompoundedResult,
    ::testing::Values(
        Compounded{"Classic", "100000", "10", "360", "     100,000.00", "        10.00%",
                   "    360 months",
                   {"        877.57", "    215,925.77", "    100,000.00", "    315,925.77", "  3.16",
                    " 7.198 "}},
        // 75,000 at 8.25 % for 300 months, worked by hand.
        Compounded{"TwentyFiveYears", "75000", "8.25", "300", "      75,000.00", "         8.25%",
                   "    300 months",
                   {"        591.34", "    102,401.28", "     75,000.00", "    177,401.28", "  2.37",
                    " 5.462 "}}),
    [](const auto& info) { return std::string(info.param.name); });

// A term of one month is singular, and its picture stands one column to the right.
class OneMonthTerm : public WhatIfResults, public ::testing::WithParamInterface<const char*> {};

TEST_P(OneMonthTerm, IsSingularOneColumnRight) {
  startFromMenu();
  h.type(GetParam());
  EXPECT_EQ(h.at(14, 22, 15), "       1 month ");
  expectFigures(h, {"      1,010.00", "         10.00", "      1,000.00", "      1,010.00",
                    "  1.01", "12.000 "});
  h.type("\r\r2\r");
  EXPECT_EQ(h.at(14, 22, 14), "      2 months");
}

INSTANTIATE_TEST_SUITE_P(Terms, OneMonthTerm,
                         ::testing::Values("1000\r12\r1\r",               // the first term typed
                                           "1000\r12\r300\r\r\r1\r"));  // one typed over 300

TEST_F(WhatIfResults, EntriesBeyondTheFiguresShowOverflowNotFailures) {
  startFromMenu();
  h.type("1e39\r1e-20\r360\r");  // the largest 32-bit principal; a rate too small to compound
  EXPECT_EQ(h.at(10, 21, 17), "  % 340282346.64D");  // the grid covers the rest
  EXPECT_EQ(h.at(10, 59, 8), "  % INF ");
  EXPECT_EQ(h.at(16, 25, 6), "% INF ");
  EXPECT_EQ(h.escaped(), "");
  h.type("1000\r12\r1\r");
  EXPECT_EQ(h.at(10, 21, 15), "       1,000.00");
  EXPECT_EQ(h.at(10, 59, 14), "      1,010.00");
}

// A figure one or two characters too wide spills into the cells the results routine blanks
// first, so a smaller figure afterwards leaves nothing behind and the grid stays whole.
TEST_F(WhatIfResults, OverflowCellsAreBlankedBeforeTheNextFigures) {
  startFromMenu();
  h.type("900000000\r100\r1000\r");
  EXPECT_EQ(h.at(10, 21, 17), "  %900,000,000.00");
  EXPECT_EQ(h.at(12, 22, 16), "        %100.00%");
  EXPECT_EQ(h.at(14, 22, 16), "    %1000 months");
  EXPECT_EQ(h.at(12, 59, 19), "  % 74100000.00D+03");  // to column 77
  EXPECT_EQ(h.at(16, 59, 19), "  % 75000000.00D+03");
  h.type("1000\r10\r360\r");
  EXPECT_EQ(h.at(10, 21, 17), "       1,000.00  ");
  EXPECT_EQ(h.at(12, 22, 16), "        10.00%  ");
  EXPECT_EQ(h.at(14, 22, 16), "    360 months  ");
  for (int row : {10, 12, 14}) EXPECT_EQ(h.at(row, 38, 1), chr(179)) << row;
  EXPECT_EQ(h.at(12, 59, 19), "      2,159.26" + blanks(5));
  EXPECT_EQ(h.at(16, 59, 19), "      3,159.26" + blanks(5));
  for (int row : {10, 12, 14, 16, 18}) EXPECT_EQ(h.at(row, 73, 5), blanks(5)) << row;
}

TEST_F(WhatIfResults, NegativeEntriesRestoreAndOverflowCellsAreBlanked) {
  startFromMenu("W");
  // Negative on the first pass: nothing accepted yet, nothing shown.
  h.type("-100\r");
  EXPECT_EQ(h.at(10, 21, 15), "-100           ");
  h.type("150\r1200\r");
  // 150 with 4 more principals to come, so the figures overflow their pictures.
  EXPECT_EQ(h.at(12, 22, 16), "        %150.00%");
  EXPECT_EQ(h.at(14, 22, 16), "    %1200 months");
  h.type("9000000\r-8\r");
  EXPECT_EQ(h.at(10, 21, 15), "   9,000,000.00");
  EXPECT_EQ(h.at(12, 22, 16), "        %150.00%");  // restored
  EXPECT_EQ(h.at(10, 59, 14), "  1,125,000.00");
  EXPECT_EQ(h.at(16, 59, 19), "  %1,350,000,000.00");  // runs on past the field
  h.type("\r");
  h.type("1000\r8\r12\r");
  EXPECT_EQ(h.at(12, 22, 16), "         8.00%  ");
  EXPECT_EQ(h.at(14, 22, 16), "     12 months  ");
  for (int r : {10, 12, 14, 16, 18}) EXPECT_EQ(h.at(r, 73, 5), "     ") << r;
}

}  // namespace
}  // namespace kt::test
