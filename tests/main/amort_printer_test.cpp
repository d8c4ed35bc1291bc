// The schedule on the printer: one stream from the reset sequence to the form feed, the
// preparer and client lines, the loan line's two pictures, the rule after every December, the
// year's interest, the totals, and figures too wide for their fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "tests/main/amortization_expected.h"
#include "tests/main/amortization_fixture.h"

namespace amort_test {
namespace {

using kt::test::blanks;
using kt::test::rep;

using AmortPrinterTest = ScheduleTest;

// The default loan is 100,000 at 10 % over 360 months from January 1995. The payments minus the
// loan give 359 × 877.57 + 881.54 − 100,000 = 215,929.17, but a printed run totals its interest in
// 32 bits and ends 6 cents higher, at 215,929.23. Screen and printer must both show that drifted
// figure.
TEST_F(AmortPrinterTest, PrintedRunGoesThroughWithoutPausesAndTotalsTheThirtyTwoBitSum) {
  runSchedule(Loan{.printer = true});
  ASSERT_TRUE(waitsForAnotherSchedule());  // no key was needed after the printer answer
  // With the printer on, the interest column restarts each January, so its heading reads "to Year"
  // where a screen-only run has "to Date".
  EXPECT_TRUE(showsAt(6, 2, "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE"));
  EXPECT_EQ(h.at(4, 2, 78), blanks(78));  // no double lines on rows 4 and 20
  EXPECT_EQ(h.at(20, 2, 78), blanks(78));
  EXPECT_EQ(h.at(7, 2, 78), rep(78, 205));
  EXPECT_EQ(h.at(22, 1, 75), screenTotal("Total Interest Paid =", "215,929.23"));
  // The final payment is the last row's two figures added: 7.29 interest + 874.25 principal =
  // 881.54.
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "881.54"));
  // December shows the year's interest; the restart comes after the row.
  EXPECT_EQ(h.at(19, 1, 76),
            screenRow("360", "12", "24", "7.29", "549.29", "874.25", "100,000.00", "0.00"));

  EXPECT_EQ(printedRowCount(), 360);
  // 100,000 × 10 / 1200 gives 833.33 interest; 877.57 − 833.33 leaves 44.24 of principal and a
  // balance of 99,955.76.
  EXPECT_EQ(printedRowOf(1), printedRow("1", "1", "95", "833.33", "833.33", "44.24", "44.24", "99,955.76"));
  EXPECT_EQ(printedRowOf(360),
            printedRow("360", "12", "24", "7.29", "549.29", "874.25", "100,000.00", "0.00"));
  // After every December row a rule, and January's "to Year" starts from its own interest.
  const std::vector<std::string> lines = printedLines();
  // Three blanks and 75 dashes make 78 characters, the same length as a detail row, so length
  // alone cannot tell the two apart.
  const std::string dashes = "   " + std::string(75, '-');
  int decembers = 0;
  // The bound is written as i + 1 < size so that lines[i + 1] exists and an empty list does not
  // wrap round.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& l = lines[i];
    // Index 5 holds the last digit of the payment number. The rules and the column heading are 78
    // long too, but have "-", "=" or "." there. The cast keeps isdigit defined for bytes above
    // 127.
    if (l.size() != 78 || !std::isdigit(static_cast<unsigned char>(l[5]))) continue;  // rows only
    const bool december = l.substr(9, 2) == "12";
    // This checks both directions: a December row must be followed by the rule, and a row of
    // another month must not be.
    EXPECT_EQ(lines[i + 1] == dashes, december) << l;
    if (december) ++decembers;
    if (l.substr(9, 2) == " 1") {
      // The month's interest is 10 wide from index 15 and the year's is 13 wide from index 26.
      // Dropping the first three characters of the wider field lines the two up for a text
      // comparison.
      EXPECT_EQ(l.substr(15, 10), l.substr(26, 13).substr(3)) << l;
    }
  }
  // 360 months from a January start hold 30 Decembers, the last of them being the final row.
  EXPECT_EQ(decembers, 30);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), dashes), 31);  // with the heading's rule
  EXPECT_TRUE(printedLineIs(printedTotal("Total interest paid =", "215,929.23")));
}

// A money figure as the row pictures show it: cents, a "," after every third digit.
std::string money(double x) {
  // Rounding once to whole cents keeps binary fractions out of the digits: the 32-bit 881.54 is
  // slightly off, yet times 100 it rounds to 88154. The amount must not be negative, since the
  // cents are taken with a remainder.
  const long long cents = std::llround(x * 100);
  std::string whole = std::to_string(cents / 100);
  // Working from the right keeps the positions still to come valid: "1234567" becomes "1234,567"
  // and then "1,234,567". The signed counter lets a short figure such as "44" start at −1 and skip
  // the loop.
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
    whole.insert(static_cast<std::size_t>(at), ",");
  // The cents need their leading zero put back: a remainder of 5 must read "05".
  const long long c = cents % 100;
  return whole + "." + (c < 10 ? "0" : "") + std::to_string(c);
}

// The worked example printed, byte for byte: every row worked out here month by month from the
// rules (32-bit interest and principal, 64-bit balance and sums, the cap in the last month, the
// year's interest restarting after December), the rest of the stream as it is laid down.
TEST_F(AmortPrinterTest, PrintedStreamOfTheWorkedExample) {
  // The date is set before the run because the payment line prints it, here as 01-03-1995.
  h.setDate(1995, 1, 3);
  // KT1031.CXX supplies the preparer's name and KT1030.CXX the address; both must exist before the
  // schedule is run.
  h.writeFile("KT1031.CXX", "First Bank\r\n");
  h.writeFile("KT1030.CXX", "12 Elm St Dayton OH 45402\r\n");
  runSchedule(Loan{.printer = true});
  ASSERT_TRUE(waitsForAnotherSchedule());

  const std::string crlf = "\r\n", at4 = "   ";
  // The hex escape ends at "N", which is no hex digit, so this is two bytes followed by the line
  // end.
  std::string expected = "\x1bN" + crlf;
  expected += at4 + "Amortization Schedule prepared by:  First Bank" + crlf;
  expected += at4 + "12 Elm St Dayton OH 45402" + crlf + crlf;
  expected += at4 + "For: John Smith" + crlf + crlf;
  expected += at4 + "Repaying  100,000.00 at 10.00% interest amortized over 360 months." + crlf;
  // The payment is plain number text here, not a padded money field; the total lines further down
  // use the comma picture.
  expected += at4 + "Monthly payment = $ 877.57 " + blanks(31) + "Date: 01-03-1995" + crlf;
  expected += at4 + std::string(75, '=') + crlf + crlf;
  expected += at4 + "Pmt.                        Interest                 Principal" + crlf;
  expected += at4 + "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE" + crlf;
  expected += at4 + std::string(75, '-') + crlf;

  // The payment is taken as given, already rounded to cents, and held in 32 bits because its
  // rounding carries into the principal.
  const float payment = 877.57f;
  // Dividing by 1200 turns a yearly percentage into a monthly fraction; the division is done in 64
  // bits and then narrowed.
  const float monthlyRate = static_cast<float>(10.0 / 1200);
  int month = 0, year = 95;
  // These three stay in 64 bits while the sum of all interest below is 32-bit. Changing either
  // width changes the expected cents.
  double balance = 100000, yearInterest = 0, principalSum = 0;
  float interestSum = 0, interest = 0, principal = 0;
  for (int no = 1; no <= 360; ++no) {
    // The comma puts both assignments under the if, so the year moves only when month 13 wraps to
    // 1. The year counts on from 95 to 124 and is cut to two digits when printed, giving 24.
    if (++month == 13) month = 1, ++year;
    // The product is narrowed to 32 bits before it is rounded half up to cents, then narrowed
    // again. In the first month 833.3333 × 100 + 0.5 has the floor 83333, giving 833.33.
    interest = static_cast<float>(
        std::floor(static_cast<double>(static_cast<float>(monthlyRate * balance)) * 100 + 0.5) / 100);
    // The addition is 64-bit but the result is stored in 32. Above 131,072 neighbouring 32-bit
    // values lie 1/64 apart, so whole cents no longer fit exactly and the drift builds up.
    interestSum = static_cast<float>(static_cast<double>(interestSum) + interest);
    yearInterest += interest;
    principal = static_cast<float>(static_cast<double>(payment) - interest);
    // In month 360 the payment would leave 877.57 − 7.29 = 870.28 for principal, less than the
    // 874.25 still owed. The last month therefore takes the whole balance, and setting it to 0
    // leaves no rounding remainder.
    if (principal > balance || no == 360) {
      principal = static_cast<float>(balance);
      balance = 0;
    } else {
      balance -= principal;
    }
    // The sum is taken after the cap, so the last row reaches exactly the 100,000.00 borrowed.
    principalSum += principal;
    // The row is built after the balance has moved and before the year's interest restarts, so
    // December still carries its full year.
    expected += printedRow(std::to_string(no), std::to_string(month), std::to_string(year % 100),
                           money(interest), money(yearInterest), money(principal),
                           money(principalSum), money(balance)) + crlf;
    if (month == 12) {
      expected += at4 + std::string(75, '-') + crlf;
      yearInterest = 0;
    }
  }
  // Interest and principal are declared outside the loop because the final payment needs the
  // values left by its last pass.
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
  // The line ends on both sides make this match a complete line, not a piece of a longer one.
  EXPECT_NE(expected.find("\r\n   360   12/24       7.29        549.29     874.25    100,000.00"
                          "          0.00\r\n"),
            std::string::npos);

  const std::string printed = h.printer();
  // A wrong length does not stop the test, so the loop below can still name the first line that
  // differs.
  EXPECT_EQ(printed.size(), expected.size());
  // Line by line first, so a difference names its line.
  std::size_t from = 0, lineNo = 1;
  // The loop stops at the end of the shorter stream. If one is merely a beginning of the other,
  // the length check and the final comparison report it.
  while (from < expected.size() && from < printed.size()) {
    const std::size_t end = expected.find(crlf, from);
    // The two added bytes take the line end into the comparison, so a wrong or missing one counts
    // as a difference.
    const std::size_t len = (end == std::string::npos ? expected.size() : end + 2) - from;
    if (printed.compare(from, len, expected, from, len) != 0) {
      ADD_FAILURE() << "line " << lineNo << ": '" << printed.substr(from, len) << "'\n expected '"
                    << expected.substr(from, len) << "'";
      // After the first difference the offsets may no longer line up, and further reports would
      // mislead.
      break;
    }
    from += len;
    ++lineNo;
  }
  // Comparing inside EXPECT_TRUE keeps a failure from dumping both streams in full.
  EXPECT_TRUE(printed == expected);
}

// A short schedule, byte for byte: 1,200 at 12 % over 12 months from July 2024.
TEST_F(AmortPrinterTest, PrintedStreamOfATwelveMonthSchedule) {
  h.writeFile("KT1031.CXX", "Acme Bank\r\n");
  h.writeFile("KT1030.CXX", "1 Main St Springfield IL 62701\r\n");
  // The fields are given as text in the form they are typed, such as "jul"; the client keeps the
  // default John Smith.
  runSchedule(Loan{.principal = "1200", .rate = "12", .months = "12", .month = "jul",
                   .year = "2024", .printer = true});
  const std::string crlf = "\r\n", at4 = "   ";
  std::string expected = "\x1bN" + crlf;
  expected += at4 + "Amortization Schedule prepared by:  Acme Bank" + crlf;
  expected += at4 + "1 Main St Springfield IL 62701" + crlf + crlf;
  expected += at4 + "For: John Smith" + crlf + crlf;
  expected += at4 + "Repaying    1,200.00 at 12.00% interest amortized over  12 months." + crlf;
  expected += at4 + "Monthly payment = $ 106.62 " + blanks(31) + "Date: 12-20-2026" + crlf;
  expected += at4 + std::string(75, '=') + crlf + crlf;
  expected += at4 + "Pmt.                        Interest                 Principal" + crlf;
  expected += at4 + "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE" + crlf;
  expected += at4 + std::string(75, '-') + crlf;
  // The figures are written out, not computed. Row 1: 1 % of 1,200.00 is 12.00, and 106.62 − 12.00
  // = 94.62. Row 7 is January, so the year's interest restarts at 6.18.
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
    // The month is made a string first, since comparing two char pointers would compare addresses.
    if (std::string(r[1]) == "12") expected += at4 + std::string(75, '-') + crlf;
  }
  expected += crlf + at4 + std::string(75, '=') + crlf + crlf;
  // The last month owes 105.54 plus 1.06 interest, 2 cents less than the regular 106.62.
  expected += printedTotal("Final payment =", "106.60") + crlf;
  // The two calendar years add up to the total: 57.61 + 21.81 = 79.42.
  expected += printedTotal("Total interest paid =", "79.42") + crlf;
  expected += printedTotal("Total unpaid balance =", "0.00") + crlf;
  for (int i = 0; i < 9; ++i) expected += crlf;
  expected += "\x1bN6" + crlf + "\x0c" + crlf;
  EXPECT_EQ(h.printer(), expected);
  // The screen's payment line and total come from the same figures.
  EXPECT_EQ(h.at(22, 1, 75), screenTotal("Total Interest Paid =", "79.42"));
}

// Two months from December, three decimals in the rate, no client, no preparer: byte for byte.
TEST_F(AmortPrinterTest, TwoMonthsFromDecemberPrintedByteForByte) {
  openSchedule();
  // The leading Enter leaves the client empty; then come principal, rate, months, first month and
  // year.
  h.type("\r5000\r8.375\r2\rdec\r07\r");
  EXPECT_TRUE(showsAt(9, 17, blanks(50)));
  EXPECT_TRUE(showsAt(11, 31, "      5,000.00"));
  EXPECT_TRUE(showsAt(12, 32, "     8.375 %  "));
  EXPECT_TRUE(showsAt(13, 34, "    2 months"));
  EXPECT_TRUE(showsAt(14, 38, "December "));
  EXPECT_TRUE(showsAt(15, 37, " 2007 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =   2,526.20"));
  // Three Enters accept the payment, decline a shorter term and decline the February charge; "y"
  // picks the printer.
  h.type("\r\r\ry");
  ASSERT_TRUE(waitsForAnotherSchedule());
  const std::string at4 = "   ";
  // The first row is already a December, so a rule follows it and the second row's year interest
  // restarts at 17.51. The final payment is 2,508.70 + 17.51 = 2,526.21. Year 2007 prints as " 7",
  // padded with a blank.
  expectPrinted({
      "\x1bN",
      at4 + "Repaying    5,000.00 at  8.38% interest amortized over   2 months.",
      at4 + "Monthly payment = $ 2526.2                                Date: 12-20-2026",
      at4 + std::string(75, '='),
      "",
      at4 + "Pmt.                        Interest                 Principal",
      at4 + "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE",
      at4 + std::string(75, '-'),
      at4 + "  1   12/ 7      34.90         34.90   2,491.30      2,491.30      2,508.70",
      at4 + std::string(75, '-'),
      at4 + "  2    1/ 8      17.51         17.51   2,508.70      5,000.00          0.00",
      "",
      at4 + std::string(75, '='),
      "",
      at4 + "                                       Final payment =             2,526.21",
      at4 + "                                       Total interest paid =          52.41",
      at4 + "                                       Total unpaid balance =          0.00",
      "", "", "", "", "", "", "", "", "",
      "\x1bN6",
      "\x0c",
  });
  EXPECT_TRUE(showsAt(1, 1, blanks(80)));  // no client line
  EXPECT_TRUE(showsAt(2, 2, "Repaying        5,000.00 at  8.38% interest for   2 months "));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   2526.2                 Date: 12-20-2026 "));
  EXPECT_TRUE(showsAt(8, 1, "   1   12/ 7      34.90         34.90   2,491.30      2,491.30      2,508.70"));
  // On the screen January follows December directly; the dashed rule goes to the printer alone.
  EXPECT_TRUE(showsAt(9, 1, "   2    1/ 8      17.51         17.51   2,508.70      5,000.00          0.00"));
  EXPECT_TRUE(showsAt(10, 1, blanks(80)));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "2,526.21")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "52.41")));
}

TEST_F(AmortPrinterTest, TwentyYearsPrintedLineForLine) {
  h.setDate(2024, 7, 4);
  preparer("Harbor Trust Co", "12 Elm St Salem OR 97301");
  openSchedule();
  // The stored answers stop at the printer question, which "y" then answers.
  h.type(kLoan240 + "y");
  ASSERT_TRUE(waitsForAnotherSchedule());
  expectPrinted(std::vector<std::string>(std::begin(kPrintout240), std::end(kPrintout240)));

  // The screen ran along without waiting and shows the last page with the year's interest.
  EXPECT_TRUE(showsAt(1, 2, "Amortization Schedule prepared for:  Ada Lovelace"));
  EXPECT_TRUE(showsAt(2, 2, "Repaying      150,000.00 at  7.25% interest for 240 months "));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1185.56                 Date: 07-04-2024 "));
  EXPECT_TRUE(showsAt(6, 2, "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE"));
  EXPECT_TRUE(showsAt(4, 1, blanks(80)));
  EXPECT_TRUE(showsAt(20, 1, blanks(80)));
  EXPECT_TRUE(showsAt(7, 2, rep(78, 205)));
  // The last page starts at payment 19 × 12 + 1 = 229.
  EXPECT_TRUE(showsAt(8, 1, " 229    3/15      82.68        267.88   1,102.88    137,417.45     12,582.55"));
  EXPECT_TRUE(showsAt(17, 1, " 238   12/15      21.24        707.30   1,164.32    147,648.07      2,351.93"));
  EXPECT_TRUE(showsAt(18, 1, " 239    1/16      14.21         14.21   1,171.35    148,819.42      1,180.58"));
  EXPECT_TRUE(showsAt(19, 1, " 240    2/16       7.13         21.34   1,180.58    150,000.00          0.00"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,187.71")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "134,536.61")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =                 0.00"));
  EXPECT_EQ(h.beeps(), 0);
  EXPECT_EQ(h.escaped(), "");
}

// Two printed schedules one after the other: the printer gets both streams whole, in order.
TEST_F(AmortPrinterTest, SecondPrintedScheduleFollowsTheFirst) {
  openSchedule();
  h.type("\r5000\r8.375\r2\rdec\r07\r\r\r\ry");
  ASSERT_TRUE(waitsForAnotherSchedule());
  const std::string first = h.printer();
  const std::string end = "\x1bN6\r\n\x0c\r\n";
  ASSERT_EQ(first.substr(first.size() - end.size()), end);
  h.type("y");
  h.type("n\r5000\r8.375\r2\rdec\r07\r\r\ry");  // mode P: no February question
  ASSERT_TRUE(waitsForAnotherSchedule());
  // The printer text builds up over both runs, so equality shows that nothing was lost or added
  // between them.
  EXPECT_EQ(h.printer(), first + first);
}

TEST_F(AmortPrinterTest, PrintoutWithoutPreparerOrClientLeavesTheirLinesOut) {
  runSchedule(Loan{.client = "", .months = "12", .printer = true});
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\x1bN");
  EXPECT_EQ(lines[1].substr(0, 12), "   Repaying ");
  EXPECT_EQ(h.at(1, 1, 80), blanks(80));
}

// Each pair holds the principal as typed and the complete loan line expected for it.
class LoanLine : public ScheduleTest,
                 public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// With a client but no preparer the loan line is the fourth: reset, "For:", an empty line, then
// this one.
TEST_P(LoanLine, PrintedWithTheNarrowOrTheWidePicture) {
  runSchedule(Loan{.principal = GetParam().first, .printer = true});
  EXPECT_EQ(printedLines()[3], GetParam().second);
}

// The wide picture starts at exactly 1,000,000; one cent less still uses the narrow one. The wide
// form also puts an extra blank before the months.
INSTANTIATE_TEST_SUITE_P(
    Amounts, LoanLine,
    ::testing::Values(
        std::pair{"2500000", "   Repaying   2,500,000.00 at 10.00% interest amortized over  360 months."},
        std::pair{"1000000", "   Repaying   1,000,000.00 at 10.00% interest amortized over  360 months."},
        std::pair{"999999.99", "   Repaying  999,999.99 at 10.00% interest amortized over 360 months."}));

// Two billion: the 32-bit payment as a number text in exponential form, figures past their
// fields marked with "%", and the 32-bit final payment in the exponential picture form.
TEST_F(AmortPrinterTest, TwoBillionPrintedWithOverflowingFigures) {
  openSchedule();
  h.type("Big\r2000000000\r10\r360\rjan\r95\r\r\r\ry");
  ASSERT_TRUE(waitsForAnotherSchedule());
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[3], "   Repaying  %2,000,000,000.00 at 10.00% interest amortized over  360 months.");
  EXPECT_EQ(lines[4], "   Monthly payment = $ 1.755143E+07                                Date: 12-20-2026");
  // The 32-bit monthly rate times two billion is about 16,666,667.54, and 32-bit values of this
  // size are whole numbers, hence 16,666,668.00.
  EXPECT_EQ(lines[10], "     1    1/95 %16,666,668.00 16,666,668.00 884,764.00    884,764.00 %1,999,115,236.00");
  EXPECT_EQ(lines[11], "     2    2/95 %16,659,295.00 33,325,963.00 892,137.00  1,776,901.00 %1,998,223,099.00");
  const std::size_t n = lines.size();
  // Counting from the end avoids fixing the number of rules in between. The balance of 17,406,751
  // is odd, and above 16,777,216 a 32-bit value must be even, so the principal becomes 17,406,752
  // and its sum passes the loan by 1.
  EXPECT_EQ(lines[n - 19], "   360   12/24 145,056.27 10,978,309.11 %17,406,752.00 %2,000,000,001.00          0.00");
  // 17,406,752 + 145,056.27 is about 17,551,808, shown as 1755.18E+04.
  EXPECT_EQ(lines[n - 14], "   " + blanks(39) + "Final payment =             % 1755.18E+04");
  EXPECT_EQ(lines[n - 13], "   " + blanks(39) + "Total interest paid =  %4,318,517,248.00");
  // The screen's rows are wider than 80 columns and scroll the headings away; the totals are
  // put in place.
  EXPECT_TRUE(showsAt(21, 1, blanks(38) + "Final Payment =              % 1755.18E+04"));
  EXPECT_TRUE(showsAt(22, 1, blanks(38) + "Total Interest Paid =   %4,318,517,248.00"));
}

}  // namespace
}  // namespace amort_test
