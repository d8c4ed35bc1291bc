// The schedule's run: the month-by-month figures, the screen pages and pauses, the totals and
// the printed stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "tests/main/amortization_fixture.h"

namespace amort_test {
namespace {

using RunTest = ScheduleTest;

// The loan has 360 rows at twelve to a page, which makes 30 pages. The last page runs into the
// totals without a pause, so 29 pauses remain.
TEST_F(RunTest, WorkedExampleOnTheScreenPausesTwentyNineTimes) {
  runSchedule(Loan{});
  // The first month's interest is 100,000 * 10 / 1200 = 833.33, and the payment of 877.57 leaves
  // 44.24 for principal. The second row then works from 99,955.76, so its interest drops to 832.96
  // and its principal rises to 44.61.
  EXPECT_EQ(h.at(8, 1, 76), screenRow("1", "1", "95", "833.33", "833.33", "44.24", "44.24", "99,955.76"));
  EXPECT_EQ(h.at(9, 1, 76), screenRow("2", "2", "95", "832.96", "1,666.29", "44.61", "88.85", "99,911.15"));
  EXPECT_EQ(h.attr(8, 2), attr(11, 0));
  int pauses = 0;
  while (pausing()) {
    EXPECT_EQ(h.attr(21, 23), attr(14, 0));
    ++pauses;
    h.type("x");  // any key but Esc
    // After the 29th key no prompt follows, so the row check is skipped for the last page. After
    // the first key the top row must be payment 1 * 12 + 1 = 13.
    if (pausing()) {  // the next page starts at row 8 with the next payment
      EXPECT_EQ(h.at(8, 1, 4), " " + right(std::to_string(pauses * 12 + 1), 3));
    }
  }
  EXPECT_EQ(pauses, 29);
  // Payments 349 to 360 fill rows 8 to 19, so the last one sits on row 19. Its principal is the
  // whole remaining balance, 874.25, and with 7.29 interest that gives the final payment of
  // 881.54.
  EXPECT_EQ(h.at(19, 1, 76),
            screenRow("360", "12", "24", "7.29", "215,929.17", "874.25", "100,000.00", "0.00"));
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "881.54"));
  EXPECT_EQ(h.at(22, 1, 75), screenTotal("Total Interest Paid =", "215,929.17"));
  // Row 23 also holds the "Another Schedule?" question from column 5 on, so the 38 leading blanks
  // of the totals picture are cut off and only columns 39 to 75 are compared.
  EXPECT_EQ(h.at(23, 39, 37), screenTotal("Unpaid Balance =", "0.00").substr(38));
  EXPECT_EQ(h.attr(21, 39), attr(14, 0));
  EXPECT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(h.attr(23, 5), attr(15, 0));
  EXPECT_EQ(h.printer(), "");
}

TEST_F(RunTest, ScreenHeadersOfAScreenOnlySchedule) {
  runSchedule(Loan{});
  EXPECT_EQ(h.at(1, 2, 47), "Amortization Schedule prepared for:  John Smith");
  EXPECT_EQ(h.at(2, 2, 58), "Repaying      100,000.00 at 10.00% interest for 360 months");
  // A schedule with a typed payment continues the loan line here with "(or less)."; with the
  // calculated payment these columns must stay blank.
  EXPECT_EQ(h.at(2, 60, 10), std::string(10, ' '));
  EXPECT_EQ(h.at(3, 2, 59), "Monthly payment =   877.57                 Date: 12-20-2026");
  EXPECT_EQ(h.attr(2, 2), attr(14, 0));
  EXPECT_EQ(h.at(5, 2, 62), "Pmt.                        Interest                 Principal");
  EXPECT_TRUE(showsAt(6, 2, "No.   Mo/Yr   INTEREST      to Date    PRINCIPAL      to Date       BALANCE"));
  EXPECT_EQ(h.attr(6, 2), attr(11, 0));
  for (int row : {4, 7, 20}) {
    EXPECT_EQ(h.at(row, 1, 80), " " + rep(78, 205) + " ") << row;
    EXPECT_EQ(h.attr(row, 2), attr(14, 0));
  }
}

TEST_F(RunTest, PrintedRunGoesThroughWithoutPausesAndTotalsTheThirtyTwoBitSum) {
  runSchedule(Loan{.printer = true});
  ASSERT_TRUE(waitsForAnotherSchedule());  // no key was needed after the printer answer
  EXPECT_TRUE(showsAt(6, 2, "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE"));
  EXPECT_EQ(h.at(4, 2, 78), std::string(78, ' '));  // no double lines on rows 4 and 20
  EXPECT_EQ(h.at(20, 2, 78), std::string(78, ' '));
  EXPECT_EQ(h.at(7, 2, 78), rep(78, 205));
  // The printed run's rows restart their interest every year, so the total comes from a separate
  // 32-bit sum. Near 215,929 a float moves in steps of 1/64, and the rounding of 360 additions
  // ends six cents above the 215,929.17 of the screen-only run.
  EXPECT_EQ(h.at(22, 1, 75), screenTotal("Total Interest Paid =", "215,929.23"));
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "881.54"));
  // December shows the year's interest; the restart comes after the row.
  EXPECT_EQ(h.at(19, 1, 76),
            screenRow("360", "12", "24", "7.29", "549.29", "874.25", "100,000.00", "0.00"));

  EXPECT_EQ(printedRowCount(), 360);
  EXPECT_EQ(printedRowOf(1), printedRow("1", "1", "95", "833.33", "833.33", "44.24", "44.24", "99,955.76"));
  EXPECT_EQ(printedRowOf(360),
            printedRow("360", "12", "24", "7.29", "549.29", "874.25", "100,000.00", "0.00"));
  // After every December row a rule, and January's "to Year" starts from its own interest.
  const std::vector<std::string> lines = printedLines();
  // The rule is 78 characters long, the same as a detail row, so length alone can't tell the two
  // apart in the loop below.
  const std::string dashes = "   " + std::string(75, '-');
  int decembers = 0;
  // The loop stops one line early because each row is judged together with the line after it.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& l = lines[i];
    // Index 5 is the last digit of the three-wide payment number. It is a digit in every detail
    // row and a dash in a rule. The cast keeps isdigit within its allowed range when char is
    // signed.
    if (l.size() != 78 || !std::isdigit(static_cast<unsigned char>(l[5]))) continue;  // rows only
    // Three blanks, three digits and three blanks come before the month, so it starts at index 9.
    const bool december = l.substr(9, 2) == "12";
    EXPECT_EQ(lines[i + 1] == dashes, december) << l;
    if (december) ++decembers;
    if (l.substr(9, 2) == " 1") {
      // Interest is ten wide at index 15 and the yearly sum thirteen wide at index 26. Dropping
      // three characters from the sum lines the two up, and in January they must be equal.
      EXPECT_EQ(l.substr(15, 10), l.substr(26, 13).substr(3)) << l;
    }
  }
  EXPECT_EQ(decembers, 30);
  // There is one rule for each of the 30 Decembers, payment 360 included, and one under the column
  // headings.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), dashes), 31);  // with the heading's rule
  EXPECT_NE(std::find(lines.begin(), lines.end(), printedTotal("Total interest paid =", "215,929.23")),
            lines.end());
}

TEST_F(RunTest, LeapFebruariesTakeTheFactorAndStandOut) {
  runSchedule(Loan{.feb29 = true, .printer = true});
  // The larger February interest leaves less of those payments for principal, so 2,231.32 is still
  // owed in the last month instead of 874.25. Adding its interest of 18.59 gives the final payment
  // of 2,249.91.
  EXPECT_EQ(printedRowOf(360).substr(40, 10), "  2,231.32");
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "2,249.91"));
  EXPECT_TRUE(showsAt(25, 14, "           (Calculating for February 29ths)"));
  EXPECT_EQ(h.attr(25, 25), attr(11, 0));
}

TEST_F(RunTest, LeapFebruaryRowsInYellow) {
  runSchedule(Loan{.feb29 = true});
  EXPECT_EQ(h.attr(9, 2), attr(11, 0));  // 2/95
  // The second page starts with payment 13, January 1996, so the leap February is on row 9, the
  // same row that held 2/95 in the ordinary colour. The rows above and below it must not change
  // colour.
  h.type(" ");
  EXPECT_EQ(h.at(9, 1, 12), "  14    2/96");
  EXPECT_EQ(h.attr(9, 2), attr(14, 0));
  EXPECT_EQ(h.attr(8, 2), attr(11, 0));
  EXPECT_EQ(h.attr(10, 2), attr(11, 0));
}

TEST_F(RunTest, TypedPaymentPaysOffEarlyByTheCap) {
  runSchedule(Loan{.payment = "1000", .printer = true});
  // With 1,000 a month, 898.62 is owed before payment 216 and its interest is 7.49. The payment
  // would leave 992.51 for principal, more than is owed, so principal is capped at 898.62 and the
  // final payment is 7.49 + 898.62 = 906.11.
  EXPECT_EQ(printedRowCount(), 216);
  EXPECT_EQ(printedRowOf(216),
            printedRow("216", "12", "12", "7.49", "616.59", "898.62", "100,000.00", "0.00"));
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "906.11"));
  const std::vector<std::string> lines = printedLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), printedTotal("Final payment =", "906.11")),
            lines.end());
  // A typed payment: the loan line says "(or less)."
  EXPECT_TRUE(showsAt(2, 2, "Repaying      100,000.00 at 10.00% interest for 360 months (or less)."));
}

TEST_F(RunTest, TypedPaymentWithTermLessOvershootsAndAdjustsTheFinalPayment) {
  // The "?" makes keys() answer "Y" to the term question and then press Enter alone. The last row
  // then shows the uncapped principal, 1,000.00 - 7.49 = 992.51, while the sum and the balance
  // still end at 100,000.00 and 0.00.
  runSchedule(Loan{.payment = "1000", .term = "?", .printer = true});
  EXPECT_EQ(printedRowCount(), 216);
  EXPECT_EQ(printedRowOf(216),
            printedRow("216", "12", "12", "7.49", "616.59", "992.51", "100,000.00", "0.00"));
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "906.11"));
  const std::vector<std::string> lines = printedLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), printedTotal("Final payment =", "1,000.00")),
            lines.end());
  // Without a term given, both payment lines show the date.
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1000 " + std::string(16, ' ') + "Date: 12-20-2026"));
  EXPECT_EQ(lines[4], "   Monthly payment = $ 1000 " + std::string(31, ' ') + "Date: 12-20-2026");
}

TEST_F(RunTest, OvershootInTheSecondToLastMonthEndsTheRunThere) {
  // Forty cents above the calculated payment is enough to clear the loan one month early. Row 359
  // shows 877.97 - 7.07 = 870.90 as principal with 848.34 still owed, hence the final payment of
  // 7.07 + 848.34 = 855.41.
  runSchedule(Loan{.payment = "877.97", .term = "?", .printer = true});
  EXPECT_EQ(printedRowCount(), 359);
  EXPECT_EQ(printedRowOf(359).substr(15, 10), "      7.07");
  EXPECT_EQ(printedRowOf(359).substr(40, 10), "    870.90");
  EXPECT_EQ(printedRowOf(359).substr(65, 13), "         0.00");
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "855.41"));
  // No row may show negative interest, which a month calculated on an overpaid balance would
  // produce.
  for (int no = 1; no <= 359; ++no)
    EXPECT_EQ(printedRowOf(no).substr(15, 10).find('-'), std::string::npos) << no;
}

TEST_F(RunTest, MortgageTermStopsTheRunWithAnUnpaidBalance) {
  runSchedule(Loan{.term = "60", .printer = true});
  EXPECT_EQ(printedRowCount(), 60);
  EXPECT_EQ(printedRowOf(60).substr(6, 8), "   12/99");
  // The term ends the run before the loan is paid off, so the last payment is an ordinary one and
  // nothing is added to clear the balance.
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "877.57"));
  EXPECT_EQ(h.at(23, 39, 37), screenTotal("Unpaid Balance =", "96,574.41").substr(38));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   877.57          Term: 60  months"));
  // Headers show the months as entered; the run stopped after the term.
  EXPECT_EQ(h.at(2, 2, 58), "Repaying      100,000.00 at 10.00% interest for 360 months");
  const std::vector<std::string> lines = printedLines();
  EXPECT_EQ(lines[4], "   Monthly payment =     877.57    (This loan's term is for   60 months only)");
  EXPECT_NE(std::find(lines.begin(), lines.end(), printedTotal("Total unpaid balance =", "96,574.41")),
            lines.end());
  // A sixty-month run ends on its last row: no clearing after row 60.
  EXPECT_EQ(h.at(19, 1, 4), "  60");
}

TEST_F(RunTest, DecemberNinetyNineRollsToYearZero) {
  runSchedule(Loan{.month = "dec", .year = "1999", .feb29 = true});
  EXPECT_EQ(h.at(8, 1, 12), "   1   12/99");
  // The year is kept to two digits in the row and padded with a blank, so 2000 reads " 0".
  // February of that year must still count as a leap month, which the colour on row 10 shows.
  EXPECT_EQ(h.at(9, 1, 12), "   2    1/ 0");
  EXPECT_EQ(h.at(10, 1, 12), "   3    2/ 0");
  EXPECT_EQ(h.attr(10, 2), attr(14, 0));
  EXPECT_EQ(h.attr(9, 2), attr(11, 0));
}

TEST_F(RunTest, EscAtAPagePauseReturnsToTheMenuAtOnce) {
  runSchedule(Loan{});
  ASSERT_EQ(h.at(21, 23, 37), kAnyKey);
  h.type("\x1b");
  EXPECT_EQ(h.at(13, 29, 14), "Select choice:");
  // Esc leaves the schedule only; the program itself must keep running.
  EXPECT_FALSE(h.ended());
}

class LoanLine : public ScheduleTest,
                 public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(LoanLine, PrintedWithTheNarrowOrTheWidePicture) {
  runSchedule(Loan{.principal = GetParam().first, .printer = true});
  // With no preparer on file, the control line, the client line and a blank line come first, which
  // puts the loan line at index 3.
  EXPECT_EQ(printedLines()[3], GetParam().second);
}

// The wide picture takes over at exactly 1,000,000, and 999,999.99 is the largest amount in cents
// that still uses the narrow one. The months field widens along with the amount.
INSTANTIATE_TEST_SUITE_P(
    Amounts, LoanLine,
    ::testing::Values(
        std::pair{"2500000", "   Repaying   2,500,000.00 at 10.00% interest amortized over  360 months."},
        std::pair{"1000000", "   Repaying   1,000,000.00 at 10.00% interest amortized over  360 months."},
        std::pair{"999999.99", "   Repaying  999,999.99 at 10.00% interest amortized over 360 months."}));

// A short schedule, byte for byte: 1,200 at 12 % over 12 months from July 2024.
TEST_F(RunTest, PrintedStreamOfATwelveMonthSchedule) {
  h.writeFile("KT1031.CXX", "Acme Bank\r\n");
  h.writeFile("KT1030.CXX", "1 Main St Springfield IL 62701\r\n");
  runSchedule(Loan{.principal = "1200", .rate = "12", .months = "12", .month = "jul",
                   .year = "2024", .printer = true});
  const std::string crlf = "\r\n", at4 = "   ";
  std::string expected = "\x1bN" + crlf;
  expected += at4 + "Amortization Schedule prepared by:  Acme Bank" + crlf;
  expected += at4 + "1 Main St Springfield IL 62701" + crlf + crlf;
  expected += at4 + "For: John Smith" + crlf + crlf;
  expected += at4 + "Repaying    1,200.00 at 12.00% interest amortized over  12 months." + crlf;
  expected += at4 + "Monthly payment = $ 106.62 " + std::string(31, ' ') + "Date: 12-20-2026" + crlf;
  expected += at4 + std::string(75, '=') + crlf + crlf;
  expected += at4 + "Pmt.                        Interest                 Principal" + crlf;
  expected += at4 + "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE" + crlf;
  expected += at4 + std::string(75, '-') + crlf;
  // Each row follows from the one before: 1,200 at 1 % is 12.00 interest, 106.62 - 12.00 = 94.62
  // principal, and 1,105.38 is left. Row 7 is January, so its yearly interest starts again at
  // 6.18. The last row pays the remaining 105.54 plus 1.06, which is 106.60 instead of 106.62.
  const char* rows[12][8] = {
      {"1", "7", "24", "12.00", "12.00", "94.62", "94.62", "1,105.38"},
      {"2", "8", "24", "11.05", "23.05", "95.57", "190.19", "1,009.81"},
      {"3", "9", "24", "10.10", "33.15", "96.52", "286.71", "913.29"},
      {"4", "10", "24", "9.13", "42.28", "97.49", "384.20", "815.80"},
      {"5", "11", "24", "8.16", "50.44", "98.46", "482.66", "717.34"},
      {"6", "12", "24", "7.17", "57.61", "99.45", "582.11", "617.89"},
      {"7", "1", "25", "6.18", "6.18", "100.44", "682.55", "517.45"},
      {"8", "2", "25", "5.17", "11.35", "101.45", "784.00", "416.00"},
      {"9", "3", "25", "4.16", "15.51", "102.46", "886.46", "313.54"},
      {"10", "4", "25", "3.14", "18.65", "103.48", "989.94", "210.06"},
      {"11", "5", "25", "2.10", "20.75", "104.52", "1,094.46", "105.54"},
      {"12", "6", "25", "1.06", "21.81", "105.54", "1,200.00", "0.00"},
  };
  for (const auto& r : rows) {
    expected += printedRow(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]) + crlf;
    if (std::string(r[1]) == "12") expected += at4 + std::string(75, '-') + crlf;
  }
  expected += crlf + at4 + std::string(75, '=') + crlf + crlf;
  expected += printedTotal("Final payment =", "106.60") + crlf;
  // The two yearly sums make up the total: 57.61 up to December plus 21.81 from January on.
  expected += printedTotal("Total interest paid =", "79.42") + crlf;
  expected += printedTotal("Total unpaid balance =", "0.00") + crlf;
  for (int i = 0; i < 9; ++i) expected += crlf;
  expected += "\x1bN6" + crlf + "\x0c" + crlf;
  EXPECT_EQ(h.printer(), expected);
  // The screen's payment line and total come from the same figures.
  EXPECT_EQ(h.at(22, 1, 75), screenTotal("Total Interest Paid =", "79.42"));
}

// A money figure as the row pictures show it: cents, a "," after every third digit.
std::string money(double x) {
  // Rounding to whole cents first keeps binary fractions out of the text, since a product just
  // under a whole cent would otherwise lose that cent when cut to an integer.
  const long long cents = std::llround(x * 100);
  std::string whole = std::to_string(cents / 100);
  // Commas go in from the right so that earlier positions stay valid: "1200000" gets one at 4,
  // then at 1. Stopping at 0 keeps "100000" from starting with a comma.
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
    whole.insert(static_cast<std::size_t>(at), ",");
  const long long c = cents % 100;
  return whole + "." + (c < 10 ? "0" : "") + std::to_string(c);
}

// The worked example printed, byte for byte: every row worked out here month by month from the
// rules (32-bit interest and principal, 64-bit balance and sums, the cap in the last month, the
// year's interest restarting after December), the rest of the stream as it is laid down.
TEST_F(RunTest, PrintedStreamOfTheWorkedExample) {
  h.setDate(1995, 1, 3);
  h.writeFile("KT1031.CXX", "First Bank\r\n");
  h.writeFile("KT1030.CXX", "12 Elm St Dayton OH 45402\r\n");
  runSchedule(Loan{.printer = true});
  ASSERT_TRUE(waitsForAnotherSchedule());

  const std::string crlf = "\r\n", at4 = "   ";
  std::string expected = "\x1bN" + crlf;
  expected += at4 + "Amortization Schedule prepared by:  First Bank" + crlf;
  expected += at4 + "12 Elm St Dayton OH 45402" + crlf + crlf;
  expected += at4 + "For: John Smith" + crlf + crlf;
  expected += at4 + "Repaying  100,000.00 at 10.00% interest amortized over 360 months." + crlf;
  expected += at4 + "Monthly payment = $ 877.57 " + std::string(31, ' ') + "Date: 01-03-1995" + crlf;
  expected += at4 + std::string(75, '=') + crlf + crlf;
  expected += at4 + "Pmt.                        Interest                 Principal" + crlf;
  expected += at4 + "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE" + crlf;
  expected += at4 + std::string(75, '-') + crlf;

  const float payment = 877.57f;
  const float monthlyRate = static_cast<float>(10.0 / 1200);
  // Month starts at 0 because the loop steps it before use, so the first row is 1/95.
  int month = 0, year = 95;
  double balance = 100000, yearInterest = 0, principalSum = 0;
  float interestSum = 0, interest = 0, principal = 0;
  for (int no = 1; no <= 360; ++no) {
    if (++month == 13) month = 1, ++year;
    // The product is narrowed to 32 bits before it is rounded half up to cents. For the first
    // month 833.3333 becomes 83333.83 after scaling, floor gives 83333, and the interest is
    // 833.33. Leaving out a cast could change a cent in some row.
    interest = static_cast<float>(
        std::floor(static_cast<double>(static_cast<float>(monthlyRate * balance)) * 100 + 0.5) / 100);
    // This sum is narrowed back to 32 bits every month, and that is what yields 215,929.23. The
    // yearly sum below stays in 64 bits.
    interestSum = static_cast<float>(static_cast<double>(interestSum) + interest);
    yearInterest += interest;
    principal = static_cast<float>(static_cast<double>(payment) - interest);
    // The last month takes whatever is owed, even when the payment falls short of it: 877.57 -
    // 7.29 = 870.28 would leave 3.97 of the 874.25 unpaid.
    if (principal > balance || no == 360) {
      principal = static_cast<float>(balance);
      balance = 0;
    } else {
      balance -= principal;
    }
    principalSum += principal;
    // The row is built before the December reset below, so December shows the full year's
    // interest. The year counts on past 99, up to 124, and only its last two digits are printed.
    expected += printedRow(std::to_string(no), std::to_string(month), std::to_string(year % 100),
                           money(interest), money(yearInterest), money(principal),
                           money(principalSum), money(balance)) + crlf;
    if (month == 12) {
      expected += at4 + std::string(75, '-') + crlf;
      yearInterest = 0;
    }
  }
  const float lastPayment = static_cast<float>(static_cast<double>(interest) + principal);
  expected += crlf + at4 + std::string(75, '=') + crlf + crlf;
  expected += printedTotal("Final payment =", money(lastPayment)) + crlf;
  expected += printedTotal("Total interest paid =", money(interestSum)) + crlf;
  expected += printedTotal("Total unpaid balance =", "0.00") + crlf;
  for (int i = 0; i < 9; ++i) expected += crlf;
  expected += "\x1bN6" + crlf + "\x0c" + crlf;

  // The figures the example names, so the working above is anchored.
  EXPECT_EQ(money(lastPayment), "881.54");
  EXPECT_EQ(money(interestSum), "215,929.23");
  EXPECT_NE(expected.find("\r\n   360   12/24       7.29        549.29     874.25    100,000.00"
                          "          0.00\r\n"),
            std::string::npos);

  const std::string printed = h.printer();
  EXPECT_EQ(printed.size(), expected.size());
  // Line by line first, so a difference names its line.
  std::size_t from = 0, lineNo = 1;
  while (from < expected.size() && from < printed.size()) {
    const std::size_t end = expected.find(crlf, from);
    // The length includes the line end, so a wrong line ending also counts as a difference.
    const std::size_t len = (end == std::string::npos ? expected.size() : end + 2) - from;
    if (printed.compare(from, len, expected, from, len) != 0) {
      ADD_FAILURE() << "line " << lineNo << ": '" << printed.substr(from, len) << "'\n expected '"
                    << expected.substr(from, len) << "'";
      // One missing or extra line shifts everything after it, so only the first difference is
      // reported.
      break;
    }
    from += len;
    ++lineNo;
  }
  // A plain comparison keeps a failure from dumping both whole streams into the test log.
  EXPECT_TRUE(printed == expected);
}

// A screen schedule pauses after every twelfth row except the last one and except a row that
// pays the loan off.
struct PauseCase {
  // It becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  Loan loan;
  int pauses;
  const char* lastRow;  // the number and month of the last row, shown before the totals
};

class PagePauses : public ScheduleTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PagePauses, CountedUntilTheTotals) {
  runSchedule(GetParam().loan);
  int pauses = 0;
  // The limit is well above the largest expected count and ends the loop if the prompt never goes
  // away.
  while (pausing() && pauses < 400) {
    ++pauses;
    h.type("x");
  }
  EXPECT_EQ(pauses, GetParam().pauses);
  EXPECT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(h.at(21, 39, 15), "Final Payment =");
  bool shown = false;
  // The last row's place depends on the length of the final page: payment 30 is the sixth on its
  // page and lands on row 13, while 360, 216 and 60 land on row 19.
  for (int row = 8; row <= 19; ++row) shown = shown || h.at(row, 1, 12) == GetParam().lastRow;
  EXPECT_TRUE(shown) << GetParam().lastRow;
}

// Full pages give one pause fewer than pages: 216 rows make 18 pages and 17 pauses, 60 rows make 5
// and 4. Thirty rows pause after 12 and 24, and the six left over run straight into the totals.
INSTANTIATE_TEST_SUITE_P(
    Runs, PagePauses,
    ::testing::Values(PauseCase{"Full", Loan{}, 29, " 360   12/24"},
                      PauseCase{"PaidOffOnATwelfthRow", Loan{.payment = "1000"}, 17, " 216   12/12"},
                      PauseCase{"TermEndsOnATwelfthRow", Loan{.term = "60"}, 4, "  60   12/99"},
                      PauseCase{"ShortLastPage", Loan{.months = "30"}, 2, "  30    6/97"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, PrintoutWithoutPreparerOrClientLeavesTheirLinesOut) {
  runSchedule(Loan{.client = "", .months = "12", .printer = true});
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\x1bN");
  // The loan line directly follows the control line, so the missing names leave no blank lines
  // behind.
  EXPECT_EQ(lines[1].substr(0, 12), "   Repaying ");
  EXPECT_EQ(h.at(1, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace amort_test
