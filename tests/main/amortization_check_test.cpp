// Schedules checked from outside against figures worked out by hand: other amounts, rates, terms
// and dates than the usual example, every question answered with Enter, Esc and stray keys, the
// month and year rules, the page pauses, and the printed stream line for line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "tests/main/amortization_check_expected.h"
#include "tests/main/amortization_fixture.h"

namespace amort_test {
namespace {

using kt::test::line;

const std::string kEsc = "\x1b";

class CheckTest : public ScheduleTest {
 protected:
  // Any key at each page pause until the totals; the number of pauses.
  int pageThrough() {
    int pauses = 0;
    while (pausing() && pauses < 100) {
      ++pauses;
      h.type(" ");
    }
    return pauses;
  }
  // The printed stream against the expected lines, line by line so a difference names its
  // line and figure, then whole.
  void expectPrinted(const std::vector<std::string>& expected) {
    const std::vector<std::string> printed = printedLines();
    for (std::size_t i = 0; i < expected.size() && i < printed.size(); ++i)
      EXPECT_EQ(printed[i], expected[i]) << "printed line " << i + 1;
    EXPECT_EQ(printed.size(), expected.size());
    std::string bytes;
    for (const std::string& l : expected) bytes += l + "\r\n";
    EXPECT_TRUE(h.printer() == bytes);
  }
};

// The 150,000 loan's answers up to (not including) the printer question.
const std::string kLoan240 = "Ada Lovelace\r150000\r7.25\r240\rmar\r1996\r\r\r\r";

// ---- the long schedule, printed and on the screen ----

TEST_F(CheckTest, TwentyYearsPrintedLineForLine) {
  h.setDate(2024, 7, 4);
  preparer("Harbor Trust Co", "12 Elm St Salem OR 97301");
  openSchedule();
  h.type(kLoan240 + "y");
  ASSERT_TRUE(waitsForAnotherSchedule());
  expectPrinted(std::vector<std::string>(std::begin(kPrintout240), std::end(kPrintout240)));

  // The screen ran along without waiting and shows the last page with the year's interest.
  EXPECT_TRUE(showsAt(1, 2, "Amortization Schedule prepared for:  Ada Lovelace"));
  EXPECT_TRUE(showsAt(2, 2, "Repaying      150,000.00 at  7.25% interest for 240 months "));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1185.56                 Date: 07-04-2024 "));
  EXPECT_TRUE(showsAt(6, 2, "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE"));
  EXPECT_TRUE(showsAt(4, 1, std::string(80, ' ')));
  EXPECT_TRUE(showsAt(20, 1, std::string(80, ' ')));
  EXPECT_TRUE(showsAt(7, 2, rep(78, 205)));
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

TEST_F(CheckTest, TwentyYearsOnTheScreenPageByPage) {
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
  h.type("\r");

  EXPECT_TRUE(showsAt(2, 2, "Repaying      150,000.00 at  7.25% interest for 240 months "));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1185.56                 Date: 07-04-2024 "));
  EXPECT_TRUE(showsAt(6, 2, "No.   Mo/Yr   INTEREST      to Date    PRINCIPAL      to Date       BALANCE"));
  for (int row : {4, 7, 20}) EXPECT_TRUE(showsAt(row, 1, " " + rep(78, 205) + " "));
  int page = 0;
  for (;;) {  // 240 rows: twenty full pages
    for (int i = 0; i < 12; ++i) {
      EXPECT_TRUE(showsAt(8 + i, 1, std::string(kScreenRows240[page * 12 + i]) + "    "))
          << "row " << page * 12 + i + 1;
      EXPECT_EQ(h.attr(8 + i, 2), attr(11, 0));
    }
    if (!pausing()) break;
    EXPECT_EQ(h.attr(21, 23), attr(14, 0));
    EXPECT_FALSE(waitsForAnotherSchedule());
    ++page;
    h.type(page % 2 ? "\r" : "n");  // Enter, a letter: any key goes on
    ASSERT_LT(page, 20);
  }
  EXPECT_EQ(page, 19);
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,187.71")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "134,536.56")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =                 0.00"));
  EXPECT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(h.printer(), "");
}

// ---- short schedules ----

// Two months from December, three decimals in the rate, no client, no preparer: byte for byte.
TEST_F(CheckTest, TwoMonthsFromDecemberPrintedByteForByte) {
  openSchedule();
  h.type("\r5000\r8.375\r2\rdec\r07\r");
  EXPECT_TRUE(showsAt(9, 17, std::string(50, ' ')));
  EXPECT_TRUE(showsAt(11, 31, "      5,000.00"));
  EXPECT_TRUE(showsAt(12, 32, "     8.375 %  "));
  EXPECT_TRUE(showsAt(13, 34, "    2 months"));
  EXPECT_TRUE(showsAt(14, 38, "December "));
  EXPECT_TRUE(showsAt(15, 37, " 2007 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =   2,526.20"));
  h.type("\r\r\ry");
  ASSERT_TRUE(waitsForAnotherSchedule());
  const std::string at4 = "   ";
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
  EXPECT_TRUE(showsAt(1, 1, std::string(80, ' ')));  // no client line
  EXPECT_TRUE(showsAt(2, 2, "Repaying        5,000.00 at  8.38% interest for   2 months "));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   2526.2                 Date: 12-20-2026 "));
  EXPECT_TRUE(showsAt(8, 1, "   1   12/ 7      34.90         34.90   2,491.30      2,491.30      2,508.70"));
  EXPECT_TRUE(showsAt(9, 1, "   2    1/ 8      17.51         17.51   2,508.70      5,000.00          0.00"));
  EXPECT_TRUE(showsAt(10, 1, std::string(80, ' ')));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "2,526.21")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "52.41")));
}

TEST_F(CheckTest, OneMonthPaysItAllAtOnce) {
  openSchedule();
  h.type("Bo\r1000\r12\r1\r1\r5\r");
  EXPECT_TRUE(showsAt(14, 38, "January  "));
  EXPECT_TRUE(showsAt(15, 37, " 2005 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =   1,010.00"));
  h.type("y\r\r\r");
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1010                 Date: 12-20-2026 "));
  EXPECT_TRUE(showsAt(8, 1, "   1    1/ 5      10.00         10.00   1,000.00      1,000.00          0.00"));
  EXPECT_FALSE(pausing());
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,010.00")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "10.00")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =                 0.00"));
  EXPECT_TRUE(waitsForAnotherSchedule());
}

// Februaries of 1996 and 2000 charged, 1997 not; 1999 rolls over to year 0.
TEST_F(CheckTest, LeapFebruariesOf1996And2000) {
  openSchedule();
  h.type("Leap\r20000\r9.5\r60\rNOV\r95\r\r\ry\r");
  const std::string note = "           (Calculating for February 29ths)";
  EXPECT_TRUE(showsAt(25, 14, note));
  EXPECT_EQ(h.attr(25, 25), attr(11, 0));
  EXPECT_TRUE(showsAt(8, 1, "   1   11/95     158.33        158.33     261.71        261.71     19,738.29"));
  EXPECT_TRUE(showsAt(11, 1, "   4    2/96     157.50        626.26     262.54      1,053.90     18,946.10"));
  EXPECT_EQ(h.attr(11, 2), attr(14, 0));
  EXPECT_TRUE(showsAt(12, 1, "   5    3/96     149.99        776.25     270.05      1,323.95     18,676.05"));
  EXPECT_EQ(h.attr(12, 2), attr(11, 0));
  EXPECT_EQ(h.attr(10, 2), attr(11, 0));
  h.type(" ");
  EXPECT_TRUE(showsAt(11, 1, "  16    2/97     125.52      2,281.26     294.52      4,439.38     15,560.62"));
  EXPECT_EQ(h.attr(11, 2), attr(11, 0));
  h.type("   ");
  EXPECT_TRUE(showsAt(9, 1, "  50   12/99      34.96      5,032.79     385.08     15,969.21      4,030.79"));
  EXPECT_TRUE(showsAt(10, 1, "  51    1/ 0      31.91      5,064.70     388.13     16,357.34      3,642.66"));
  EXPECT_TRUE(showsAt(11, 1, "  52    2/ 0      29.87      5,094.57     390.17     16,747.51      3,252.49"));
  EXPECT_EQ(h.attr(11, 2), attr(14, 0));
  EXPECT_EQ(h.attr(10, 2), attr(11, 0));
  EXPECT_TRUE(showsAt(19, 1, "  60   10/ 0       3.37      5,211.76     426.03     20,000.00          0.00"));
  EXPECT_FALSE(pausing());
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "429.40")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "5,211.76")));
  EXPECT_TRUE(showsAt(25, 14, note));
}

// ---- typed payments, terms and balances ----

struct TypedCase {
  const char* name;
  const char* termKeys;  // the answer to "Term less than amortization?" and what follows
  const char* lastRow;
  const char* printedLastRow;
  const char* finalPayment;
  const char* printedFinal;
  const char* paymentLine;
};

class TypedPayment : public CheckTest, public ::testing::WithParamInterface<TypedCase> {};

// 1490 a month pays the 150,000 off in the 156th month: capped there without termLess, overshot
// and adjusted with it (the term unknown).
TEST_P(TypedPayment, PaysOffInTheHundredAndFiftySixthMonth) {
  openSchedule();
  h.type(std::string("T\r150000\r7.25\r240\r3\r96\rn1490\r"));
  // The figure is shown from column 41, over the "$".
  EXPECT_TRUE(showsAt(17, 17, "Amount of monthly pmt.?    1,490.00"));
  EXPECT_EQ(h.attr(17, 44), attr(11, 0));
  h.type(std::string(GetParam().termKeys) + "\r");
  EXPECT_TRUE(showsAt(2, 2, "Repaying      150,000.00 at  7.25% interest for 240 months (or less)."));
  EXPECT_TRUE(showsAt(3, 2, GetParam().paymentLine));
  EXPECT_EQ(pageThrough(), 12);
  EXPECT_TRUE(showsAt(8, 1, " 145    3/ 8     100.28     81,258.91   1,389.72    134,791.09     15,208.91"));
  EXPECT_TRUE(showsAt(19, 1, GetParam().lastRow));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", GetParam().finalPayment)));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "81,796.56")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =                 0.00"));
}

// Printed, the last row comes on a twelfth row before the end of the amortization, so the screen
// clears its rows after it; the printout's final payment is the row's own two figures.
TEST_P(TypedPayment, PrintedTheFinalPaymentIsTheLastRowsTwoFigures) {
  openSchedule();
  h.type(std::string("T\r150000\r7.25\r240\r3\r96\rn1490\r") + GetParam().termKeys);
  h.type("y");
  ASSERT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(printedRowCount(), 156);
  EXPECT_EQ(printedRowOf(156), GetParam().printedLastRow);
  const std::vector<std::string> lines = printedLines();
  bool found = false;
  for (const std::string& l : lines)
    found = found || l == printedTotal("Final payment =", GetParam().printedFinal);
  EXPECT_TRUE(found) << GetParam().printedFinal;
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", GetParam().finalPayment)));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "81,796.57")));
  for (int r = 8; r <= 19; ++r) EXPECT_TRUE(showsAt(r, 1, std::string(79, ' '))) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedPayment,
    ::testing::Values(
        TypedCase{"CappedWithoutTermLess", "\r\r",
                  " 156    2/ 9       5.08     81,796.56     841.48    150,000.00          0.00",
                  "   156    2/ 9       5.08         19.08     841.48    150,000.00          0.00",
                  "846.56", "846.56", "Monthly payment =   1490                 Date: 12-20-2026 "},
        TypedCase{"OvershotWithTermLess", "y\r\r",
                  " 156    2/ 9       5.08     81,796.56   1,484.92    150,000.00          0.00",
                  "   156    2/ 9       5.08         19.08   1,484.92    150,000.00          0.00",
                  "846.56", "1,490.00", "Monthly payment =   1490                 Date: 12-20-2026 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTest, SevenYearTermLeavesAnUnpaidBalance) {
  openSchedule();
  h.type("Term\r150000\r7.25\r240\rMar\r1996\r\ry");
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) y"));
  EXPECT_TRUE(showsAt(19, 46, "If unknown then <Enter>"));
  EXPECT_TRUE(showsAt(19, 17, "Mortgage Term (months)? "));
  h.type("84\r");
  EXPECT_TRUE(showsAt(19, 17, "Mortgage Term (months)?    84 months"));
  EXPECT_TRUE(showsAt(19, 53, std::string(24, ' ')));
  h.type("\r\r");
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1185.56          Term: 84  months "));
  EXPECT_EQ(pageThrough(), 6);
  EXPECT_TRUE(showsAt(19, 1, "  84    2/ 3     725.08     69,139.61     460.48     30,447.43    119,552.57"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,185.56")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "69,139.61")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =           119,552.57"));

  // Printed: the term's payment line; the heading keeps the months as entered.
  h.type("n");
  h.type("An");
  h.type("Term\r150000\r7.25\r240\rMar\r1996\r\ry84\ry");  // mode P: no February question
  ASSERT_TRUE(waitsForAnotherSchedule());
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "   Repaying  150,000.00 at  7.25% interest amortized over 240 months.");
  EXPECT_EQ(lines[4], "   Monthly payment =   1,185.56    (This loan's term is for   84 months only)");
  EXPECT_EQ(printedRowCount(), 84);
  EXPECT_EQ(printedRowOf(84),
            "    84    2/ 3     725.08      1,452.92     460.48     30,447.43    119,552.57");
  EXPECT_EQ(lines[lines.size() - 12], printedTotal("Total unpaid balance =", "119,552.57"));
  EXPECT_EQ(lines[lines.size() - 14], printedTotal("Final payment =", "1,185.56"));
  // The run ended on the term's last row, a twelfth one: nothing cleared.
  EXPECT_TRUE(showsAt(19, 1, "  84    2/ 3     725.08      1,452.92     460.48     30,447.43    119,552.57"));
}

TEST_F(CheckTest, TermLessWithoutATermLeavesTheRoundingRemainder) {
  preparer("Harbor Trust Co", "");
  openSchedule();
  h.type("R\r150000\r7.25\r240\rmar\r96\r\ry\r\ry");
  ASSERT_TRUE(waitsForAnotherSchedule());
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[1], "   Amortization Schedule prepared by:  Harbor Trust Co");
  EXPECT_EQ(lines[2], "");  // no address line
  EXPECT_EQ(lines[3], "   For: R");
  EXPECT_EQ(lines[6].substr(0, 31), "   Monthly payment = $ 1185.56 ");
  EXPECT_EQ(printedRowCount(), 240);
  EXPECT_EQ(printedRowOf(240),
            "   240    2/16       7.13         21.34   1,178.43    149,997.85          2.15");
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1185.56                 Date: 12-20-2026 "));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,185.56")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =                 2.15"));
}

// A payment below the interest: the balance grows, the last month takes all of it, and the
// final payment overflows its picture.
TEST_F(CheckTest, PaymentBelowTheInterestGrowsTheBalance) {
  openSchedule();
  h.type("Neg\r10000\r12\r3\rjun\r2010\rn50\r");
  EXPECT_TRUE(showsAt(17, 41, "      50.00"));
  h.type("\r\r\r");
  EXPECT_TRUE(showsAt(2, 2, "Repaying       10,000.00 at 12.00% interest for   3 months (or less)."));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   50                 Date: "));
  EXPECT_TRUE(showsAt(8, 1, "   1    6/10     100.00        100.00     -50.00        -50.00     10,050.00"));
  EXPECT_TRUE(showsAt(9, 1, "   2    7/10     100.50        200.50     -50.50       -100.50     10,100.50"));
  EXPECT_TRUE(showsAt(10, 1, "   3    8/10     101.00        301.50  10,100.50     10,000.00          0.00"));
  // One position past the field, two characters longer than the picture.
  EXPECT_TRUE(showsAt(21, 1, std::string(38, ' ') + "Final Payment =" + std::string(14, ' ') + "%10,201.50"));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "301.50")));
}

// Two billion: the 32-bit payment as a number text in exponential form, figures past their
// fields marked with "%", and the 32-bit final payment in the exponential picture form.
TEST_F(CheckTest, TwoBillionPrintedWithOverflowingFigures) {
  openSchedule();
  h.type("Big\r2000000000\r10\r360\rjan\r95\r\r\r\ry");
  ASSERT_TRUE(waitsForAnotherSchedule());
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[3], "   Repaying  %2,000,000,000.00 at 10.00% interest amortized over  360 months.");
  EXPECT_EQ(lines[4], "   Monthly payment = $ 1.755143E+07                                Date: 12-20-2026");
  EXPECT_EQ(lines[10], "     1    1/95 %16,666,668.00 16,666,668.00 884,764.00    884,764.00 %1,999,115,236.00");
  EXPECT_EQ(lines[11], "     2    2/95 %16,659,295.00 33,325,963.00 892,137.00  1,776,901.00 %1,998,223,099.00");
  const std::size_t n = lines.size();
  EXPECT_EQ(lines[n - 19], "   360   12/24 145,056.27 10,978,309.11 %17,406,752.00 %2,000,000,001.00          0.00");
  EXPECT_EQ(lines[n - 14], "   " + std::string(39, ' ') + "Final payment =             % 1755.18E+04");
  EXPECT_EQ(lines[n - 13], "   " + std::string(39, ' ') + "Total interest paid =  %4,318,517,248.00");
  // The screen's rows are wider than 80 columns and scroll the headings away; the totals are
  // put in place.
  EXPECT_TRUE(showsAt(21, 1, std::string(38, ' ') + "Final Payment =              % 1755.18E+04"));
  EXPECT_TRUE(showsAt(22, 1, std::string(38, ' ') + "Total Interest Paid =   %4,318,517,248.00"));
}

// Fifty billion on the entry screen: the 64-bit amount and the 32-bit payment in exponential form.
TEST_F(CheckTest, FiftyBillionOnTheEntryScreen) {
  openSchedule();
  h.type("Big\r50000000000\r10\r12\rjan\r95\r");
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal  % 50000000.00D+03 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =  % 43957.94E+05 "));
}

// A negative rate is taken: interest is negative every month and the principal more than the
// payment.
TEST_F(CheckTest, NegativeRateIsTaken) {
  openSchedule();
  h.type("Neg\r12000\r-5\r12\rjan\r95\r");
  EXPECT_TRUE(showsAt(12, 32, "    -5.000 %  "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =     973.12"));
  h.type("\r\r\r\r");
  EXPECT_TRUE(showsAt(2, 2, "Repaying       12,000.00 at -5.00% interest for  12 months "));
  EXPECT_TRUE(showsAt(8, 1, "   1    1/95     -50.00        -50.00   1,023.12      1,023.12     10,976.88"));
  EXPECT_TRUE(showsAt(19, 1, "  12   12/95      -4.07       -322.51     977.24     12,000.00          0.00"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "973.17")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "-322.51")));
}

// A figure typed with a comma is refused by the entry itself: "Redo from start" on the next
// row and the prompt again below it; later questions keep their own places.
TEST_F(CheckTest, RedoFromStartMovesTheEntryDown) {
  openSchedule();
  h.type("C\r1,500\r");
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal?   1,500"));
  EXPECT_TRUE(showsAt(12, 1, "Redo from start "));
  EXPECT_EQ(h.screen().row(), 13);
  EXPECT_EQ(h.screen().col(), 2);
  h.type("150000\r");
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal    150,000.00"));
  EXPECT_TRUE(showsAt(13, 1, " 150000"));
  EXPECT_TRUE(showsAt(12, 17, "Interest rate?"));
  EXPECT_EQ(h.screen().row(), 12);
  EXPECT_EQ(h.screen().col(), 32);
  h.type("7.25\r240\r");
  EXPECT_TRUE(showsAt(13, 1, " 150000         How many months?   240 months"));
}

// A rate so small that a month's rate adds nothing to 1 would make the payment divide by zero:
// it is refused like 0, its figures taken away; a small rate that counts is taken.
TEST_F(CheckTest, RateTooSmallToCountIsRefusedLikeZero) {
  openSchedule();
  h.type("C\r1000\r0.00000000000001\r");
  EXPECT_TRUE(showsAt(12, 17, "Interest rate?      " + std::string(48, ' ')));
  EXPECT_EQ(h.screen().row(), 12);
  EXPECT_EQ(h.screen().col(), 32);
  h.type("0.001\r12\r1\r95\r");
  EXPECT_TRUE(showsAt(12, 32, "     0.001 %  "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =      83.33"));
  h.type("\r\r\r\r");
  EXPECT_TRUE(showsAt(8, 1, "   1    1/95       0.00          0.00      83.33         83.33        916.67"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "83.37")));
}

// A mortgage term under one month runs no month: no rows, nothing paid, the whole loan unpaid,
// and no figure left over from the schedule before.
TEST_F(CheckTest, TermUnderOneMonthRunsNoMonth) {
  openSchedule();
  h.type("Bo\r1000\r12\r1\r1\r5\r\r\r\r\r");
  ASSERT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,010.00")));
  h.type("y");
  h.type("nC\r5000\r12\r12\r1\r95\r\ry.5\ry");  // mode P: no February question
  ASSERT_TRUE(waitsForAnotherSchedule());
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   444.24          Term: .5  months "));
  EXPECT_TRUE(showsAt(8, 1, std::string(80, ' ')));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "0.00")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "0.00")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =             5,000.00"));
  EXPECT_EQ(printedRowCount(), 0);
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 14u);
  EXPECT_EQ(lines[lines.size() - 14], printedTotal("Final payment =", "0.00"));
  EXPECT_EQ(lines[lines.size() - 12], printedTotal("Total unpaid balance =", "5,000.00"));
}

// ---- the month and year rules ----

class MonthEntry : public CheckTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(MonthEntry, RecognisedByTheThreeFormsOrTheNumber) {
  openSchedule();
  h.type(std::string("\r1000\r12\r12\r") + GetParam().typed + "\r");
  if (*GetParam().shown) {
    EXPECT_TRUE(showsAt(14, 38, std::string(GetParam().shown) + "   "));
    EXPECT_TRUE(showsAt(15, 17, "First payment year? ")) << GetParam().typed;
    EXPECT_EQ(h.attr(14, 38), attr(11, 0));
  } else {
    EXPECT_TRUE(showsAt(14, 17, "First payment month? " + std::string(12, ' '))) << GetParam().typed;
    EXPECT_TRUE(showsAt(15, 17, std::string(20, ' ')));
    EXPECT_EQ(h.screen().row(), 14);
    EXPECT_EQ(h.screen().col(), 38);
    h.type("aug\r");
    EXPECT_TRUE(showsAt(14, 38, "August   "));
  }
}

std::vector<MonthCase> monthCases() {
  const char* names[12] = {"January  ", "February ", "March    ", "April    ",
                           "May      ", "June     ", "July     ", "August   ",
                           "September", "October  ", "November ", "December "};
  const char* forms[12][4] = {
      {"Jan", "JAN", "jan", "1"},  {"Feb", "FEB", "feb", "2"},  {"Mar", "MAR", "mar", "3"},
      {"Apr", "APR", "apr", "4"},  {"May", "MAY", "may", "5"},  {"Jun", "JUN", "jun", "6"},
      {"Jul", "JUL", "jul", "7"},  {"Aug", "AUG", "aug", "8"},  {"Sep", "SEP", "sep", "9"},
      {"Oct", "OCT", "oct", "10"}, {"Nov", "NOV", "nov", "11"}, {"Dec", "DEC", "dec", "12"}};
  std::vector<MonthCase> cases;
  for (int m = 0; m < 12; ++m)
    for (const char* f : forms[m]) cases.push_back({f, names[m]});
  // Only the first three letters count, and a number may lead the text.
  cases.insert(cases.end(), {{"September", names[8]}, {"sept", names[8]}, {"DECEMBER", names[11]},
                             {"08", names[7]}, {"12th", names[11]}, {"  7", names[6]}});
  for (const char* c : {"mAr", "jAN", "fEB", "Ja", "0", "13", "99", "x", "", "  "})
    cases.push_back({c, ""});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, MonthEntry, ::testing::ValuesIn(monthCases()));

class YearEntry : public CheckTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(YearEntry, TwoDigitRulesOrRefused) {
  openSchedule();
  h.type(std::string("\r1000\r12\r12\r5\r") + GetParam().typed + "\r");
  if (*GetParam().shown) {
    EXPECT_TRUE(showsAt(15, 37, " " + std::string(GetParam().shown) + " ")) << GetParam().typed;
    EXPECT_TRUE(showsAt(16, 17, "Calculated payment =")) << GetParam().typed;
  } else {
    EXPECT_TRUE(showsAt(16, 17, std::string(20, ' '))) << GetParam().typed;
    EXPECT_EQ(h.screen().row(), 15);
    EXPECT_EQ(h.screen().col(), 38);  // after the prompt's blank
    h.type("1999\r");
    EXPECT_TRUE(showsAt(15, 37, " 1999 "));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, YearEntry,
    ::testing::Values(YearCase{"96", "1996"}, YearCase{"1996", "1996"}, YearCase{"2096", "1996"},
                      YearCase{"2090", "1990"}, YearCase{"07", "2007"}, YearCase{"2007", "2007"},
                      YearCase{"5", "2005"}, YearCase{"1", "2001"}, YearCase{"50", "2050"},
                      YearCase{"2050", "2050"}, YearCase{"51", "1951"}, YearCase{"1951", "1951"},
                      YearCase{"99", "1999"}, YearCase{"00", "2000"}, YearCase{"100", "2000"},
                      YearCase{"2000", "2000"}, YearCase{"1900", ""}, YearCase{"2100", ""},
                      YearCase{"0", ""}, YearCase{"200", ""}, YearCase{"abc", ""},
                      YearCase{"", ""}));

// The year 2000 typed as "00" ends its line; the schedule then runs from it as year 0.
TEST_F(CheckTest, YearTwoThousandRunsAsYearZero) {
  openSchedule();
  h.type("\r1200\r6\r3\rfeb\r00\r");
  EXPECT_TRUE(showsAt(15, 37, " 2000 "));
  h.type("\r\ry\r");
  EXPECT_EQ(h.attr(8, 2), attr(14, 0));  // February of year 0 is charged
  EXPECT_TRUE(showsAt(8, 1, "   1    2/ 0       6.21          6.21     397.80        397.80        802.20"));
  EXPECT_TRUE(showsAt(9, 1, "   2    3/ 0       4.01         10.22     400.00        797.80        402.20"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "404.21")));
  EXPECT_EQ(h.attr(9, 2), attr(11, 0));
}

// ---- Enter, Esc and stray keys at every question ----

TEST_F(CheckTest, EnterAtEveryQuestion) {
  h.start();
  h.type("a");
  ASSERT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  h.type("\r");  // Enter: the name stays
  EXPECT_TRUE(showsAt(9, 17, "Client's Name? "));
  h.type("\r");  // no client
  EXPECT_TRUE(showsAt(9, 17, std::string(50, ' ')));
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal?  "));
  h.type("\r\r");  // 0 twice: asked again each time
  EXPECT_EQ(h.screen().row(), 11);
  EXPECT_EQ(h.screen().col(), 35);
  h.type("2400\r");
  EXPECT_TRUE(showsAt(11, 31, "      2,400.00"));
  h.type("\r");
  EXPECT_EQ(h.screen().row(), 12);
  EXPECT_EQ(h.screen().col(), 32);
  h.type("6\r\r");
  EXPECT_TRUE(showsAt(12, 32, "     6.000 %  "));
  EXPECT_EQ(h.screen().row(), 13);
  EXPECT_EQ(h.screen().col(), 34);
  h.type("12\r\r");
  EXPECT_TRUE(showsAt(13, 34, "   12 months"));
  EXPECT_EQ(h.screen().row(), 14);
  EXPECT_EQ(h.screen().col(), 38);
  h.type("4\r\r");
  EXPECT_TRUE(showsAt(14, 38, "April    "));
  EXPECT_EQ(h.screen().row(), 15);
  EXPECT_EQ(h.screen().col(), 38);
  h.type("21\r");
  EXPECT_TRUE(showsAt(15, 37, " 2021 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =     206.56"));
  h.type("\r");
  EXPECT_TRUE(showsAt(17, 17, "Is that O.K.? (Y/N)  Y"));
  h.type("\r");
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) N"));
  EXPECT_TRUE(showsAt(19, 17, std::string(60, ' ')));
  h.type("\r");
  EXPECT_TRUE(showsAt(20, 17, "Charge for Feb 29th? (Y/N)  N"));
  h.type("\r");  // not printed
  EXPECT_TRUE(showsAt(1, 1, std::string(80, ' ')));
  EXPECT_TRUE(showsAt(8, 1, "   1    4/21      12.00         12.00     194.56        194.56      2,205.44"));
  EXPECT_TRUE(showsAt(19, 1, "  12    3/22       1.03         78.73     205.54      2,400.00          0.00"));
  EXPECT_FALSE(pausing());
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "206.57")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "78.73")));
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("\r");  // Enter: no more schedules
  EXPECT_TRUE(atMainMenu());
  EXPECT_TRUE(showsAt(10, 36, "M E N U"));
  EXPECT_EQ(h.printer(), "");
}

// Esc, letters, digits and a cursor key at every yes/no question, and a zero typed payment.
TEST_F(CheckTest, EscAndStrayKeysAtEveryQuestion) {
  const std::string stray = kEsc + "q7 " + std::string(console::key::up());
  h.start();
  h.type("A");
  h.type(stray.substr(1));  // (Esc here leaves the schedule)
  EXPECT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  h.type("n");
  h.type("Cy\r1000\r12\r12\rjan\r30\r");
  ASSERT_TRUE(showsAt(17, 17, "Is that O.K.? (Y/N)"));
  h.type(stray);
  EXPECT_TRUE(showsAt(17, 36, "   "));
  EXPECT_TRUE(showsAt(18, 17, std::string(35, ' ')));
  h.type("n");
  EXPECT_TRUE(showsAt(17, 17, "Amount of monthly pmt.? $     "));
  h.type("\r");  // an empty payment is 0, and taken
  EXPECT_TRUE(showsAt(17, 41, "       0.00"));
  h.type(stray);
  EXPECT_TRUE(showsAt(18, 52, " "));
  EXPECT_TRUE(showsAt(20, 17, std::string(27, ' ')));
  h.type("N");
  EXPECT_TRUE(showsAt(18, 52, "N"));
  h.type(stray);
  EXPECT_TRUE(showsAt(20, 45, " "));
  EXPECT_TRUE(showsAt(21, 17, std::string(25, ' ')));
  h.type("Y");
  EXPECT_TRUE(showsAt(20, 45, "Y"));
  h.type(stray);
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  EXPECT_TRUE(showsAt(1, 1, std::string(80, ' ')));
  h.type("N");
  // A zero payment: each month's principal is minus its interest, the last month takes it all.
  EXPECT_TRUE(showsAt(8, 1, "   1    1/30      10.00         10.00     -10.00        -10.00      1,010.00"));
  EXPECT_TRUE(showsAt(9, 1, "   2    2/30      10.10         20.10     -10.10        -20.10      1,020.10"));
  EXPECT_EQ(h.attr(9, 2), attr(11, 0));  // 2030 is no leap year
  EXPECT_TRUE(showsAt(19, 1, "  12   12/30      11.16        126.84   1,115.68      1,000.00          0.00"));
  EXPECT_FALSE(pausing());
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,126.84")));
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type(stray);
  EXPECT_TRUE(waitsForAnotherSchedule());
  EXPECT_FALSE(atMainMenu());
  h.type("N");
  EXPECT_TRUE(atMainMenu());
  EXPECT_EQ(h.escaped(), "");
}

// Esc inside a typed entry is no way out: the entry goes on and takes the figure typed after it.
TEST_F(CheckTest, EscInsideATypedEntryKeepsTheQuestion) {
  openSchedule();
  const char* answers[] = {"Cy\r", "1000\r", "12\r", "12\r", "jan\r", "30\r"};
  for (const char* answer : answers) {
    h.type(kEsc);
    EXPECT_FALSE(h.ended()) << answer;
    EXPECT_EQ(h.escaped(), "") << answer;
    h.type(answer);
  }
  EXPECT_TRUE(showsAt(9, 17, "Schedule for:   Cy"));
  EXPECT_TRUE(showsAt(11, 31, "      1,000.00"));
  EXPECT_TRUE(showsAt(12, 32, "    12.000 %  "));
  EXPECT_TRUE(showsAt(13, 34, "   12 months"));
  EXPECT_TRUE(showsAt(14, 38, "January  "));
  EXPECT_TRUE(showsAt(15, 37, " 2030 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =      88.85"));
}

TEST_F(CheckTest, EscAtChangeNameWritesNothing) {
  preparer("Harbor Trust Co", "12 Elm St Salem OR 97301");
  h.start();
  h.type("A");
  EXPECT_TRUE(showsAt(4, 12, "K A N T R E L L O   A M O R T I Z A T I O N   S Y S T E M"));
  EXPECT_TRUE(showsAt(9, 17, "Your Company:  Harbor Trust Co"));
  EXPECT_EQ(h.attr(9, 32), attr(11, 0));
  EXPECT_EQ(h.attr(9, 17), attr(14, 0));
  EXPECT_TRUE(showsAt(22, 22, "Bank, Title or Mortgage Company, etc."));
  EXPECT_EQ(h.screen().border(), 12);
  h.type(kEsc);
  EXPECT_TRUE(atMainMenu());
  EXPECT_EQ(h.file("KT1031.CXX"), line("Harbor Trust Co"));
  EXPECT_EQ(h.file("KT1030.CXX"), line("12 Elm St Salem OR 97301"));
}

// A new preparer with a full address replaces both files and heads the printout.
TEST_F(CheckTest, NewPreparerHeadsTheNextPrintout) {
  preparer("Harbor Trust Co", "12 Elm St Salem OR 97301");
  h.start();
  h.type("Ay");
  EXPECT_EQ(h.screen().row(), 9);
  EXPECT_EQ(h.screen().col(), 31);
  h.type("Lakeside Bank\r");
  EXPECT_TRUE(showsAt(7, 17, "Amortization by: Lakeside Bank"));
  EXPECT_TRUE(showsAt(10, 17, "Address  "));
  EXPECT_TRUE(showsAt(11, 17, "City  "));
  h.type("9 Oak Ave\rBend\rOR\r97701\r");
  EXPECT_EQ(h.file("KT1031.CXX"), line("Lakeside Bank"));
  EXPECT_EQ(h.file("KT1030.CXX"), line("9 Oak Ave Bend OR 97701"));
  EXPECT_TRUE(showsAt(9, 17, "Client's Name? "));
  EXPECT_TRUE(showsAt(22, 18, "         Customer's amortization data:        "));
  h.type("\r1200\r12\r1\rjul\r24\r\r\r\ry");
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "   Amortization Schedule prepared by:  Lakeside Bank");
  EXPECT_EQ(lines[2], "   9 Oak Ave Bend OR 97701");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "   Repaying    1,200.00 at 12.00% interest amortized over   1 months.");
}

// In mode P the typed payment is compared before its cent rounding: 420.044 is above the
// calculated 420.04 and takes termLess on its own, 420.04 itself is not and asks.
TEST_F(CheckTest, ModePComparesTheTypedPaymentAsTyped) {
  openSchedule();
  h.type("Bo\r1000\r12\r1\r1\r5\r\r\r\r\r");
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("yn");
  h.type("C\r20000\r9.5\r60\rNOV\r95\rn420.04\r");
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) "));
  h.type("\r\r");
  EXPECT_EQ(pageThrough(), 4);
  EXPECT_TRUE(showsAt(19, 1, "  60   10/ 0       3.30      5,202.19     416.53     20,000.00          0.00"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "419.83")));
  h.type("yn");
  h.type("C\r20000\r9.5\r60\rNOV\r95\rn420.044\r");
  EXPECT_TRUE(showsAt(18, 17, std::string(35, ' ')));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  h.type("\r");
  EXPECT_EQ(pageThrough(), 4);
  // The same payment of 420.04, now not capped: the last month overshoots and is adjusted.
  EXPECT_TRUE(showsAt(19, 1, "  60   10/ 0       3.30      5,202.19     416.74     20,000.00          0.00"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "419.83")));
}

// Two printed schedules one after the other: the printer gets both streams whole, in order.
TEST_F(CheckTest, SecondPrintedScheduleFollowsTheFirst) {
  openSchedule();
  h.type("\r5000\r8.375\r2\rdec\r07\r\r\r\ry");
  ASSERT_TRUE(waitsForAnotherSchedule());
  const std::string first = h.printer();
  const std::string end = "\x1bN6\r\n\x0c\r\n";
  ASSERT_EQ(first.substr(first.size() - end.size()), end);
  h.type("y");
  h.type("n\r5000\r8.375\r2\rdec\r07\r\r\ry");  // mode P: no February question
  ASSERT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(h.printer(), first + first);
}

// ---- page pauses and the way back ----

TEST_F(CheckTest, EscAtTheSecondPauseThenAFreshScheduleAsksEverything) {
  openSchedule();
  h.type(kLoan240 + "\r");
  ASSERT_TRUE(pausing());
  h.type("x");
  ASSERT_TRUE(pausing());
  EXPECT_TRUE(showsAt(8, 1, std::string(kScreenRows240[12]) + "    "));
  h.type(kEsc);
  EXPECT_TRUE(atMainMenu());
  EXPECT_TRUE(showsAt(10, 36, "M E N U"));
  // Nothing of the schedule is left, and the next one still asks about February.
  h.type("An");
  h.type("Ada Lovelace\r150000\r7.25\r240\rmar\r1996\r\r\r");
  EXPECT_TRUE(showsAt(20, 17, "Charge for Feb 29th? (Y/N) "));
  h.type("\r\r");
  EXPECT_TRUE(showsAt(8, 1, std::string(kScreenRows240[0]) + "    "));
}

// After "Another Schedule?" Y the next schedule runs in mode P: no February question, and a
// typed payment above the calculated one takes termLess on its own.
TEST_F(CheckTest, AnotherScheduleRunsInModeP) {
  preparer("Harbor Trust Co", "");
  openSchedule();
  h.type("Bo\r1000\r12\r1\r1\r5\r\r\r\r\r");
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("q");
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("Y");
  EXPECT_TRUE(showsAt(9, 17, "Your Company:  Harbor Trust Co"));
  EXPECT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  h.type("N");
  h.type("Cy\r20000\r9.5\r60\rNOV\r95\rn500\r");
  EXPECT_TRUE(showsAt(18, 17, std::string(35, ' ')));
  EXPECT_TRUE(showsAt(20, 17, std::string(27, ' ')));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  h.type("\r");
  EXPECT_TRUE(showsAt(2, 2, "Repaying       20,000.00 at  9.50% interest for  60 months (or less)."));
  // Not charged in mode P although February 1996 is in the first page.
  EXPECT_EQ(h.attr(11, 2), attr(11, 0));
  EXPECT_TRUE(showsAt(8, 1, "   1   11/95     158.33        158.33     341.67        341.67     19,658.33"));
  EXPECT_TRUE(showsAt(11, 1, "   4    2/96     150.15        617.01     349.85      1,382.99     18,617.01"));
  // 49 months: the overshoot in the last one is adjusted.
  EXPECT_EQ(pageThrough(), 4);
  EXPECT_TRUE(showsAt(8, 1, "  49   11/99       1.13      4,144.25     498.87     20,000.00          0.00"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "144.25")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =                 0.00"));
}

}  // namespace
}  // namespace amort_test
