// The payment-log report: a calendar year per screen page with its subtotal line, the totals
// to date and the PAID banner, and the plain printed list under the loan heading.
#include <gtest/gtest.h>

#include "console/datafile.h"
#include "console/keys.h"
#include "console/number_text.h"
#include "paylog/log_dates.h"
#include "paylog/log_report.h"
#include "paylog/pre_posting.h"
#include "tests/support/harness.h"

namespace paylog {}
using namespace paylog;  // NOLINT: until the tests are regrouped

using kt::test::Harness;
namespace key = console::key;

namespace {

// Lets an expected colour below be written as its foreground and background pair, such as 14 on 0,
// instead of one packed value.
std::uint8_t attr(int fg, int bg) { return console::attributeOf(fg, bg); }
std::string rep(int n, int code) { return std::string(n, static_cast<char>(code)); }
// Three blanks and 74 characters of code 205 make 77 columns, the width over which whole report
// lines are compared below.
const std::string kSeparator = "   " + rep(74, 205);

// The date is a plain number, so a leading zero drops out: 01/15/95 is 11595. The largest, 123199,
// is still exact in a float.
struct Row {
  float number;
  float date;  // mmddyy
  double rate, amount, interest, principal, balance;
};

// One line of a payment log file as posting writes it: eight items, zones between them.
std::string logLine(const Row& r) {
  // The eighth item repeats the date as text, and the line end, not a zone, closes it. Amounts go
  // out unrounded, so the log holds 832.9646666666666 where the report shows 832.96.
  console::DataWriter w;
  w.number(r.number).zone().number(r.date).zone().number(r.rate).zone().number(r.amount).zone();
  w.number(r.interest).zone().number(r.principal).zone().number(r.balance).zone();
  return w.text(console::numberText(r.date)).endLine().bytes();
}

// Joins the lines in the order given, without sorting them or checking that one balance follows
// from another, so a test can start at payment 25 or 0.
std::string logOf(std::initializer_list<Row> rows) {
  std::string bytes;
  for (const Row& r : rows) bytes += logLine(r);
  return bytes;
}

// 100,000 at 10 % paid 877.57 a month from 03/15/94 to 04/15/95.
const std::string kTwoYears = logOf({
    {1, 31594, 10, 877.57, 833.3333333333334, 44.24, 99955.76},
    {2, 41594, 10, 877.57, 832.9646666666666, 44.61, 99911.15},
    {3, 51594, 10, 877.57, 832.5929166666666, 44.98, 99866.17},
    {4, 61594, 10, 877.57, 832.2180833333333, 45.35, 99820.82},
    {5, 71594, 10, 877.57, 831.8401666666667, 45.73, 99775.09},
    {6, 81594, 10, 877.57, 831.4590833333333, 46.11, 99728.98},
    {7, 91594, 10, 877.57, 831.0748333333332, 46.50, 99682.48},
    {8, 101594, 10, 877.57, 830.6873333333333, 46.88, 99635.60},
    {9, 111594, 10, 877.57, 830.2966666666666, 47.27, 99588.33},
    {10, 121594, 10, 877.57, 829.9027500000001, 47.67, 99540.66},
    {11, 11595, 10, 877.57, 829.5055000000001, 48.06, 99492.60},
    {12, 21595, 10, 877.57, 829.105, 48.46, 99444.14},
    {13, 31595, 10, 877.57, 828.7011666666667, 48.87, 99395.27},
    {14, 41595, 10, 877.57, 828.2939166666667, 49.28, 99345.99},
});

// These are globals because the body receives only the console: the fixture fills gState before
// the run, and the chosen target and the outcome are read back from here afterwards.
PaymentLogState gState;
LogNext gNext = LogNext::End;

void reportBody(console::Console& con) {
  // The screen or printer question is expected in this colour pair, 11 on 1.
  con.colour(11, 1);
  gNext = runLogReport(con, gState);
}

class ReportTest : public ::testing::Test {
 protected:
  // Both globals outlive a test, so they are reset here; otherwise the target or outcome of an
  // earlier test could satisfy a later expectation. SMITH ties the state to the SMITH.LOG that the
  // tests write, and the terms supply the printed loan heading.
  void SetUp() override {
    gState = PaymentLogState{};
    gState.dataFileName = "SMITH";
    gState.terms = {"JOHN SMITH", "FIRST BANK", 100000, 10, 360};
    gNext = LogNext::End;
  }
  // A log has to be written before this call, because an S or P among the keys already sets the
  // reading off.
  void run(std::string_view keys) {
    h.startBody(&reportBody, "kt777o");
    h.type(keys);
  }
  // Checks the frame around the payments on a screen page: headings in rows 1 to 3, which is why
  // payments start in row 4, and the prompt set into the bar of row 25.
  void expectHeading() {
    EXPECT_EQ(h.row(1), "   Pmt                       Amount of   Applied      Applied           New     ");
    EXPECT_EQ(h.row(2), "   Num   Date      Int(%)    Payments    to Int.      to Prin.        Balance   ");
    EXPECT_EQ(h.at(3, 1, 77), kSeparator);
    EXPECT_EQ(h.attr(1, 4), attr(14, 0));
    EXPECT_EQ(h.at(25, 4, 18), rep(18, 205));
    // The prompt is 39 characters, and two more of the bar fill the 41 columns compared.
    EXPECT_EQ(h.at(25, 22, 41), "  (SMITH.log) / any key to continue..  " + rep(2, 205));
    EXPECT_EQ(h.attr(25, 22), attr(11, 0));
    EXPECT_EQ(h.attr(25, 70), attr(14, 0));
  }

  Harness h;
};

TEST_F(ReportTest, TwoCalendarYearsOnTwoPagesWithSubtotalsAndTotals) {
  h.writeFile("SMITH.LOG", kTwoYears);
  run("S");
  EXPECT_EQ(gState.reportTarget, ReportTarget::Screen);
  expectHeading();
  EXPECT_EQ(h.at(4, 1, 77), "     1  03/15/94  10.000%     877.57      833.33        44.24       99,955.76");
  EXPECT_EQ(h.attr(4, 10), attr(11, 0));
  EXPECT_EQ(h.at(13, 1, 77), "    10  12/15/94  10.000%     877.57      829.90        47.67       99,540.66");
  EXPECT_EQ(h.at(14, 1, 77), kSeparator);
  EXPECT_EQ(h.attr(14, 5), attr(14, 0));
  // The interest column sums the cent-rounded amounts (8,316.36), not the raw ones (8,316.37);
  // the balance is the one after the last 1994 payment.
  EXPECT_EQ(h.at(15, 1, 77), "   +++  1st year /1994      8,775.70    8,316.36       459.34       99,540.66");
  EXPECT_EQ(h.attr(15, 10), attr(10, 0));
  // The empty row shows that the report stopped at the year break: the separator under a subtotal
  // is drawn only on the last page.
  EXPECT_EQ(h.row(16), std::string(80, ' '));
  EXPECT_FALSE(h.ended());

  // The key brings up a fresh page with its own headings, so payment 11 takes row 4 again.
  h.type("x");
  expectHeading();
  EXPECT_EQ(h.at(4, 1, 77), "    11  01/15/95  10.000%     877.57      829.51        48.06       99,492.60");
  EXPECT_EQ(h.at(7, 1, 10), "    14  04");
  EXPECT_EQ(h.at(8, 1, 77), kSeparator);
  EXPECT_EQ(h.at(9, 1, 77), "   +++  2nd year /1995      3,510.28    3,315.61       194.67       99,345.99");
  EXPECT_EQ(h.at(10, 1, 77), kSeparator);
  // 14 payments of 877.57 make 12,285.98, and the principal of 654.01 is exactly what the balance
  // has fallen from 100,000.
  EXPECT_EQ(h.at(11, 1, 77), "   +++ Totals to date      12,285.98   11,631.97       654.01       99,345.99");
  EXPECT_EQ(h.attr(11, 10), attr(15, 0));
  EXPECT_EQ(h.at(12, 1, 77), kSeparator);
  EXPECT_EQ(h.row(13), std::string(80, ' '));
  EXPECT_FALSE(h.ended());

  // The last page waits as well; the body returns only after this key.
  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gNext, LogNext::Restart);
  EXPECT_EQ(h.escaped(), "");
}

TEST_F(ReportTest, EscAtAPageWaitAbandonsTheReport) {
  h.writeFile("SMITH.LOG", kTwoYears);
  run("s");
  h.type(std::string(1, key::kEsc));
  EXPECT_TRUE(h.ended());
  // Esc gives the same outcome as reading to the end, so gNext alone does not tell the two apart.
  EXPECT_EQ(gNext, LogNext::Restart);
  // Row 4 held payment 1; blank and in 0 on 0, it shows that the page was wiped and that the 1995
  // page was not begun.
  EXPECT_EQ(h.row(4), std::string(80, ' '));
  EXPECT_EQ(h.attr(4, 1), attr(0, 0));
}

// The balance ends at 0, yet nothing follows the separator in row 8: a single calendar year brings
// neither totals nor banner. Interest adds up as 4.17 + 0.03 = 4.20, each amount rounded first.
TEST_F(ReportTest, OneCalendarYearHasItsYearLineButNoTotalsAndNoBanner) {
  h.writeFile("SMITH.LOG", logOf({{1, 100100, 10, 500, 4.1666666666666670, 495.83, 4.17},
                                  {2, 110100, 10, 4.20, 0.0347500000000000, 4.17, 0}}));
  run("S");
  EXPECT_EQ(h.at(4, 1, 20), "     1  10/01/00  10");
  EXPECT_EQ(h.at(6, 1, 77), kSeparator);
  EXPECT_EQ(h.at(7, 1, 77), "   +++  1st year /2000        504.20        4.20       500.00            0.00");
  EXPECT_EQ(h.at(8, 1, 77), kSeparator);
  EXPECT_EQ(h.row(9), std::string(80, ' '));
}

// These are the amounts of the single-year test moved to either side of New Year. The year break
// brings the totals, and the zero balance then adds the banner below them.
TEST_F(ReportTest, PaidBannerAfterAYearBreakWhenTheBalanceIsGone) {
  h.writeFile("SMITH.LOG", logOf({{1, 121599, 10, 500, 4.1666666666666670, 495.83, 4.17},
                                  {2, 11500, 10, 4.20, 0.0347500000000000, 4.17, 0}}));
  run("S");
  EXPECT_EQ(h.at(5, 1, 77), kSeparator);
  EXPECT_EQ(h.at(6, 1, 22), "   +++  1st year /1999");
  h.type("x");
  EXPECT_EQ(h.at(4, 1, 20), "     2  01/15/00  10");
  EXPECT_EQ(h.at(6, 1, 22), "   +++  2nd year /2000");
  EXPECT_EQ(h.at(8, 1, 22), "   +++ Totals to date ");
  // Three characters of code 219 and 74 columns of text fill the report's width of 77. The banner
  // pushes the closing separator down from row 9 to row 10.
  EXPECT_EQ(h.at(9, 1, 77), rep(3, 219) +
                                "                          * * *  P A I D  * * *                           ");
  EXPECT_EQ(h.attr(9, 1), attr(0, 12));
  EXPECT_EQ(h.attr(9, 40), attr(0, 12));
  EXPECT_EQ(h.at(10, 1, 77), kSeparator);
}

// The last payment is one cent short of the paid loan's, 4.19 for 4.20. The closing separator
// therefore takes row 9, where the banner would stand.
TEST_F(ReportTest, ABalanceOfOneCentIsNotPaid) {
  h.writeFile("SMITH.LOG", logOf({{1, 121599, 10, 500, 4.17, 495.83, 4.17},
                                  {2, 11500, 10, 4.19, 0.03, 4.16, 0.01}}));
  run("Sx");
  EXPECT_EQ(h.at(8, 1, 22), "   +++ Totals to date ");
  EXPECT_EQ(h.at(9, 1, 77), kSeparator);
}

// The ordinal counts the calendar years found in the log, not the years of the loan: payment 25
// still opens the 1st year.
TEST_F(ReportTest, ALogTakenOverFromAnExistingLoanStartsAtItsPayment) {
  h.writeFile("SMITH.LOG", logOf({{25, 71594, 9.5, 800, 755.4951, 44.51, 95387.66},
                                  {26, 81594, 9.5, 800, 755.1356, 44.86, 95342.80}}));
  run("S");
  EXPECT_EQ(h.at(4, 1, 77), "    25  07/15/94   9.500%     800.00      755.50        44.51       95,387.66");
  EXPECT_EQ(h.at(5, 1, 6), "    26");
  EXPECT_EQ(h.at(6, 1, 77), kSeparator);
  EXPECT_EQ(h.at(7, 1, 22), "   +++  1st year /1994");
}

TEST_F(ReportTest, ALineThatFailsToReadIsShownAfterAKeyWithNumberZero) {
  // The last line lost its items: it keeps those of the line before.
  h.writeFile("SMITH.LOG", logLine({7, 31594, 10, 877.57, 833.33, 44.24, 99955.76}) + "   \r\n");
  run("S");
  EXPECT_EQ(h.at(4, 1, 6), "     7");
  // The wait comes before the failed line is printed, so its row is still empty here.
  EXPECT_EQ(h.row(5), std::string(80, ' '));
  EXPECT_FALSE(h.ended());
  h.type("x");
  // The key also cleared the headings, which is why this line lands in row 1 instead of row 5.
  EXPECT_EQ(h.at(1, 1, 77), "     0  03/15/94  10.000%     877.57      833.33        44.24       99,955.76");
  EXPECT_EQ(h.at(2, 1, 77), kSeparator);
  // The year keeps the payment read before the key, and the repeated items are no payment.
  EXPECT_EQ(h.at(3, 1, 77), "   +++  1st year /1994        877.57      833.33        44.24       99,955.76");
}

// Two keys are needed, one at the break between 1994 and 1995 and one before the empty line. The
// repeated items must enter neither sum: 1995 stays at one payment of 877.57, and the totals at
// 1,777.57 + 877.57 = 2,655.14.
TEST_F(ReportTest, AFailedLastLineLeavesTheLastYearAndTheTotalsWhole) {
  h.writeFile("SMITH.LOG", logOf({{1, 111594, 10, 877.57, 833.3333333333334, 44.24, 99955.76},
                                  {2, 121594, 10, 900, 832.9646666666666, 67.04, 99888.72},
                                  {3, 11595, 10, 877.57, 832.4060000000001, 45.16, 99843.56}}) +
                               "\r\n");  // an empty line at the end
  run("S");
  EXPECT_EQ(h.at(7, 1, 77), "   +++  1st year /1994      1,777.57    1,666.29       111.28       99,888.72");
  h.type("x");
  EXPECT_EQ(h.at(4, 1, 6), "     3");
  EXPECT_EQ(h.row(5), std::string(80, ' '));
  h.type("x");  // the key before the line that did not read
  EXPECT_EQ(h.at(1, 1, 6), "     0");
  EXPECT_EQ(h.at(3, 1, 77), "   +++  2nd year /1995        877.57      832.41        45.16       99,843.56");
  EXPECT_EQ(h.at(5, 1, 77), "   +++ Totals to date       2,655.14    2,498.70       156.44       99,843.56");
  EXPECT_EQ(h.at(6, 1, 77), kSeparator);
}

// The number 0 brings the same wait as a failed line, but here the items are real: 877.57 twice
// gives 1,755.14. Skipping a record just because its number is 0 would lose the first payment.
TEST_F(ReportTest, APaymentNumberedZeroWaitsForAKeyAndStillCounts) {
  // existing with -1 payments paid numbers the first posting 0; that line reads whole.
  h.writeFile("SMITH.LOG", logOf({{0, 31594, 10, 877.57, 833.3333333333334, 44.24, 99955.76},
                                  {1, 41594, 10, 877.57, 832.9646666666666, 44.61, 99911.15}}));
  run("S");
  EXPECT_EQ(h.row(4), std::string(80, ' '));
  h.type("x");
  EXPECT_EQ(h.at(1, 1, 6), "     0");
  EXPECT_EQ(h.at(2, 1, 6), "     1");
  EXPECT_EQ(h.at(4, 1, 77), "   +++  1st year /1994      1,755.14    1,666.29        88.85       99,911.15");
}

// Without a log there is no payment and no year line, so the closing separator follows the
// headings directly in row 4. The page still waits for its key.
TEST_F(ReportTest, AMissingLogShowsTheHeadingsAndTheClosingSeparator) {
  run("S");
  expectHeading();
  EXPECT_EQ(h.at(4, 1, 77), kSeparator);
  EXPECT_EQ(h.row(5), std::string(80, ' '));
  EXPECT_FALSE(h.ended());
  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gNext, LogNext::Restart);
}

// Enter has no default here: like x and the down arrow, it leaves the question standing.
TEST_F(ReportTest, TheChoiceIgnoresOtherKeys) {
  run("x\r" + key::down());
  EXPECT_EQ(h.at(14, 29, 22), "<S>creen or <P>rinter?");
  EXPECT_EQ(h.attr(14, 29), attr(11, 1));
  EXPECT_FALSE(h.ended());
}

// The two payments fall in different years, yet the list has no year lines, totals or waits; P
// alone runs it to the end.
TEST_F(ReportTest, PrinterGetsTheHeadingAndOneLinePerPaymentAndNothingElse) {
  h.writeFile("SMITH.LOG", logOf({{10, 121594, 10, 877.57, 829.90275, 47.67, 99540.66},
                                  {11, 11595, 10.25, 900, 850.2431, 49.76, 99490.90}}));
  run("P");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gNext, LogNext::Restart);
  EXPECT_EQ(gState.reportTarget, ReportTarget::Printer);
  EXPECT_EQ(h.printer(),
            "   JOHN SMITH, Mortgagee\r\n"
            "   FIRST BANK, Mortgagor\r\n"
            "   Principal:   100,000.00   Term:  360 months   Interest: 10.000%\r\n"
            "\r\n"
            "   Pmt                      Amount of    Applied      Applied\r\n"
            "   Num  Date      Int(%)    Payment      to Int.      to Prin.       Balance\r\n"
            "\r\n"
            "   10  12/15/94  10.000%     877.57      829.90        47.67       99,540.66\r\n"
            "   11  01/15/95  10.250%     900.00      850.24        49.76       99,490.90\r\n");
  // The screen gets only this notice; row 4 stays empty because the payments are not echoed there.
  EXPECT_EQ(h.at(14, 30, 20), "* * * PRINTING * * *");
  EXPECT_EQ(h.attr(14, 30), attr(15, 0));
  EXPECT_EQ(h.row(4), std::string(80, ' '));
}

TEST_F(ReportTest, PrinterWithoutALogGetsTheHeadingOnly) {
  run("p");
  EXPECT_TRUE(h.ended());
  const std::string out = h.printer();
  EXPECT_EQ(out.substr(out.size() - 11), "Balance\r\n\r\n");
  // Seven line ends are the three loan lines, a blank one, two lines of column headings and
  // another blank one, so no separator closes an empty list.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 7);
}

// Five digits mean a one-digit month that needs its zero back: 10100 is 01/01/00, while 100100 is
// 10/01/00.
TEST(ReportDates, PaymentLineDatesKeepTwoDigitMonths) {
  struct Case {
    float number;
    const char* mmddyy;
  } cases[] = {{31594, "03/15/94"}, {100100, "10/01/00"}, {10100, "01/01/00"},
               {123199, "12/31/99"}, {110595, "11/05/95"}};
  for (const Case& c : cases) {
    const PaymentLineDate d = splitPaymentDate(c.number, recordDateText(c.number));
    EXPECT_EQ(d.month + "/" + d.day + "/" + d.year, c.mmddyy) << c.number;
  }
}

// The century turns between 50 and 51: 10150 gives 2050 and 10151 gives 1951. The texts carry the
// leading blank of a positive number, and only the last two digits decide.
TEST(ReportDates, TwoDigitYearsFrom1951To2050) {
  EXPECT_EQ(fourDigitYear(" 31594"), "1994");
  EXPECT_EQ(fourDigitYear(" 100100"), "2000");
  EXPECT_EQ(fourDigitYear(" 10150"), "2050");
  EXPECT_EQ(fourDigitYear(" 10151"), "1951");
  EXPECT_EQ(fourDigitYear(" 123199"), "1999");
}

TEST(ReportDates, OrdinalSuffixes) {
  const std::pair<float, const char*> cases[] = {
      {1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {10, "th"}, {11, "th"},
      {12, "th"}, {13, "th"}, {19, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"},
      {31, "st"}, {42, "nd"}, {53, "rd"}, {99, "th"}, {111, "st"}, {122, "th"},
      // Past 99 the table, not English, decides: " 123" starts with " 12", " 113" has its
      // second character "1", " 213" has neither.
      {113, "th"}, {123, "th"}, {213, "rd"}, {1002, "nd"}, {1013, "th"}};
  // 11 expects "th" but 111 expects "st", so a routine following English rules alone would fail
  // here.
  for (auto [k, suffix] : cases) EXPECT_EQ(ordinalSuffix(k), suffix) << k;
}

}  // namespace
