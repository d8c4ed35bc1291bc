// The schedule's figures month by month: the cent-rounded payment, the interest, the cap of the
// last payment and the overshoot adjustment, the mortgage term, leap Februaries, the two-digit
// year, and the payment counter that ends every run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/amort_compute.h"
#include "tests/main/amortization_fixture.h"

namespace amort_test {
namespace {

using kt::test::attr;
using kt::test::blanks;

using figures::schedule::nextPayment;

using AmortComputeTest = ScheduleTest;

// ---- the payment counter ----

// A 32-bit count that steps by one until the row limit, and stops where a 32-bit float can step
// no further instead of repeating the same month for ever.
struct CounterCase {
  float paymentNo;
  float rowLimit;
  bool more;        // another month follows
  float nextNo;     // the counter afterwards
};

class PaymentCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(PaymentCounter, StepsToTheRowLimitAndNoFurther) {
  const CounterCase& c = GetParam();
  float paymentNo = c.paymentNo;
  EXPECT_EQ(nextPayment(paymentNo, c.rowLimit), c.more);
  EXPECT_EQ(paymentNo, c.nextNo);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PaymentCounter,
    ::testing::Values(CounterCase{1, 360, true, 2}, CounterCase{359, 360, true, 360},
                      CounterCase{360, 360, false, 361},
                      // a fractional limit from a hand-over: the last whole month below it
                      CounterCase{359, 359.5f, false, 360},
                      // 2^24: one more would round back to the same count
                      CounterCase{16777215, 3e7f, true, 16777216},
                      CounterCase{16777216, 3e7f, false, 16777216},
                      CounterCase{16777216, 1e30f, false, 16777216}));

// ---- the cap and the overshoot ----

// 1000 a month pays the worked example off in the 216th month: capped there without termLess,
// overshot and adjusted with it (the term unknown). The screen's final payment is what the last
// month really owes either way; the printout's is the last row's interest plus principal.
struct ThousandCase {
  const char* name;
  const char* term;  // the answer after "Term less than amortization?"
  const char* principal216;
  const char* printedFinal;
};

class TypedThousand : public ScheduleTest, public ::testing::WithParamInterface<ThousandCase> {};

TEST_P(TypedThousand, PaysOffInTheTwoHundredAndSixteenthMonth) {
  runSchedule(Loan{.payment = "1000", .term = GetParam().term, .printer = true});
  EXPECT_EQ(printedRowCount(), 216);
  EXPECT_EQ(printedRowOf(216), printedRow("216", "12", "12", "7.49", "616.59",
                                          GetParam().principal216, "100,000.00", "0.00"));
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "906.11"));
  EXPECT_TRUE(printedLineIs(printedTotal("Final payment =", GetParam().printedFinal)));
  // A typed payment: the loan line says "(or less)."; without a term given, both payment
  // lines show the date.
  EXPECT_TRUE(showsAt(2, 2, "Repaying      100,000.00 at 10.00% interest for 360 months (or less)."));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   1000 " + blanks(16) + "Date: 12-20-2026"));
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[4], "   Monthly payment = $ 1000 " + blanks(31) + "Date: 12-20-2026");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedThousand,
    ::testing::Values(ThousandCase{"CappedWithoutTermLess", "", "898.62", "906.11"},
                      ThousandCase{"OvershotWithTermLess", "?", "992.51", "1,000.00"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TypedCase {
  const char* name;
  const char* termKeys;  // the answer to "Term less than amortization?" and what follows
  const char* lastRow;
  const char* printedLastRow;
  const char* finalPayment;
  const char* printedFinal;
  const char* paymentLine;
};

class TypedPayment : public ScheduleTest, public ::testing::WithParamInterface<TypedCase> {};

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
  EXPECT_TRUE(printedLineIs(printedTotal("Final payment =", GetParam().printedFinal)))
      << GetParam().printedFinal;
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", GetParam().finalPayment)));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "81,796.57")));
  for (int r = 8; r <= 19; ++r) EXPECT_TRUE(showsAt(r, 1, blanks(79))) << r;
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

TEST_F(AmortComputeTest, OvershootInTheSecondToLastMonthEndsTheRunThere) {
  runSchedule(Loan{.payment = "877.97", .term = "?", .printer = true});
  EXPECT_EQ(printedRowCount(), 359);
  EXPECT_EQ(printedRowOf(359).substr(15, 10), "      7.07");
  EXPECT_EQ(printedRowOf(359).substr(40, 10), "    870.90");
  EXPECT_EQ(printedRowOf(359).substr(65, 13), "         0.00");
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "855.41"));
  for (int no = 1; no <= 359; ++no)
    EXPECT_EQ(printedRowOf(no).substr(15, 10).find('-'), std::string::npos) << no;
}

TEST_F(AmortComputeTest, TermLessWithoutATermLeavesTheRoundingRemainder) {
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
TEST_F(AmortComputeTest, PaymentBelowTheInterestGrowsTheBalance) {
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
  EXPECT_TRUE(showsAt(21, 1, blanks(38) + "Final Payment =" + blanks(14) + "%10,201.50"));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "301.50")));
}

// A negative rate is taken: interest is negative every month and the principal more than the
// payment.
TEST_F(AmortComputeTest, NegativeRateIsTaken) {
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

// ---- the mortgage term ----

TEST_F(AmortComputeTest, MortgageTermStopsTheRunWithAnUnpaidBalance) {
  runSchedule(Loan{.term = "60", .printer = true});
  EXPECT_EQ(printedRowCount(), 60);
  EXPECT_EQ(printedRowOf(60).substr(6, 8), "   12/99");
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "877.57"));
  EXPECT_EQ(h.at(23, 39, 37), screenTotal("Unpaid Balance =", "96,574.41").substr(38));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   877.57          Term: 60  months"));
  // Headers show the months as entered; the run stopped after the term.
  EXPECT_EQ(h.at(2, 2, 58), "Repaying      100,000.00 at 10.00% interest for 360 months");
  const std::vector<std::string> lines = printedLines();
  EXPECT_EQ(lines[4], "   Monthly payment =     877.57    (This loan's term is for   60 months only)");
  EXPECT_TRUE(printedLineIs(printedTotal("Total unpaid balance =", "96,574.41")));
  // A sixty-month run ends on its last row: no clearing after row 60.
  EXPECT_EQ(h.at(19, 1, 4), "  60");
}

TEST_F(AmortComputeTest, SevenYearTermLeavesAnUnpaidBalance) {
  openSchedule();
  h.type("Term\r150000\r7.25\r240\rMar\r1996\r\ry");
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) y"));
  EXPECT_TRUE(showsAt(19, 46, "If unknown then <Enter>"));
  EXPECT_TRUE(showsAt(19, 17, "Mortgage Term (months)? "));
  h.type("84\r");
  EXPECT_TRUE(showsAt(19, 17, "Mortgage Term (months)?    84 months"));
  EXPECT_TRUE(showsAt(19, 53, blanks(24)));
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

// A mortgage term under one month runs no month: no rows, nothing paid, the whole loan unpaid,
// and no figure left over from the schedule before.
TEST_F(AmortComputeTest, TermUnderOneMonthRunsNoMonth) {
  openSchedule();
  h.type("Bo\r1000\r12\r1\r1\r5\r\r\r\r\r");
  ASSERT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,010.00")));
  h.type("y");
  h.type("nC\r5000\r12\r12\r1\r95\r\ry.5\ry");  // mode P: no February question
  ASSERT_TRUE(waitsForAnotherSchedule());
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   444.24          Term: .5  months "));
  EXPECT_TRUE(showsAt(8, 1, blanks(80)));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "0.00")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "0.00")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =             5,000.00"));
  EXPECT_EQ(printedRowCount(), 0);
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 14u);
  EXPECT_EQ(lines[lines.size() - 14], printedTotal("Final payment =", "0.00"));
  EXPECT_EQ(lines[lines.size() - 12], printedTotal("Total unpaid balance =", "5,000.00"));
}

// ---- leap Februaries and the two-digit year ----

TEST_F(AmortComputeTest, LeapFebruariesTakeTheFactorAndStandOut) {
  runSchedule(Loan{.feb29 = true, .printer = true});
  EXPECT_EQ(printedRowOf(360).substr(40, 10), "  2,231.32");
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "2,249.91"));
  EXPECT_TRUE(showsAt(25, 14, "           (Calculating for February 29ths)"));
  EXPECT_EQ(h.attr(25, 25), attr(11, 0));
}

// Februaries of 1996 and 2000 charged, 1997 not; 1999 rolls over to year 0.
TEST_F(AmortComputeTest, LeapFebruariesOf1996And2000) {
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

TEST_F(AmortComputeTest, DecemberNinetyNineRollsToYearZero) {
  runSchedule(Loan{.month = "dec", .year = "1999", .feb29 = true});
  EXPECT_EQ(h.at(8, 1, 12), "   1   12/99");
  EXPECT_EQ(h.at(9, 1, 12), "   2    1/ 0");
  EXPECT_EQ(h.at(10, 1, 12), "   3    2/ 0");
  EXPECT_EQ(h.attr(10, 2), attr(14, 0));
  EXPECT_EQ(h.attr(9, 2), attr(11, 0));
}

// The year 2000 typed as "00" ends its line; the schedule then runs from it as year 0.
TEST_F(AmortComputeTest, YearTwoThousandRunsAsYearZero) {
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

}  // namespace
}  // namespace amort_test
