// Mortgage 'Magic's Noted Results: each Another notes the result just shown into the next row
// of the table (rows 18-21 in turn), as 32-bit copies, and the suggestion set follows the count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/main/magic_fixture.h"

namespace kt::test {
namespace {

class MagicNotes : public MagicFixture {};

// One loan noted round after round: the label set after each round, and what the table and
// the suggestions hold at the end.
struct Round {
  const char* keys;  // a payment and the key of Another
  const char* set;   // the first of the three twelfths on the label row after this round
};
struct NotedCase {
  const char* name;
  const char* principal;
  const char* rate;
  const char* term;
  std::vector<Round> rounds;
  std::vector<TextAt> last;
};
void PrintTo(const NotedCase& c, std::ostream* os) { *os << c.name; }

class NotedRows : public MagicNotes, public ::testing::WithParamInterface<NotedCase> {};

TEST_P(NotedRows, CycleAndTheSuggestionSetFollowsTheCount) {
  const NotedCase& c = GetParam();
  loan(c.principal, c.rate, c.term);
  for (const Round& r : c.rounds) {
    SCOPED_TRACE(r.keys);
    h.type(r.keys);
    const std::string set = r.set;
    EXPECT_EQ(h.at(13, 32, 2), set);
    EXPECT_EQ(h.at(13, 5, 74), set == "13" ? kFirstSet : set == "16" ? kSecondSet : kThirdSet);
  }
  expectTextAt(h, c.last);
  expectNotedTable();
}

INSTANTIATE_TEST_SUITE_P(
    Loans, NotedRows,
    ::testing::Values(
        // Samples 5 and 6 overwrite rows 18 and 19; 3 and 4 remain.
        NotedCase{"SixOfTheSame", "100000", "10", "360",
                  {{"1000\ra", "13"}, {"1000\ra", "13"}, {"1000\ra", "16"},
                   {"1000\ra", "16"}, {"1000\ra", "16"}, {"1000\ra", "19"}},
                  {{14, 28, " 1,388"},
                   {14, 46, " 1,462"},
                   {14, 66, " 1,535"},
                   {18, 23, "    5     1,001.51      215       100,600.83    21.07%"},
                   {19, 23, "    6     1,001.51      215       100,600.83    21.07%"},
                   {20, 23, "    3     1,001.51      215       100,600.83    21.07%"},
                   {21, 23, "    4     1,001.51      215       100,600.83    21.07%"}}},
        NotedCase{"FiveLeaveSamplesFiveTwoThreeFour", "100000", "10", "360",
                  {{"1000\ra", "13"}, {"950\ra", "13"}, {"1023\ra", "16"},
                   {"1096\ra", "16"}, {"1000\ra", "16"}},
                  {{14, 28, " 1,169"},
                   {14, 46, " 1,242"},
                   {14, 66, " 1,315"},
                   {18, 23, "    5     1,001.51      215       100,600.83    21.07%"},
                   {19, 23, "    2"},
                   {20, 23, "    3"},
                   {21, 23, "    4"}}},
        // Enter is Another as well.
        NotedCase{"NineOfAFifteenYearLoan", "250000", "6.75", "180",
                  {{"2396\r\r", "13"}, {"2580\r\r", "13"}, {"2764\r\r", "16"},
                   {"2949\r\r", "16"}, {"3133\r\r", "16"}, {"3317\r\r", "19"},
                   {"3502\r\r", "19"}, {"3686\r\r", "19"}, {"3870\r\r", "19"}},
                  {{13, 1, "       Suggestions:    1/12 of 19 Pmts     1/12 of 20 Pmts     1/12 of 21 Pmts  "},
                   {14, 1, "                            3,502             3,686               3,870         "},
                   {18, 1, "   │ Noted Results:       9     3,889.32       80        87,063.91     9.73% │  "},
                   {19, 1, "   │                      6     3,325.41       98        72,319.09     8.12% │  "},
                   {20, 1, "   │                      7     3,517.66       91        78,102.54     8.67% │  "},
                   {21, 1, "   │                      8     3,708.23       85        83,009.84     9.22% │  "}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagicNotes, TheHundredthSampleOverflowsItsField) {
  loan("250000", "6.75", "180");
  std::string keys;
  for (int i = 0; i < 100; ++i) keys += "2396\r\r";
  h.type(keys);
  expectRows(h, {
      {18, "   │ Noted Results:      97     2,401.85      157        21,119.21     5.42% │  "},
      {19, "   │                     98     2,401.85      157        21,119.21     5.42% │  "},
      {20, "   │                     99     2,401.85      157        21,119.21     5.42% │  "},
      {21, "   │                     %100     2,401.85      157        21,119.21     5.42%  "},
  });
  EXPECT_EQ(h.escaped(), "");
}

// The table keeps 32-bit copies: at this size the saving's cents differ from the grid's.
TEST_F(MagicNotes, NotedFiguresAreThirtyTwoBitCopies) {
  loan("100000", "10", "360");
  h.type("1388\r");
  EXPECT_EQ(h.at(9, 59, 15), "   (162,798.01)");
  h.type("a");
  EXPECT_EQ(notedRow(18), "    1     1,392.07      110       162,798.02    31.38%");
}

// Beyond the 32-bit range a noted copy has no figure: the overflow marker stands instead.
TEST_F(MagicNotes, NotedSavingsBeyondThirtyTwoBitsShowTheOverflowMarker) {
  loan("100000", "10", "1e300");
  h.type("1000\ra");
  EXPECT_EQ(notedRow(18).substr(0, 33), "    1     1,001.51      215      ");
  EXPECT_EQ(notedRow(18).substr(33, 6), " % INF");
  EXPECT_EQ(h.escaped(), "");
}

}  // namespace
}  // namespace kt::test
