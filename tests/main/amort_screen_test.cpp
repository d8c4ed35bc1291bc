// The schedule on the screen: the headers, the detail rows and their colours, twelve rows a
// page with the pause between pages, the totals, and the February note on row 25.
#include <gtest/gtest.h>

#include <string>

#include "tests/main/amortization_expected.h"
#include "tests/main/amortization_fixture.h"

namespace amort_test {
namespace {

using kt::test::attr;
using kt::test::blanks;
using kt::test::rep;

using AmortScreenTest = ScheduleTest;

// The default loan with no printer output. Interest is summed over the whole loan here, so both
// running columns are headed "to Date".
TEST_F(AmortScreenTest, ScreenHeadersOfAScreenOnlySchedule) {
  runSchedule(Loan{});
  EXPECT_EQ(h.at(1, 2, 47), "Amortization Schedule prepared for:  John Smith");
  EXPECT_EQ(h.at(2, 2, 58), "Repaying      100,000.00 at 10.00% interest for 360 months");
  // Nothing may follow the months on this line when the calculated payment is accepted.
  EXPECT_EQ(h.at(2, 60, 10), blanks(10));
  EXPECT_EQ(h.at(3, 2, 59), "Monthly payment =   877.57                 Date: 12-20-2026");
  EXPECT_EQ(h.attr(2, 2), attr(14, 0));
  EXPECT_EQ(h.at(5, 2, 62), "Pmt.                        Interest                 Principal");
  EXPECT_TRUE(showsAt(6, 2, "No.   Mo/Yr   INTEREST      to Date    PRINCIPAL      to Date       BALANCE"));
  EXPECT_EQ(h.attr(6, 2), attr(11, 0));
  // The three double rules leave columns 1 and 80 blank; a printed run keeps only the one on row
  // 7.
  for (int row : {4, 7, 20}) {
    EXPECT_EQ(h.at(row, 1, 80), " " + rep(78, 205) + " ") << row;
    EXPECT_EQ(h.attr(row, 2), attr(14, 0));
  }
}

TEST_F(AmortScreenTest, WorkedExampleOnTheScreenPausesTwentyNineTimes) {
  runSchedule(Loan{});
  EXPECT_EQ(h.at(8, 1, 76), screenRow("1", "1", "95", "833.33", "833.33", "44.24", "44.24", "99,955.76"));
  // The second month pays 99,955.76 × 10 / 1200 = 832.96, and 833.33 + 832.96 = 1,666.29 to date.
  EXPECT_EQ(h.at(9, 1, 76), screenRow("2", "2", "95", "832.96", "1,666.29", "44.61", "88.85", "99,911.15"));
  EXPECT_EQ(h.attr(8, 2), attr(11, 0));
  int pauses = 0;
  while (pausing()) {
    EXPECT_EQ(h.attr(21, 23), attr(14, 0));
    ++pauses;
    h.type("x");  // any key but Esc
    // The key after the last pause brings the totals instead of another pause, so the final page
    // skips this check. After the first pause row 8 must show payment 1 × 12 + 1 = 13.
    if (pausing()) {  // the next page starts at row 8 with the next payment
      EXPECT_EQ(h.at(8, 1, 4), " " + right(std::to_string(pauses * 12 + 1), 3));
    }
  }
  // 360 rows fill 30 pages, and the last one goes straight to the totals.
  EXPECT_EQ(pauses, 29);
  EXPECT_EQ(h.at(19, 1, 76),
            screenRow("360", "12", "24", "7.29", "215,929.17", "874.25", "100,000.00", "0.00"));
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "881.54"));
  // This agrees with the last row's interest to date and is 6 cents below the printed run's 32-bit
  // total.
  EXPECT_EQ(h.at(22, 1, 75), screenTotal("Total Interest Paid =", "215,929.17"));
  // The first 38 columns are cut off because the question about another schedule shares row 23.
  EXPECT_EQ(h.at(23, 39, 37), screenTotal("Unpaid Balance =", "0.00").substr(38));
  EXPECT_EQ(h.attr(21, 39), attr(14, 0));
  EXPECT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(h.attr(23, 5), attr(15, 0));
  EXPECT_EQ(h.printer(), "");
}

TEST_F(AmortScreenTest, TwentyYearsOnTheScreenPageByPage) {
  h.setDate(2024, 7, 4);
  preparer("Harbor Trust Co", "");
  openSchedule();
  h.type(kLoan240);
  // The entry screen as the questions left it.
  EXPECT_TRUE(showsAt(7, 17, "Amortization by: Harbor Trust Co"));
  EXPECT_TRUE(showsAt(9, 17, "Schedule for:   Ada Lovelace"));
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal    150,000.00"));
  EXPECT_TRUE(showsAt(12, 17, "Interest rate?      7.250 %  "));
  EXPECT_TRUE(showsAt(13, 17, "How many months?   240 months"));
  EXPECT_TRUE(showsAt(14, 17, "First payment month? March    "));
  EXPECT_TRUE(showsAt(15, 17, "First payment year?  1996 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =   1,185.56"));
  EXPECT_EQ(h.attr(16, 17), attr(14, 0));
  EXPECT_EQ(h.attr(16, 42), attr(11, 0));  // the accepted figure turned cyan in place
  EXPECT_TRUE(showsAt(17, 17, "Is that O.K.? (Y/N)  Y"));
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) N"));
  EXPECT_TRUE(showsAt(20, 17, "Charge for Feb 29th? (Y/N)  N"));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  // Enter at the printer question means no, so the schedule goes to the screen.
  h.type("\r");

  EXPECT_TRUE(showsAt(2, 2, "Repaying      150,000.00 at  7.25% interest for 240 months "));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1185.56                 Date: 07-04-2024 "));
  EXPECT_TRUE(showsAt(6, 2, "No.   Mo/Yr   INTEREST      to Date    PRINCIPAL      to Date       BALANCE"));
  for (int row : {4, 7, 20}) EXPECT_TRUE(showsAt(row, 1, " " + rep(78, 205) + " "));
  int page = 0;
  // The page without a pause ends the loop, after its twelve rows have been checked.
  for (;;) {  // 240 rows: twenty full pages
    for (int i = 0; i < 12; ++i) {
      // Payment numbers run on across pages: page 2, counted from 0, starts at table entry 24.
      EXPECT_TRUE(showsAt(8 + i, 1, std::string(kScreenRows240[page * 12 + i]) + "    "))
          << "row " << page * 12 + i + 1;
      EXPECT_EQ(h.attr(8 + i, 2), attr(11, 0));
    }
    if (!pausing()) break;
    EXPECT_EQ(h.attr(21, 23), attr(14, 0));
    EXPECT_FALSE(waitsForAnotherSchedule());
    ++page;
    h.type(page % 2 ? "\r" : "n");  // Enter, a letter: any key goes on
    // This stops the test before a surplus pause could send the index past the 240 table rows.
    ASSERT_LT(page, 20);
  }
  EXPECT_EQ(page, 19);
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,187.71")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "134,536.56")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =                 0.00"));
  EXPECT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(h.printer(), "");
}

TEST_F(AmortScreenTest, OneMonthPaysItAllAtOnce) {
  openSchedule();
  // Client, principal, rate, months, first month and year in turn; year "5" is taken as 2005.
  h.type("Bo\r1000\r12\r1\r1\r5\r");
  EXPECT_TRUE(showsAt(14, 38, "January  "));
  EXPECT_TRUE(showsAt(15, 37, " 2005 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =   1,010.00"));
  h.type("y\r\r\r");
  // The payment line shows the number as plain text, so 1,010.00 appears as "1010".
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1010                 Date: 12-20-2026 "));
  EXPECT_TRUE(showsAt(8, 1, "   1    1/ 5      10.00         10.00   1,000.00      1,000.00          0.00"));
  EXPECT_FALSE(pausing());
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,010.00")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "10.00")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =                 0.00"));
  EXPECT_TRUE(waitsForAnotherSchedule());
}

// 2/95 falls in a common year and keeps the normal colour. Payment 14 is 2/96, the second row of
// page two, and it alone among its neighbours turns yellow.
TEST_F(AmortScreenTest, LeapFebruaryRowsInYellow) {
  runSchedule(Loan{.feb29 = true});
  EXPECT_EQ(h.attr(9, 2), attr(11, 0));  // 2/95
  h.type(" ");
  EXPECT_EQ(h.at(9, 1, 12), "  14    2/96");
  EXPECT_EQ(h.attr(9, 2), attr(14, 0));
  EXPECT_EQ(h.attr(8, 2), attr(11, 0));
  EXPECT_EQ(h.attr(10, 2), attr(11, 0));
}

// ---- the page pause ----

// A screen schedule pauses after every twelfth row except the last one and except a row that
// pays the loan off.
struct PauseCase {
  // Becomes the suffix of the generated test's name, so it has to be unique and free of blanks.
  const char* name;
  Loan loan;
  // Pauses expected before the totals; a full last page adds none.
  int pauses;
  const char* lastRow;  // the number and month of the last row, shown before the totals
};

class PagePauses : public ScheduleTest, public ::testing::WithParamInterface<PauseCase> {};

// Pages through with a plain key, then looks for the last row among all twelve screen rows, since
// a short page ends higher up: 30 months end on row 13.
TEST_P(PagePauses, CountedUntilTheTotals) {
  runSchedule(GetParam().loan);
  EXPECT_EQ(pageThrough("x"), GetParam().pauses);
  EXPECT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(h.at(21, 39, 15), "Final Payment =");
  bool shown = false;
  for (int row = 8; row <= 19; ++row) shown = shown || h.at(row, 1, 12) == GetParam().lastRow;
  EXPECT_TRUE(shown) << GetParam().lastRow;
}

// Full pages less one: 360 / 12 − 1 = 29, 216 / 12 − 1 = 17 and 60 / 12 − 1 = 4. Thirty months
// pause after rows 12 and 24 and end on a short page.
INSTANTIATE_TEST_SUITE_P(
    Runs, PagePauses,
    ::testing::Values(PauseCase{"Full", Loan{}, 29, " 360   12/24"},
                      PauseCase{"PaidOffOnATwelfthRow", Loan{.payment = "1000"}, 17, " 216   12/12"},
                      PauseCase{"TermEndsOnATwelfthRow", Loan{.term = "60"}, 4, "  60   12/99"},
                      PauseCase{"ShortLastPage", Loan{.months = "30"}, 2, "  30    6/97"}),
    [](const auto& info) { return std::string(info.param.name); });

// Esc leaves the schedule without showing the remaining pages, yet the program itself keeps
// running.
TEST_F(AmortScreenTest, EscAtAPagePauseReturnsToTheMenuAtOnce) {
  runSchedule(Loan{});
  ASSERT_EQ(h.at(21, 23, 37), kAnyKey);
  h.type("\x1b");
  EXPECT_EQ(h.at(13, 29, 14), "Select choice:");
  EXPECT_FALSE(h.ended());
}

// ---- the February note on row 25 ----

TEST_F(AmortScreenTest, RowTwentyFiveIsLeftAloneWithoutTheCharge) {
  h.start();
  h.type("i");
  h.type(" ");  // the information screen leaves its line on row 25
  // "A" opens the schedule and "n" keeps the preparer's name; the remaining keys answer the loan
  // questions.
  h.type("An" + keys(Loan{}));
  EXPECT_TRUE(showsAt(25, 28, "Press any key to continue..."));
}

// The note outlives its own schedule and the "y" for another one. It goes once the next schedule
// has run without the charge, a question that second run does not ask.
TEST_F(AmortScreenTest, FebruaryNoteIsTakenAwayByALaterScheduleWithoutTheCharge) {
  runSchedule(Loan{.months = "12", .feb29 = true});
  EXPECT_TRUE(showsAt(25, 14, "           (Calculating for February 29ths)"));
  h.type("y");
  EXPECT_TRUE(showsAt(25, 14, "           (Calculating for February 29ths)"));
  h.type("n" + keys(Loan{.months = "12", .februaryAsked = false}));
  EXPECT_TRUE(showsAt(25, 1, blanks(80)));
}

}  // namespace
}  // namespace amort_test
