// Mortgage 'Magic' checked from outside on loans of its own: whole screen rows, colours and
// figures worked out by hand (64-bit arithmetic in the stated order, 32-bit copies where the
// table keeps them, pictures rounded on the 16-digit expansion).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "tests/main/magic_fixture.h"

using namespace magic_test;
namespace key = console::key;

namespace {

// Plays keystrokes into the mortgage screen and reads back its text, colours, cursor and beeps. A
// run goes through amount, rate and term, then a proposed payment, then a one-key choice to try
// another payment, start a new loan or leave. That order matters, because keys meant for one
// prompt would land in another, so many tests confirm the waiting prompt with expectCursor. The
// parametrised suites share this fixture and vary the value typed at one step. Later tests repeat
// the choice within one session to see what carries over: the sample number, the noted rows and
// the suggestion set.
class MagicCheck : public MagicFixture {};

// ---------------------------------------------------------------- loan entry

TEST_F(MagicCheck, EntryOfA250kLoanStepByStep) {
  // The cursor row tells which entry is waiting: row 5 for the amount, 6 for the rate, 7 for the
  // term and 4 for the proposed payment.
  EXPECT_EQ(h.at(2, 28, 8), "Present ");
  EXPECT_EQ(h.attr(2, 28), attr(14, 0));
  EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
  EXPECT_EQ(h.attr(5, 1), attr(11, 0));
  EXPECT_EQ(h.at(13, 30, 24), "Enter amount financed...");
  EXPECT_EQ(h.attr(13, 30), attr(3, 0));
  expectCursor(5, 26);

  h.type("250000\r");
  // Accepting an entry turns the question mark in column 19 into a colon and replaces the raw
  // digits with the formatted figure. The 40 columns read here also show that nothing typed is
  // left behind the figure.
  EXPECT_EQ(h.at(5, 1, 40), "         Principal:     250,000.00      ");
  EXPECT_EQ(h.attr(5, 19), attr(11, 0));
  // The amount hint stood in columns 30-53, so this one in columns 23-58 covers it completely.
  // Reading columns 19-64 also checks that both sides are blank.
  EXPECT_EQ(h.at(13, 19, 46), "    Enter interest rate as an integer...      ");
  EXPECT_EQ(h.attr(13, 23), attr(3, 0));
  EXPECT_EQ(h.at(6, 1, 31), "  Percent Interest?            ");
  expectCursor(6, 32);

  h.type("6.75\r");
  EXPECT_EQ(h.at(6, 1, 40), "  Percent Interest:         6.750%      ");
  EXPECT_EQ(h.at(13, 19, 45), "Enter the length of the contract in months...");
  EXPECT_EQ(h.attr(13, 19), attr(3, 0));
  EXPECT_EQ(h.at(7, 1, 30), "  Term (in months)?           ");
  expectCursor(7, 31);

  h.type("180\r");
  // With a monthly rate of 0.0675 / 12 = 0.005625 the payment is 2,212.2737. A suggestion is 13,
  // 14 or 15 twelfths of it, less one dollar, then rounded: 2,396.63 - 1 = 2,395.63 shows 2,396,
  // and 2,765.34 - 1 = 2,764.34 shows 2,764.
  expectRows(h, {
      {2, "                           Present           Proposed                           "},
      {4, "    Payments equal:       2,212.27                                              "},
      {5, "         Principal:     250,000.00                                              "},
      {6, "  Percent Interest:         6.750%                                              "},
      {7, "  Term (in months):            180                                              "},
      {11, "                  Select any proposed (higher) payment amount...                "},
      {13, "       Suggestions:    1/12 of 13 Pmts     1/12 of 14 Pmts     1/12 of 15 Pmts  "},
      {14, "                            2,396             2,580               2,764         "},
  });
  EXPECT_EQ(h.attr(2, 46), attr(14, 0));
  EXPECT_EQ(h.attr(4, 2), attr(11, 0));
  EXPECT_EQ(h.attr(4, 34), attr(11, 0));
  EXPECT_EQ(h.attr(11, 19), attr(3, 0));
  EXPECT_EQ(h.attr(13, 8), attr(3, 0));
  EXPECT_EQ(h.attr(14, 31), attr(3, 0));
  expectCursor(4, 47);
}

// A refused rate keeps the cursor in row 6 and rewrites part of row 13. The steps share one
// session on purpose: what row 13 shows after a short message depends on the message before it.
TEST_F(MagicCheck, RateRefusalsOverwriteTheHintInPlaceAndWaitAtTheirEntry) {
  h.type("100000\r");
  // The prompt takes 19 columns and the blanks the other 61, so a match means the refused digits
  // were wiped and the question mark is still there.
  const std::string rateRow = "  Percent Interest?" + blank(61);
  struct Step {
    const char* typed;
    const char* row13;  // columns 23-59
  };
  // Two messages are told apart. 99, 150 and 1e2 are too high and get the long one; 0, .5 and .999
  // are below 1 and get the short one. 1e2 belongs to the first group only if the exponent is
  // read, since a plain 1 would be accepted.
  const Step steps[] = {
      {"99", "as an integer and decimal fraction..."},
      // The short message lands on the long one at column 43 and leaves its head standing.
      {".5", "as an integer and deas an integer...."},
      {"0", "as an integer and deas an integer...."},
      {"150", "as an integer and decimal fraction..."},
      {".999", "as an integer and deas an integer...."},
      {"1e2", "as an integer and decimal fraction..."},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    h.type(std::string(s.typed) + "\r");
    EXPECT_EQ(h.row(6), rateRow);
    // The long message fills columns 23-59. The short one fills columns 43-59, so the first 20
    // characters, "as an integer and de", survive from the long one.
    EXPECT_EQ(h.at(13, 23, 37), s.row13);
    EXPECT_EQ(h.attr(13, 23), attr(11, 0));
    EXPECT_EQ(h.attr(13, 58), attr(11, 0));
    // The term prompt must not appear while the rate is still refused.
    EXPECT_EQ(h.at(7, 1, 80), blank(80));
    expectCursor(6, 32);
  }
  // A negative rate passes although 0 and .5 do not, so the lower limit does not apply below zero.
  h.type("-0.5\r");
  EXPECT_EQ(h.at(6, 1, 40), "  Percent Interest:        -0.500%      ");
  EXPECT_EQ(h.at(13, 19, 45), "Enter the length of the contract in months...");
  expectCursor(7, 31);
}

// Here the short message lands on the original hint instead of the long message. Its words match
// the hint's own ending from column 43, so the text in columns 23-58 stays the same and only the
// colour change at column 43 gives the refusal away.
TEST_F(MagicCheck, AFractionFirstRecoloursOnlyTheTailOfTheHint) {
  h.type("100000\r.5\r");
  EXPECT_EQ(h.at(13, 23, 36), "Enter interest rate as an integer...");
  EXPECT_EQ(h.attr(13, 42), attr(3, 0));
  EXPECT_EQ(h.attr(13, 43), attr(11, 0));
  EXPECT_EQ(h.attr(13, 58), attr(11, 0));
  expectCursor(6, 32);
}

// The pair holds the rate as typed and the text expected from column 21 on, trailing blanks
// included.
class AcceptedRate : public MagicCheck,
                     public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(AcceptedRate, ShowsThroughItsPicture) {
  const auto& [typed, shown] = GetParam();
  loan("100000", typed, "360");
  EXPECT_EQ(h.at(6, 1, 20), "  Percent Interest: ");
  // The width comes from the expected text, because a figure too wide for its picture pushes the
  // percent sign to the right and needs a longer window.
  EXPECT_EQ(h.at(6, 21, static_cast<int>(std::string_view(shown).size())), shown);
  EXPECT_EQ(h.at(13, 5, 15), "   Suggestions:");
  expectCursor(4, 47);
}

// The picture holds six characters, so 98.999 and -0.500 fit while -150.000 and -99.000 get a
// leading % and run wider. 98.9995 is accepted although it displays as 99.000, which shows that
// the limit is tested on the typed value and not on the rounded one. Blanks around 12.3456 do no
// harm.
INSTANTIATE_TEST_SUITE_P(
    Rates, AcceptedRate,
    ::testing::Values(std::pair<const char*, const char*>{"98.999", "       98.999%     "},
                      std::pair<const char*, const char*>{"1", "        1.000%     "},
                      std::pair<const char*, const char*>{"-0.5", "       -0.500%     "},
                      std::pair<const char*, const char*>{"  12.3456 ", "       12.346%     "},
                      std::pair<const char*, const char*>{"-150", "       %-150.000%     "},
                      // Rounded on the 16-digit expansion: 8.1234999... and 1.000499... go up.
                      std::pair<const char*, const char*>{"8.1235", "        8.124%     "},
                      std::pair<const char*, const char*>{"1.0005", "        1.001%     "},
                      std::pair<const char*, const char*>{"98.9995", "       99.000%     "},
                      std::pair<const char*, const char*>{"-98.9995", "       %-99.000%     "}));

// The pair holds the amount as typed and the text expected after the colon and one blank.
class PrincipalShown : public MagicCheck,
                       public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(PrincipalShown, ThroughItsPicture) {
  const auto& [typed, shown] = GetParam();
  h.type(std::string(typed) + "\r");
  // Two columns are added to the width for the colon and blank in columns 19 and 20.
  EXPECT_EQ(h.at(5, 19, 2 + static_cast<int>(std::string_view(shown).size())), std::string(": ") + shown);
  expectCursor(6, 32);
}

// The picture holds twelve characters: 9,999,999.99 just fits, while one more digit or a minus
// sign brings the leading %. Rounding 9999999.995 up would give 10,000,000.00 and overflow, so
// that case also pins the rounding direction. -0.004 rounds to zero but keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    Amounts, PrincipalShown,
    ::testing::Values(std::pair<const char*, const char*>{"0.015", "          0.02"},  // 0.01499999...
                      std::pair<const char*, const char*>{"0.004", "          0.00"},
                      std::pair<const char*, const char*>{"-0.004", "         -0.00"},
                      std::pair<const char*, const char*>{"9999999.995", "  9,999,999.99"},
                      std::pair<const char*, const char*>{"99999999.99", "  %99,999,999.99"},
                      std::pair<const char*, const char*>{"-9999999.99", "  %-9,999,999.99"},
                      std::pair<const char*, const char*>{"1e9", "  %1,000,000,000.00"}));

// Zero is refused for both amount and term without a new message, whereas a negative amount is
// taken and carried through to negative payments.
TEST_F(MagicCheck, ZeroEntriesAreBlankedAndAskedAgainSilently) {
  h.type("0\r");
  // The blanks start one past the entry column, so the typed 0 itself stays until typed over.
  EXPECT_EQ(h.at(5, 1, 40), "         Principal?      0" + blank(14));
  expectCursor(5, 26);
  h.type("-45000\r");
  EXPECT_EQ(h.at(5, 1, 34), "         Principal:     -45,000.00");
  // The 15.5 answers the rate prompt and the 0 then goes to the term prompt. This time the typed 0
  // is wiped as well, unlike the one in the amount row.
  h.type("15.5\r0\r");
  EXPECT_EQ(h.at(7, 1, 50), "  Term (in months)?" + blank(31));
  EXPECT_EQ(h.at(13, 19, 45), "Enter the length of the contract in months...");
  expectCursor(7, 31);
  h.type("60\r");
  EXPECT_EQ(h.at(4, 2, 33), "   Payments equal:      -1,082.39");
  // The dollar is subtracted for negative payments too, which moves the suggestion further from
  // zero: -1,172.59 - 1 = -1,173.59 shows -1,174.
  EXPECT_EQ(h.at(14, 20, 55), "        -1,174            -1,264              -1,354   ");
}

// ---------------------------------------------------------------- analyses of one loan

TEST_F(MagicCheck, ThreeAnalysesOfA250kLoanWholeScreens) {
  // The typed 2,323 falls between the payments for 166 and 165 months, 2,320.95 and 2,329.48. The
  // term is cut down to 165 and the payment worked out again for it, so the grid shows 2,329.48
  // and not the typed amount.
  loan("250000", "6.75", "180");
  pay("2323");
  // Differences come from unrounded values, so they can be a cent away from the figures beside
  // them: 2,329.48 - 2,212.27 would be 117.21, but 117.20 is shown. Interest is payment times
  // months less principal. The yield is the saving over the extra money paid, per year: 13,845.67
  // / (117.2025 x 165) = 0.716, divided by 13.75 years gives 5.21%.
  expectRows(h, {
      {1, "                                                                                "},
      {2, "                           Present           Proposed          Difference       "},
      {3, "                     ─────────────────┬──────────────────┬─────────────────     "},
      {4, "    Payments equal:       2,212.27    │      2,329.48    │         117.20       "},
      {5, "         Principal:     250,000.00    │    250,000.00    │          (-0-)       "},
      {6, "  Percent Interest:         6.750%    │        6.750%    │          (-0-)       "},
      {7, "  Term (in months):            180    │           165    │           (15)       "},
      {8, "                     ─────────────────┼──────────────────┼─────────────────     "},
      {9, "    Total Interest:     148,209.26    │    134,363.58    │    (13,845.67) *     "},
      {10, "                     ─────────────────┴──────────────────┴─────────────────     "},
      {11, "               SUMMARY ════════════════════════════════════════╗   SAVE ↑       "},
      {12, "               ║  Pay-off is  1 year and  3 months early...    ║                "},
      {13, "               ║  ..reducing interest charges by  9 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =    5.21%   ║                "},
      {15, "               ╚═══════════════════════════════════════════════╝                "},
      {16, "                                                                                "},
      {17, "                                                                                "},
      {18, "  NOTE:  Before placing your savings in a bank, investigate the EXCESS OF PAY-  "},
      {19, "  MENTS ANNUAL percentage YIELD.  Savings invested here may pay a much greater  "},
      {20, "  interest equivalent!  After your mortgage is paid off, assault other commit-  "},
      {21, "  ments similarly, highest interest first... Refrain from NEW credit spending!  "},
      {22, "                                                                                "},
      {23, "                      Select: <A>nother, <N>ew, or <Q>uit                       "},
  });
  // Sample positions are chosen at the edges where one colour meets the next, such as columns 63
  // and 65 of row 18, where the highlighted words begin. Colour 27 is 11 with the blink value 16
  // added and belongs to the star in row 9.
  const std::pair<std::pair<int, int>, std::uint8_t> colours[] = {
      {{2, 28}, attr(14, 0)}, {{2, 46}, attr(14, 0)}, {{2, 64}, attr(14, 0)},
      {{3, 22}, attr(11, 0)}, {{4, 39}, attr(11, 0)}, {{4, 73}, attr(11, 0)},
      {{7, 72}, attr(11, 0)}, {{8, 58}, attr(11, 0)}, {{9, 75}, attr(27, 0)},
      {{10, 75}, attr(11, 0)}, {{11, 16}, attr(14, 0)}, {{11, 64}, attr(14, 0)},
      {{11, 68}, attr(15, 0)}, {{11, 73}, attr(15, 0)}, {{12, 16}, attr(14, 0)},
      {{12, 19}, attr(11, 0)}, {{13, 19}, attr(11, 0)}, {{14, 19}, attr(15, 0)},
      {{14, 60}, attr(15, 0)}, {{14, 64}, attr(14, 0)}, {{15, 40}, attr(14, 0)},
      {{18, 3}, attr(11, 0)},  {{18, 63}, attr(11, 0)}, {{18, 65}, attr(15, 0)},
      {{19, 32}, attr(15, 0)}, {{19, 35}, attr(11, 0)}, {{21, 78}, attr(11, 0)},
      {{23, 23}, attr(11, 0)}, {{23, 31}, attr(11, 0)}, {{23, 32}, attr(15, 0)},
      {{23, 43}, attr(15, 0)}, {{23, 53}, attr(15, 0)}, {{23, 54}, attr(11, 0)},
  };
  // The position is added to the failure message because the table entries would otherwise be
  // indistinguishable.
  for (const auto& [at, want] : colours) {
    EXPECT_EQ(h.attr(at.first, at.second), want) << at.first << "," << at.second;
  }
  EXPECT_EQ(h.screen().border(), 12);

  // The choice both notes the sample just analysed and prepares the next one. Payment, term and
  // interest are blanked in the last two columns, while principal and rate stay because a new
  // payment does not change them. The table takes the place of the note in rows 16-22.
  h.type("a");
  expectRows(h, {
      {2, "                           Present           Proposed          Difference       "},
      {3, "                     ─────────────────┬──────────────────┬─────────────────     "},
      {4, "    Payments equal:       2,212.27    │                  │                      "},
      {5, "         Principal:     250,000.00    │    250,000.00    │          (-0-)       "},
      {6, "  Percent Interest:         6.750%    │        6.750%    │          (-0-)       "},
      {7, "  Term (in months):            180    │                  │                      "},
      {8, "                     ─────────────────┼──────────────────┼─────────────────     "},
      {9, "    Total Interest:     148,209.26    │                  │                      "},
      {10, "                     ─────────────────┴──────────────────┴─────────────────     "},
      {11, "              ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                "},
      {12, "              ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                "},
      {13, "       Suggestions:    1/12 of 13 Pmts     1/12 of 14 Pmts     1/12 of 15 Pmts  "},
      {14, "                            2,396             2,580               2,764         "},
      {15, "              ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                "},
      {16, "   ┌─────────────────────────────────────────────────────────────────────────┐  "},
      {17, "   │                   Sample    Payment     Term          Savings    EOPAY  │  "},
      {18, "   │ Noted Results:       1     2,329.48      165        13,845.67     5.21% │  "},
      {19, "   │                                                                         │  "},
      {20, "   │                                                                         │  "},
      {21, "   │                                                                         │  "},
      {22, "   └─────────────────────────────────────────────────────────────────────────┘  "},
      {23, "                                                                                "},
  });
  EXPECT_EQ(h.attr(16, 4), attr(3, 0));
  EXPECT_EQ(h.attr(17, 24), attr(3, 0));
  EXPECT_EQ(h.attr(18, 6), attr(3, 0));
  EXPECT_EQ(h.attr(18, 26), attr(3, 0));
  EXPECT_EQ(h.attr(13, 20), attr(3, 0));
  EXPECT_EQ(h.attr(14, 28), attr(3, 0));
  EXPECT_EQ(h.attr(2, 46), attr(14, 0));
  expectCursor(4, 47);

  // The summary is now drawn over the shaded rows, so shading shows in column 15 and in the gaps
  // around the sentence. Rows 13 and 14 held the suggestions and have no shading to show. Row 19
  // is still empty, because a sample enters the table with the next choice and not with its
  // analysis.
  pay("2502");
  expectRows(h, {
      {4, "    Payments equal:       2,212.27    │      2,504.13    │         291.86       "},
      {7, "  Term (in months):            180    │           147    │           (33)       "},
      {9, "    Total Interest:     148,209.26    │    118,107.75    │    (30,101.51) *     "},
      {11, "              ░SUMMARY ════════════════════════════════════════╗   SAVE ↑       "},
      {12, "              ░║░░Pay-off is  2 years and  9 months early...░░░║                "},
      {13, "               ║  ..reducing interest charges by 20 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =    5.73%   ║                "},
      {15, "              ░╚═══════════════════════════════════════════════╝                "},
      {18, "   │ Noted Results:       1     2,329.48      165        13,845.67     5.21% │  "},
      {19, "   │                                                                         │  "},
      {23, "                      Select: <A>nother, <N>ew, or <Q>uit                       "},
  });

  h.type("A");
  pay("2680");
  // The sentence has 28 characters and is followed by 14 characters of code 255. In code page 437
  // that code looks like a blank but does not compare equal to a space, so it has to be written
  // out.
  EXPECT_EQ(h.at(12, 19, 42), "Pay-off is  4 years early...\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF");
  // Enter works as Another here. Noting the third sample also moves the suggestions on from 13-15
  // twelfths to 16-18.
  h.type("\r");
  expectRows(h, {
      {11, "              ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                "},
      {12, "              ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                "},
      {13, "       Suggestions:    1/12 of 16 Pmts     1/12 of 17 Pmts     1/12 of 18 Pmts  "},
      {14, "                            2,949             3,133               3,317         "},
      {15, "              ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░                "},
      {18, "   │ Noted Results:       1     2,329.48      165        13,845.67     5.21% │  "},
      {19, "   │                      2     2,504.13      147        30,101.51     5.73% │  "},
      {20, "   │                      3     2,688.37      132        43,344.23     6.27% │  "},
      {21, "   │                                                                         │  "},
  });
}

// Months saved around the sentence boundaries; the typed payments are the smallest whole
// cents giving each count, and their neighbours a cent lower give one month less.
struct Saved {
  // Amount, rate and term as typed, in the order the loan helper takes them.
  const char* loan[3];
  const char* typed;
  // The numbers beside these fields are row, column and, in brackets, width, matching the h.at
  // calls in the test. This payment is the one recomputed for whole months, so it usually differs
  // from the typed one.
  const char* payment;    // 4, 40 (14)
  const char* term;       // 7, 40 (14)
  // Months saved, shown in brackets: the original term less the new one, such as 180 - 179 = 1.
  const char* months;     // 7, 64 (11)
  const char* saved;      // 9, 59 (16)
  // Years and months are split from the months saved. The singular is used for one, and a part
  // that is zero is left out: 12 gives "1 year", 13 gives "1 year and  1 month".
  const char* sentence;   // 12, 19 (44)
  // The saving as a share of the original interest, in whole percent: 931.41 / 148,209.26 is 0.63
  // and shows as 1.
  const char* reduction;  // 13, 19 (43)
  // The saving divided by the extra payments over the new term and by that term in years.
  const char* yield;      // 14, 19 (43)
};

// Each case runs one analysis on a fresh loan, so no shading or earlier sentence lies under the
// text being compared.
class MonthsSaved : public MagicCheck, public ::testing::WithParamInterface<Saved> {};

TEST_P(MonthsSaved, FiguresAndSentence) {
  const Saved& s = GetParam();
  loan(s.loan[0], s.loan[1], s.loan[2]);
  pay(s.typed);
  EXPECT_EQ(h.at(4, 40, 14), s.payment);
  EXPECT_EQ(h.at(7, 40, 14), s.term);
  EXPECT_EQ(h.at(7, 64, 11), s.months);
  EXPECT_EQ(h.at(9, 59, 16), s.saved);
  EXPECT_EQ(h.at(12, 19, 44), s.sentence);
  EXPECT_EQ(h.at(13, 19, 43), s.reduction);
  EXPECT_EQ(h.at(14, 19, 43), s.yield);
}

// These are macros because an array member cannot be initialised from another array, only from a
// braced list. The commas inside do no harm, since the parentheses of Values keep them together as
// one macro argument.
#define L250 {"250000", "6.75", "180"}
#define L45 {"45000", "15.5", "60"}
// One cent is taken off the typed payment before the months are worked out. So 2296.04 counts as
// 2,296.03 and still needs 169 months, while 2296.05 counts as 2,296.04 and drops to 168. The
// cases sit on both sides of such steps, mostly where the wording of the sentence changes.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, MonthsSaved,
    ::testing::Values(
        Saved{L250, "2212.29", "      2,219.43", "           179", "       (1) ", "       (931.41) ",
              "Pay-off is  1 month early...                ", "..reducing interest charges by  1 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    4.87% "},
        Saved{L250, "2219.44", "      2,226.67", "           178", "       (2) ", "     (1,861.63) ",
              "Pay-off is  2 months early...               ", "..reducing interest charges by  1 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    4.90% "},
        Saved{L250, "2296.04", "      2,296.03", "           169", "      (11) ", "    (10,179.89) ",
              "Pay-off is 11 months early...               ", "..reducing interest charges by  7 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.11% "},
        Saved{L250, "2296.05", "      2,304.23", "           168", "      (12) ", "    (11,098.14) ",
              "Pay-off is  1 year early...                 ", "..reducing interest charges by  7 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.13% "},
        Saved{L250, "2304.24", "      2,304.23", "           168", "      (12) ", "    (11,098.14) ",
              "Pay-off is  1 year early...                 ", "..reducing interest charges by  7 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.13% "},
        Saved{L250, "2304.25", "      2,312.54", "           167", "      (13) ", "    (12,015.19) ",
              "Pay-off is  1 year and  1 month early...    ", "..reducing interest charges by  8 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.16% "},
        Saved{L250, "2312.55", "      2,320.95", "           166", "      (14) ", "    (12,931.04) ",
              "Pay-off is  1 year and  2 months early...   ", "..reducing interest charges by  9 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.18% "},
        Saved{L250, "2401.85", "      2,401.85", "           157", "      (23) ", "    (21,119.21) ",
              "Pay-off is  1 year and 11 months early...   ", "..reducing interest charges by 14 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.42% "},
        Saved{L250, "2401.86", "      2,411.45", "           156", "      (24) ", "    (22,022.94) ",
              "Pay-off is  2 years early...                ", "..reducing interest charges by 15 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.45% "},
        Saved{L250, "2411.47", "      2,421.19", "           155", "      (25) ", "    (22,925.44) ",
              "Pay-off is  2 years and  1 month early...   ", "..reducing interest charges by 15 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.48% "},
        Saved{L250, "2526.40", "      2,537.76", "           144", "      (36) ", "    (32,772.29) ",
              "Pay-off is  3 years early...                ", "..reducing interest charges by 22 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.83% "},
        Saved{L250, "2537.77", "      2,549.29", "           143", "      (37) ", "    (33,660.09) ",
              "Pay-off is  3 years and  1 month early...   ", "..reducing interest charges by 23 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =    5.86% "},
        Saved{L45, "1082.41", "      1,094.58", "            59", "       (1) ", "       (363.19) ",
              "Pay-off is  1 month early...                ", "..reducing interest charges by  2 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =   10.27% "},
        Saved{L45, "1245.19", "      1,263.82", "            48", "      (12) ", "     (4,280.32) ",
              "Pay-off is  1 year early...                 ", "..reducing interest charges by 21 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =   12.29% "},
        Saved{L45, "1263.83", "      1,283.28", "            47", "      (13) ", "     (4,629.28) ",
              "Pay-off is  1 year and  1 month early...    ", "..reducing interest charges by 23 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =   12.52% "},
        Saved{L45, "1537.61", "      1,570.98", "            36", "      (24) ", "     (8,388.31) ",
              "Pay-off is  2 years early...                ", "..reducing interest charges by 42 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =   15.90% "},
        Saved{L45, "1571.00", "      1,606.31", "            35", "      (25) ", "     (8,722.77) ",
              "Pay-off is  2 years and  1 month early...   ", "..reducing interest charges by 44 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =   16.31% "},
        Saved{L45, "2117.75", "      2,192.60", "            24", "      (36) ", "    (12,321.11) ",
              "Pay-off is  3 years early...                ", "..reducing interest charges by 62 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =   23.12% "},
        Saved{L45, "2192.62", "      2,274.03", "            23", "      (37) ", "    (12,640.86) ",
              "Pay-off is  3 years and  1 month early...   ", "..reducing interest charges by 63 percent. ",
              "EXCESS OF PAYMENTS ANNUAL YIELD =   24.06% "},
        // The reduction is 9.4999998 and 54.4999985 in 64 bits; held in 32 bits it is 9.5 and
        // 54.5, shown 10 and 55.
        Saved{{"100000", "5.766", "360"}, "603.38", "        604.11", "           331", "      (29) ",
              "    (10,492.97) ", "Pay-off is  2 years and  5 months early...  ",
              "..reducing interest charges by 10 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.89% "},
        Saved{{"100000", "6.533", "240"}, "1137.17", "      1,143.94", "           119", "     (121) ",
              "    (43,275.25) ", "Pay-off is 10 years and  1 month early...   ",
              "..reducing interest charges by 55 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    9.25% "}));
#undef L250
#undef L45

TEST_F(MagicCheck, ACentTooLittleIsRefusedAndTheNextCentIsAnalysed) {
  loan("250000", "6.75", "180");
  // The counters run on through the session, so they are compared with their values just before
  // the payment.
  const int beeps = h.beeps();
  const auto pauses = h.pauses().size();
  pay("2212.28");  // less one cent 2,212.27, below 2,212.2737
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.pauses().size(), pauses + 1);
  // The window of columns 40-57 takes in the whole typed amount, which started at column 47.
  EXPECT_EQ(h.at(4, 40, 18), blank(18));
  // A refusal also clears both suggestion rows, yet the request in row 11 stays.
  EXPECT_EQ(h.at(13, 1, 80), blank(80));
  EXPECT_EQ(h.at(14, 1, 80), blank(80));
  EXPECT_EQ(h.at(11, 19, 46), "Select any proposed (higher) payment amount...");
  EXPECT_EQ(h.at(7, 40, 14), blank(14));
  EXPECT_EQ(h.at(2, 46, 8), "Proposed");
  expectCursor(4, 47);
  pay("2212.29");
  // The count is unchanged, so the accepted payment did not beep.
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.at(4, 40, 14), "      2,219.43");
  EXPECT_EQ(h.at(12, 19, 28), "Pay-off is  1 month early...");
  // Screen rows hold one code page 437 byte per column, so an expected text with box characters
  // must be converted before the comparison.
  EXPECT_EQ(h.row(11), cp437("               SUMMARY ════════════════════════════════════════╗   SAVE ↑       "));
}

// ---------------------------------------------------------------- wide and odd loans

TEST_F(MagicCheck, MillionAtThreePercentAndItsThirtyTwoBitCopies) {
  // Amounts of this size expose the difference between the 64-bit figures in the grid and the
  // 32-bit copies in the table.
  loan("1000000", "3", "360");
  EXPECT_EQ(h.at(14, 20, 55), "         4,566             4,918               5,269   ");
  pay("4566");
  expectRows(h, {
      {4, "    Payments equal:       4,216.04    │      4,571.72    │         355.68       "},
      {5, "         Principal:   1,000,000.00    │  1,000,000.00    │          (-0-)       "},
      {6, "  Percent Interest:         3.000%    │        3.000%    │          (-0-)       "},
      {7, "  Term (in months):            360    │           317    │           (43)       "},
      {9, "    Total Interest:     517,774.52    │    449,234.40    │    (68,540.12) *     "},
      {12, "               ║  Pay-off is  3 years and  7 months early...   ║                "},
      {13, "               ║  ..reducing interest charges by 13 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =    2.30%   ║                "},
  });
  h.type("a");
  pay("5000");
  EXPECT_EQ(h.at(9, 59, 16), "   (130,676.52) ");
  EXPECT_EQ(h.at(12, 19, 42), "Pay-off is  6 years and 11 months early...");
  h.type("a");
  pay("9000");
  // The difference columns are checked on their own here: 9,019.42 - 4,216.04 = 4,803.38, and 360
  // - 130 = 230 months.
  EXPECT_EQ(h.at(4, 60, 15), "      4,803.38 ");
  EXPECT_EQ(h.at(7, 60, 15), "         (230) ");
  h.type("a");
  // Between 65,536 and 131,072 a 32-bit value moves in steps of 1/128. The saving of about
  // 68,540.12 is therefore stored as 68,540.125, which the picture rounds up to 68,540.13.
  expectRows(h, {
      {13, "       Suggestions:    1/12 of 16 Pmts     1/12 of 17 Pmts     1/12 of 18 Pmts  "},
      {14, "                            5,620             5,972               6,323         "},
      // 68,540.12 in the grid; the 32-bit copy of the same saving shows 68,540.13.
      {18, "   │ Noted Results:       1     4,571.72      317        68,540.13     2.30% │  "},
      {19, "   │                      2     5,007.57      277       130,676.52     2.58% │  "},
      {20, "   │                      3     9,019.42      130       345,249.34     5.10% │  "},
      {21, "   │                                                                         │  "},
  });
}

TEST_F(MagicCheck, TwentyMillionOverflowsEveryPictureThatIsTooNarrow) {
  // A leading % marks a figure wider than its picture, and the figure is then printed in full. The
  // payment picture holds nine characters, so 160,924.52 with ten overflows.
  loan("20000000", "9", "360");
  expectRows(h, {
      {4, "    Payments equal:      %160,924.52                                            "},
      {5, "         Principal:   %20,000,000.00                                            "},
      {14, "                           %174,334            %187,744              %201,155   "},
  });
  // The row 9 figures still agree when overflowing: 37,932,828.42 - 17,049,145.86 = 20,883,682.56,
  // which is 55 percent of the original interest.
  pay("200000");
  expectRows(h, {
      {4, "    Payments equal:      %160,924.52  │     %200,265.65  │       %39,341.13     "},
      {5, "         Principal:   %20,000,000.00  │  %20,000,000.00  │          (-0-)       "},
      {6, "  Percent Interest:         9.000%    │        9.000%    │          (-0-)       "},
      {7, "  Term (in months):            360    │           185    │          (175)       "},
      // No "(" from 1,000,000.00 on, and the wider figure covers the blinking star.
      {9, "    Total Interest:   %37,932,828.42  │  %17,049,145.86  │  %20,883,682.56)     "},
      {12, "               ║  Pay-off is 14 years and  7 months early...   ║                "},
      {13, "               ║  ..reducing interest charges by 55 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   18.61%   ║                "},
  });
  h.type("a");
  // 32-bit copies (200,265.66; 20,883,682.00) overflow their fields and the row wraps on.
  EXPECT_EQ(h.row(18), cp437("   │ Noted Results:       1     %200,265.66      185       %20,883,682.00    18."));
  // The yield 18.61% is split across the screen edge, with its last three characters in columns
  // 1-3 of row 19. The bar in column 4 is that row's own left border, which the wrapped text just
  // misses.
  EXPECT_EQ(h.at(19, 1, 4), "61%\xB3");
  EXPECT_EQ(h.at(14, 15, 66), "             %174,334            %187,744              %201,155   ");
  // Another blanks the Difference payment over columns 60-74 only: the overflowing figure
  // reached 75, and its last digit stays.
  expectRows(h, {
      {4, "    Payments equal:      %160,924.52  │                  │                3     "},
      {5, "         Principal:   %20,000,000.00  │  %20,000,000.00  │          (-0-)       "},
      {9, "    Total Interest:   %37,932,828.42  │                  │                      "},
  });
}

TEST_F(MagicCheck, FractionalTermsSaveLessThanAMonthAndShowNoSentence) {
  loan("45000", "15.5", "60.2");
  EXPECT_EQ(h.at(7, 21, 14), "            60");
  // 60.2 months at 1,080.01 become 60 whole months at 1,082.39. The interest saved is 72.78 of
  // 20,016.40, or 0.36 percent, shown as 0.
  pay("1080.02");
  expectRows(h, {
      {4, "    Payments equal:       1,080.01    │      1,082.39    │           2.39       "},
      {7, "  Term (in months):             60    │            60    │            (0)       "},
      {9, "    Total Interest:      20,016.40    │     19,943.62    │        (72.78) *     "},
      {12, "               ║                                               ║                "},
      {13, "               ║  ..reducing interest charges by  0 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   10.16%   ║                "},
  });
  // New returns to the amount entry, which the next loan call needs.
  h.type("n");
  // The term of 60.5 is displayed as 61 because the picture rounds it, while the calculation keeps
  // the half month.
  loan("45000", "15.5", "60.5");
  pay("1076.47");
  expectRows(h, {
      {4, "    Payments equal:       1,076.46    │      1,082.39    │           5.94       "},
      {7, "  Term (in months):             61    │            60    │            (1)       "},
      {9, "    Total Interest:      20,125.65    │     19,943.62    │       (182.04) *     "},
      {12, "               ║                                               ║                "},
      {13, "               ║  ..reducing interest charges by  1 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   10.22%   ║                "},
  });
}

TEST_F(MagicCheck, NegativeRateRunsTheFormulasAsWritten) {
  loan("10000", "-0.5", "12");
  EXPECT_EQ(h.at(14, 20, 55), "           899               969               1,038   ");
  pay("850");
  expectRows(h, {
      {4, "    Payments equal:         831.08    │        906.82    │          75.74       "},
      {5, "         Principal:      10,000.00    │     10,000.00    │          (-0-)       "},
      {6, "  Percent Interest:        -0.500%    │       -0.500%    │          (-0-)       "},
      {7, "  Term (in months):             12    │            11    │            (1)       "},
      // The saving is -2.08: its "(" stands left of the minus sign rather than over it.
      {9, "    Total Interest:         -27.06    │        -24.98    │        (-2.08) *     "},
      {12, "               ║  Pay-off is  1 month early...                 ║                "},
      {13, "               ║  ..reducing interest charges by  8 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   -0.25%   ║                "},
  });
  // The table prints the saving without brackets, so the minus sign stands alone here.
  h.type("a");
  EXPECT_EQ(h.row(18), cp437("   │ Noted Results:       1       906.82       11            -2.08    -0.25% │  "));
}

// The first month's interest is 45,000 x 0.155 / 12 = 581.25, so 45,581.25 clears the loan in one
// month. 45581.26 less its cent is exactly that amount and is refused; 45581.24 counts as
// 45,581.23 and is accepted, with a new term of 1.
TEST_F(MagicCheck, APaymentThatClearsTheLoanAtOnceIsRefusedAsLower) {
  loan("45000", "15.5", "60");
  const int beeps = h.beeps();
  for (const char* typed : {"50000", "45581.26"}) {
    SCOPED_TRACE(typed);
    pay(typed);
    EXPECT_EQ(h.at(4, 44, 10), blank(10));
    EXPECT_EQ(h.at(7, 40, 14), blank(14));
    // A refused payment must not bring up the choice line.
    EXPECT_EQ(h.at(23, 1, 80), blank(80));
    EXPECT_EQ(h.at(11, 19, 46), "Select any proposed (higher) payment amount...");
    expectCursor(4, 47);
  }
  EXPECT_EQ(h.beeps(), beeps + 2);
  // The last cent that still leaves something for a second month.
  pay("45581.24");
  // For a term under a year the yield is not scaled up to twelve months: 19,362.37 / 44,498.86 is
  // shown directly as 43.51%. The difference picture is one character narrower than the payment
  // picture, so 44,498.86 overflows while 45,581.25 does not.
  expectRows(h, {
      // The typed "45581.24" reaches column 54, one past the picture.
      {4, "    Payments equal:       1,082.39    │     45,581.254   │       %44,498.86     "},
      {7, "  Term (in months):             60    │             1    │           (59)       "},
      {9, "    Total Interest:      19,943.62    │        581.25    │    (19,362.37) *     "},
      {12, "               ║  Pay-off is  4 years and 11 months early...   ║                "},
      {13, "               ║  ..reducing interest charges by 97 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   43.51%   ║                "},
  });
  // Still two beeps, both from the refused amounts.
  EXPECT_EQ(h.beeps(), beeps + 2);
}

// A negative amount passes the entry, so the refusal comes at the payment. Unlike the refusals
// above, this one does show the choice line, which gives a way out of a loan that no payment here
// has satisfied.
TEST_F(MagicCheck, NegativePrincipalIsRefusedAndLeftByTheChoice) {
  loan("-5000", "10", "12");
  const int beeps = h.beeps();
  pay("100");
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.at(4, 44, 10), blank(10));
  EXPECT_EQ(h.at(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  // The whole screen is searched, since a result that is not a number could be printed in several
  // rows. The row number goes into the failure message.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(h.row(row).find("NAN"), std::string::npos) << row;
  h.type("-");
  EXPECT_EQ(h.at(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
  EXPECT_EQ(h.escaped(), "");
}

// ---------------------------------------------------------------- the Noted Results table

TEST_F(MagicCheck, NineNotedResultsCycleTheRowsAndStepTheSuggestionSets) {
  loan("250000", "6.75", "180");
  struct Round {
    // The amounts are the nine suggestions of the three sets in order, so the user is seen
    // accepting what the screen offers.
    const char* typed;
    const char* set;  // the label row after noting this round
  };
  // The set advances after the third and the sixth noted sample. After the ninth it stays at 19-21
  // twelfths instead of moving on or starting over.
  const Round rounds[] = {
      {"2396", "13"}, {"2580", "13"}, {"2764", "16"}, {"2949", "16"}, {"3133", "16"},
      {"3317", "19"}, {"3502", "19"}, {"3686", "19"}, {"3870", "19"},
  };
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.typed);
    pay(r.typed);
    h.type("\r");
    // Columns 32 and 33 hold the first payment count of the label row, which is enough to identify
    // the set.
    EXPECT_EQ(h.at(13, 32, 2), r.set);
  }
  expectRows(h, {
      {13, "       Suggestions:    1/12 of 19 Pmts     1/12 of 20 Pmts     1/12 of 21 Pmts  "},
      {14, "                            3,502             3,686               3,870         "},
      {18, "   │ Noted Results:       9     3,889.32       80        87,063.91     9.73% │  "},
      {19, "   │                      6     3,325.41       98        72,319.09     8.12% │  "},
      {20, "   │                      7     3,517.66       91        78,102.54     8.67% │  "},
      {21, "   │                      8     3,708.23       85        83,009.84     9.22% │  "},
  });
}

TEST_F(MagicCheck, TheHundredthSampleOverflowsItsField) {
  loan("250000", "6.75", "180");
  std::string keys;
  // In each round the first Enter ends the amount and the second one chooses Another, which notes
  // the sample.
  for (int i = 0; i < 100; ++i) keys += "2396\r\r";
  h.type(keys);
  // Sample 100 belongs in row 21, since 99 mod 4 is 3. Its field holds two digits, so %100 pushes
  // the rest of the row two columns to the right, and the percent sign lands on column 78, where
  // the right border was.
  expectRows(h, {
      {18, "   │ Noted Results:      97     2,401.85      157        21,119.21     5.42% │  "},
      {19, "   │                     98     2,401.85      157        21,119.21     5.42% │  "},
      {20, "   │                     99     2,401.85      157        21,119.21     5.42% │  "},
      {21, "   │                     %100     2,401.85      157        21,119.21     5.42%  "},
  });
  EXPECT_EQ(h.escaped(), "");
}

// ---------------------------------------------------------------- the three ways on

enum class Way { kAnother, kNew, kQuit };

// The pair holds the key to press and the way it must lead.
class ChoiceKey : public MagicCheck, public ::testing::WithParamInterface<std::pair<std::string, Way>> {};

// Keys without a meaning are tried first in the same session, so the valid key is also shown to
// work after them.
TEST_P(ChoiceKey, OtherKeysAreIgnoredAndThisOneGoesItsWay) {
  loan("45000", "15.5", "60");
  pay("1263.83");
  // The choice line is kept as a reference and must stay unchanged under each ignored key.
  const std::string before = h.row(23);
  for (const std::string& other :
       {std::string("x"), std::string(" "), std::string("1"), std::string("y"), key::up(),
        key::fn(1), std::string("\t"), std::string(1, key::kBackspace)}) {
    h.type(other);
    // The test stops at the first mismatch, because a key that was acted on would leave the
    // remaining keys going to a different prompt.
    ASSERT_EQ(h.row(23), before);
  }
  // The note is still in place, so none of the ignored keys has noted the sample either.
  EXPECT_EQ(h.at(18, 3, 5), "NOTE:");
  h.type(GetParam().first);
  switch (GetParam().second) {
    case Way::kAnother:
      // The choice line goes, the sample appears as number 1 and the cursor is back at the payment
      // entry.
      EXPECT_EQ(h.at(23, 1, 80), blank(80));
      EXPECT_EQ(h.row(18), cp437("   │ Noted Results:       1     1,283.28       47         4,629.28    12.52% │  "));
      expectCursor(4, 47);
      break;
    case Way::kNew:
      // The other two headings must be gone, since they belong to a loan already entered.
      EXPECT_EQ(h.row(2), "                           Present " + blank(45));
      EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
      EXPECT_EQ(h.at(13, 30, 24), "Enter amount financed...");
      for (int row : {4, 6, 7, 9, 18, 23}) EXPECT_EQ(h.row(row), blank(80)) << row;
      expectCursor(5, 26);
      break;
    case Way::kQuit:
      // Leaving is recognised by three separate parts of the menu: an entry line, the heading and
      // the waiting choice.
      EXPECT_EQ(h.at(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
      EXPECT_EQ(h.at(10, 36, 7), "M E N U");
      EXPECT_EQ(h.at(13, 26, 28), "   Select choice: _         ");
      break;
  }
}

// Besides the letters in both cases, Enter stands for Another, + for New, and Escape and - for
// Quit.
INSTANTIATE_TEST_SUITE_P(
    Keys, ChoiceKey,
    ::testing::Values(std::pair<std::string, Way>{"a", Way::kAnother}, std::pair<std::string, Way>{"A", Way::kAnother},
                      std::pair<std::string, Way>{"\r", Way::kAnother}, std::pair<std::string, Way>{"n", Way::kNew},
                      std::pair<std::string, Way>{"N", Way::kNew}, std::pair<std::string, Way>{"+", Way::kNew},
                      std::pair<std::string, Way>{"q", Way::kQuit}, std::pair<std::string, Way>{"Q", Way::kQuit},
                      std::pair<std::string, Way>{"\x1b", Way::kQuit}, std::pair<std::string, Way>{"-", Way::kQuit}));

// Two ways of starting over are compared: New within the program, and Quit followed by entering
// again from the menu. Both restart the numbering and bring the note back, but they differ in the
// menu heading.
TEST_F(MagicCheck, NewResetsTheVisitAndEvenTheMenuHeading) {
  loan("250000", "6.75", "180");
  pay("2323");
  h.type("a");
  pay("2502");
  // The sample of 2502 has been analysed but not noted when New is chosen, and it must not turn up
  // in the next loan's table.
  h.type("+");
  loan("45000", "15.5", "60");
  EXPECT_EQ(h.at(14, 20, 55), "         1,172             1,262               1,352   ");
  pay("1245.19");
  EXPECT_EQ(h.at(18, 3, 5), "NOTE:");  // the note again after New
  h.type("\r");
  // Numbering starts again at 1, and the empty row 19 below shows that nothing of the first loan
  // remains.
  EXPECT_EQ(h.row(18), cp437("   │ Noted Results:       1     1,263.82       48         4,280.32    12.29% │  "));
  EXPECT_EQ(h.row(19), cp437("   │                                                                         │  "));
  EXPECT_EQ(h.at(13, 32, 2), "13");
  pay("1537.61");
  h.type("\x1b");
  // New cleared every flag of the program, the menu's "M E N U" heading with them.
  EXPECT_EQ(h.at(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
  EXPECT_EQ(h.at(10, 36, 7), blank(7));
  // The menu still accepts its key although the heading is absent.
  h.type("m");
  loan("45000", "15.5", "60");
  pay("1571");
  EXPECT_EQ(h.at(18, 3, 5), "NOTE:");
  h.type("a");
  // The visit after Quit also counts from 1, although a sample was noted before it.
  EXPECT_EQ(h.at(18, 23, 5), "    1");
  pay("2192.62");
  h.type("q");
  // This visit ended without New, so the heading is shown again.
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
}

}  // namespace
