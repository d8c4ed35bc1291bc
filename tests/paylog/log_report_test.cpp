// The payment-log report: a calendar year per screen page with its subtotal line, the totals
// to date and the PAID banner, and the plain printed list under the loan heading.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "console/datafile.h"
#include "console/keys.h"
#include "console/number_text.h"
#include "paylog/log_report.h"
#include "tests/paylog/paylog_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

using kt::test::Harness;
using kt::test::attr;
using kt::test::blanks;
using kt::test::rep;
using paylog::LogNext;
using paylog::PaymentLogState;
using paylog::ReportTarget;
namespace key = console::key;

namespace {

// Three blanks and 74 cells of code 205 make 77 columns, which is why the tests compare separator
// rows with h.at(row, 1, 77).
const std::string kSeparator = "   " + rep(74, 205);

// The date is the number mmddyy, so a leading zero of the month is lost: 31594 is 03/15/94, 11595
// is 01/15/95 and 100100 is 10/01/00. A float holds whole numbers of six digits exactly, so
// neither number nor date loses anything.
struct Row {
  float number;
  float date;  // mmddyy
  double rate, amount, interest, principal, balance;
};

// One line of a payment log file as posting writes it: eight items, zones between them.
std::string logLine(const Row& r) {
  // The date goes out twice, as the second item in number form and as the eighth in text form.
  // Both come from r.date here, so a log built this way cannot disagree with itself about the day.
  console::DataWriter w;
  w.number(r.number).zone().number(r.date).zone().number(r.rate).zone().number(r.amount).zone();
  w.number(r.interest).zone().number(r.principal).zone().number(r.balance).zone();
  return w.text(console::numberText(r.date)).endLine().bytes();
}

// The rows are joined in the order given, with no check that numbers or balances follow on. A test
// that needs a broken line puts its bytes between two calls of logLine instead.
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

// The body handed to the harness takes the console alone, so the report's state and its result
// pass through these two globals. SetUp must reset both, or one test would see what the one before
// it left.
PaymentLogState gState;
// End is the starting value because the tests expect Restart: a report that did not return would
// leave End here and fail them.
LogNext gNext = LogNext::End;

void reportBody(console::Console& con) {
  // This is the colour in force when the report begins. TheChoiceIgnoresOtherKeys finds it again
  // as attr(11, 1) on the question.
  con.colour(11, 1);
  gNext = paylog::runLogReport(con, gState);
}

class LogReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name carries no extension: the tests write SMITH.LOG for it, and the banner in row 25
    // shows SMITH.log. The terms reappear in the printed heading, where 100000 becomes 100,000.00
    // and 10 becomes 10.000%.
    gState = PaymentLogState{};
    gState.dataFileName = "SMITH";
    gState.terms = {"JOHN SMITH", "FIRST BANK", 100000, 10, 360};
    gNext = LogNext::End;
  }
  // Write the log before calling this, since the keys are typed as soon as the body has started.
  // The first S or P answers the screen or printer question; keys after an S go to the page waits.
  void run(std::string_view keys) {
    h.startBody(&reportBody, "kt777o");
    h.type(keys);
  }
  // Holds for every page that a test checks with it, so it is called again after a page turn to
  // show that the heading was redrawn. Payments therefore start at row 4.
  void expectHeading() {
    EXPECT_EQ(h.row(1), "   Pmt                       Amount of   Applied      Applied           New     ");
    EXPECT_EQ(h.row(2), "   Num   Date      Int(%)    Payments    to Int.      to Prin.        Balance   ");
    EXPECT_EQ(h.at(3, 1, 77), kSeparator);
    EXPECT_EQ(h.attr(1, 4), attr(14, 0));
    EXPECT_EQ(h.at(25, 4, 18), rep(18, 205));
    // The 41 cells are 39 of text for a five-letter name and two of the rule that runs on after
    // it. A shorter name shortens the text: LOAN gives 38.
    EXPECT_EQ(h.at(25, 22, 41), "  (SMITH.log) / any key to continue..  " + rep(2, 205));
    EXPECT_EQ(h.attr(25, 22), attr(11, 0));
    EXPECT_EQ(h.attr(25, 70), attr(14, 0));
  }

  Harness h;
};

TEST_F(LogReportTest, TwoCalendarYearsOnTwoPagesWithSubtotalsAndTotals) {
  // Ten payments fall in 1994 and four in 1995. Page one thus holds payments in rows 4 to 13, the
  // separator in 14 and the year line in 15; page two has payments in rows 4 to 7 and its year
  // line in 9.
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
  // At a year break nothing follows the year line. The separator below it is drawn on the last
  // page, as row 10 shows further down.
  EXPECT_EQ(h.row(16), blanks(80));
  EXPECT_FALSE(h.ended());

  h.type("x");
  expectHeading();
  EXPECT_EQ(h.at(4, 1, 77), "    11  01/15/95  10.000%     877.57      829.51        48.06       99,492.60");
  EXPECT_EQ(h.at(7, 1, 10), "    14  04");
  EXPECT_EQ(h.at(8, 1, 77), kSeparator);
  EXPECT_EQ(h.at(9, 1, 77), "   +++  2nd year /1995      3,510.28    3,315.61       194.67       99,345.99");
  EXPECT_EQ(h.at(10, 1, 77), kSeparator);
  // The totals add up the two year lines: 8,775.70 + 3,510.28 = 12,285.98 paid, and 8,316.36 +
  // 3,315.61 = 11,631.97 to interest. The balance is not a sum but that of the last payment.
  EXPECT_EQ(h.at(11, 1, 77), "   +++ Totals to date      12,285.98   11,631.97       654.01       99,345.99");
  EXPECT_EQ(h.attr(11, 10), attr(15, 0));
  EXPECT_EQ(h.at(12, 1, 77), kSeparator);
  EXPECT_EQ(h.row(13), blanks(80));
  // The last page waits for a key as well, so the totals stay readable until one is typed.
  EXPECT_FALSE(h.ended());

  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gNext, LogNext::Restart);
  EXPECT_EQ(h.escaped(), "");
}

// Esc at a page wait, here the first year's: the report is given up, the screen cleared.
TEST_F(LogReportTest, EscAtAPageWaitAbandonsTheReport) {
  h.writeFile("SMITH.LOG", kTwoYears);
  run("s");
  EXPECT_EQ(h.at(15, 1, 22), "   +++  1st year /1994");
  h.type(std::string(1, key::kEsc));
  EXPECT_TRUE(h.ended());
  // A report read to its end returns Restart too, so this value does not tell the two apart. The
  // cleared row 4, which held payment 1 before, shows that the report was dropped.
  EXPECT_EQ(gNext, LogNext::Restart);
  EXPECT_EQ(h.row(4), blanks(80));
  EXPECT_EQ(h.attr(4, 1), attr(0, 0));
}

// The last balance is 0, yet there is no banner: with a single year the totals block is left out,
// and the banner belongs to that block. Row 8 closes the report and row 9 stays blank.
TEST_F(LogReportTest, OneCalendarYearHasItsYearLineButNoTotalsAndNoBanner) {
  h.writeFile("SMITH.LOG", logOf({{1, 100100, 10, 500, 4.1666666666666670, 495.83, 4.17},
                                  {2, 110100, 10, 4.20, 0.0347500000000000, 4.17, 0}}));
  run("S");
  EXPECT_EQ(h.at(4, 1, 20), "     1  10/01/00  10");
  EXPECT_EQ(h.at(6, 1, 77), kSeparator);
  // Interest is summed from the rounded cents, 4.17 + 0.03 = 4.20, and principal is 495.83 + 4.17
  // = 500.00.
  EXPECT_EQ(h.at(7, 1, 77), "   +++  1st year /2000        504.20        4.20       500.00            0.00");
  EXPECT_EQ(h.at(8, 1, 77), kSeparator);
  EXPECT_EQ(h.row(9), blanks(80));
}

// The dates run from 12/15/99 to 01/15/00, so the year break also crosses from 99 to 00, which
// must read as 1999 and 2000.
TEST_F(LogReportTest, PaidBannerAfterAYearBreakWhenTheBalanceIsGone) {
  h.writeFile("SMITH.LOG", logOf({{1, 121599, 10, 500, 4.1666666666666670, 495.83, 4.17},
                                  {2, 11500, 10, 4.20, 0.0347500000000000, 4.17, 0}}));
  run("S");
  EXPECT_EQ(h.at(5, 1, 77), kSeparator);
  EXPECT_EQ(h.at(6, 1, 22), "   +++  1st year /1999");
  h.type("x");
  EXPECT_EQ(h.at(4, 1, 20), "     2  01/15/00  10");
  EXPECT_EQ(h.at(6, 1, 22), "   +++  2nd year /2000");
  EXPECT_EQ(h.at(8, 1, 22), "   +++ Totals to date ");
  // The banner stands directly under the totals and pushes the closing separator from row 9 to row
  // 10. It starts in column 1 with three cells of code 219, where separators start with blanks.
  EXPECT_EQ(h.at(9, 1, 77), rep(3, 219) +
                                "                          * * *  P A I D  * * *                           ");
  EXPECT_EQ(h.attr(9, 1), attr(0, 12));
  EXPECT_EQ(h.attr(9, 40), attr(0, 12));
  EXPECT_EQ(h.at(10, 1, 77), kSeparator);
}

// The counterpart of the test above: with 0.01 still owed, row 9 holds the closing separator where
// the banner would be.
TEST_F(LogReportTest, ABalanceOfOneCentIsNotPaid) {
  h.writeFile("SMITH.LOG", logOf({{1, 121599, 10, 500, 4.17, 495.83, 4.17},
                                  {2, 11500, 10, 4.19, 0.03, 4.16, 0.01}}));
  // S picks the screen and x passes the 1999 page, so the rows checked are those of the last page.
  run("Sx");
  EXPECT_EQ(h.at(8, 1, 22), "   +++ Totals to date ");
  EXPECT_EQ(h.at(9, 1, 77), kSeparator);
}

// The ordinal in the year line counts the years found in the log, not years of the loan: payment
// 25 still opens the 1st year.
TEST_F(LogReportTest, ALogTakenOverFromAnExistingLoanStartsAtItsPayment) {
  h.writeFile("SMITH.LOG", logOf({{25, 71594, 9.5, 800, 755.4951, 44.51, 95387.66},
                                  {26, 81594, 9.5, 800, 755.1356, 44.86, 95342.80}}));
  run("S");
  EXPECT_EQ(h.at(4, 1, 77), "    25  07/15/94   9.500%     800.00      755.50        44.51       95,387.66");
  EXPECT_EQ(h.at(5, 1, 6), "    26");
  EXPECT_EQ(h.at(6, 1, 77), kSeparator);
  EXPECT_EQ(h.at(7, 1, 22), "   +++  1st year /1994");
}

// A line that does not read is named where its payment would stand, counts for nothing, and
// the lines after it are read as ever.
struct DamagedLine {
  // Used as the test's name, so it may hold letters, digits and underscores but no blanks.
  const char* title;
  // Carries its own line end, because the test sets it between two whole lines without adding one.
  std::string line;
  std::string failure;
};

class LogReportDamagedLine : public LogReportTest,
                             public ::testing::WithParamInterface<DamagedLine> {};

TEST_P(LogReportDamagedLine, IsNamedInItsPlace) {
  const DamagedLine& c = GetParam();
  h.writeFile("SMITH.LOG", logLine({6, 31594, 10, 877.57, 833.3333333333334, 44.24, 99955.76}) +
                               c.line +
                               logLine({8, 41594, 10, 877.57, 832.9646666666666, 44.61, 99911.15}));
  run("S");
  EXPECT_EQ(h.at(4, 1, 6), "     6");
  const std::string named = "   SMITH.LOG line 2 cannot be read: " + c.failure;
  // The whole row is compared, so a payment half printed before the failure was noticed would be
  // caught.
  EXPECT_EQ(h.row(5), named + blanks(80 - static_cast<int>(named.size())));
  EXPECT_EQ(h.attr(5, 4), attr(12, 0));
  EXPECT_EQ(h.at(6, 1, 6), "     8");
  EXPECT_EQ(h.at(8, 1, 77), "   +++  1st year /1994      1,755.14    1,666.29        88.85       99,911.15");
}

// A sound line has eight items. ItemsLost has two and runs out, AnItemTooMany has nine; the other
// three have the right count but one item that gives no usable number. 1D+999 is well formed, with
// D as its exponent letter, but lies beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Lines, LogReportDamagedLine,
    ::testing::Values(
        DamagedLine{"ItemsLost", "   7             31594\r\n", "Input past end of file"},
        DamagedLine{"LettersForANumber", " 7 31594 10 877.57 abc 44.24 99955.76 31594\r\n",
                    "Bad number"},
        DamagedLine{"AnItemTooMany", " 7 31594 10 877.57 833.33 44.24 99955.76 31594 1\r\n",
                    "Bad record"},
        DamagedLine{"ASignForANumber", " 7 31594 10 877.57 - 44.24 99955.76 31594\r\n",
                    "Bad number"},
        DamagedLine{"NoFiniteNumber", " 7 31594 10 1D+999 833.33 44.24 99955.76 31594\r\n",
                    "Bad number"}),
    [](const ::testing::TestParamInfo<DamagedLine>& info) { return std::string(info.param.title); });

// If a blank line were read as a payment, a failure row would follow payment 3 and push the 1995
// year line below row 6. One of the two lines holds blanks and the other is empty, so both forms
// are covered.
TEST_F(LogReportTest, BlankLinesAtTheEndAreNoLines) {
  h.writeFile("SMITH.LOG", logOf({{1, 111594, 10, 877.57, 833.3333333333334, 44.24, 99955.76},
                                  {2, 121594, 10, 900, 832.9646666666666, 67.04, 99888.72},
                                  {3, 11595, 10, 877.57, 832.4060000000001, 45.16, 99843.56}}) +
                               "\r\n  \r\n");
  run("S");
  EXPECT_EQ(h.at(7, 1, 77), "   +++  1st year /1994      1,777.57    1,666.29       111.28       99,888.72");
  h.type("x");
  EXPECT_EQ(h.at(4, 1, 6), "     3");
  EXPECT_EQ(h.at(6, 1, 77), "   +++  2nd year /1995        877.57      832.41        45.16       99,843.56");
  EXPECT_EQ(h.at(8, 1, 77), "   +++ Totals to date       2,655.14    2,498.70       156.44       99,843.56");
}

// A reader that took number 0 to mean no payment would drop the first row, and with it 877.57 from
// the year's sum.
TEST_F(LogReportTest, APaymentNumberedZeroIsAPaymentLikeAnyOther) {
  // existing with -1 payments paid numbers the first posting 0.
  h.writeFile("SMITH.LOG", logOf({{0, 31594, 10, 877.57, 833.3333333333334, 44.24, 99955.76},
                                  {1, 41594, 10, 877.57, 832.9646666666666, 44.61, 99911.15}}));
  run("S");
  EXPECT_EQ(h.at(4, 1, 6), "     0");
  EXPECT_EQ(h.at(5, 1, 6), "     1");
  EXPECT_EQ(h.at(7, 1, 77), "   +++  1st year /1994      1,755.14    1,666.29        88.85       99,911.15");
}

// No log is written here. The report treats that as a log without payments: no message, no year
// line and no totals, but still the wait for a key.
TEST_F(LogReportTest, AMissingLogShowsTheHeadingsAndTheClosingSeparator) {
  run("S");
  expectHeading();
  EXPECT_EQ(h.at(4, 1, 77), kSeparator);
  EXPECT_EQ(h.row(5), blanks(80));
  EXPECT_FALSE(h.ended());
  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gNext, LogNext::Restart);
}

// Enter is among the ignored keys, so the question has no default answer and the report stays
// waiting.
TEST_F(LogReportTest, TheChoiceIgnoresOtherKeys) {
  run("x\r" + key::down());
  EXPECT_EQ(h.at(14, 29, 22), "<S>creen or <P>rinter?");
  EXPECT_EQ(h.attr(14, 29), attr(11, 1));
  EXPECT_FALSE(h.ended());
}

// The two payments lie in different years, yet the list runs on without year lines, separators or
// totals. The body ends right after P, as there is no page to wait at.
TEST_F(LogReportTest, PrinterGetsTheHeadingAndOneLinePerPaymentAndNothingElse) {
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
  EXPECT_EQ(h.at(14, 30, 20), "* * * PRINTING * * *");
  EXPECT_EQ(h.attr(14, 30), attr(15, 0));
  EXPECT_EQ(h.row(4), blanks(80));
}

TEST_F(LogReportTest, PrinterWithoutALogGetsTheHeadingOnly) {
  run("p");
  EXPECT_TRUE(h.ended());
  const std::string out = h.printer();
  EXPECT_EQ(out.substr(out.size() - 11), "Balance\r\n\r\n");
  // Three lines of loan data, a blank one, two lines of column titles and another blank one make
  // seven.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 7);
}

// The report on the whole road through kt777o, from logs as they were written: the loan
// opened, the print question, the screen.
class LogReportRoadTest : public kt::test::PaylogTest {
 protected:
  // The balance file as the log's last posting left it: its date that line's.
  void showReport(const std::string& log) {
    std::vector<std::string> items;
    // The search starts at size - 2 to step over the log's own final line feed. With a single line
    // rfind returns npos, and npos + 1 wraps to 0, which takes the whole log. The log must
    // therefore end in a line feed.
    const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
    std::istringstream in(last);
    for (std::string item; in >> item;) items.push_back(item);
    // Puts back the zeros the number lost: 11551 becomes 011551, and 123 becomes 000123. A date
    // item of more than six digits would make the count wrap round, so callers must keep to six.
    const std::string mmddyy = std::string(6 - items[1].size(), '0') + items[1];
    const std::string date = mmddyy.substr(0, 2) + "-" + mmddyy.substr(2, 2) + "-" + mmddyy.substr(4);
    // The balance file has to agree with the log for the loan to open: the next number is the last
    // one plus one, the balance is the seventh item, and the date is that of the last line. A last
    // payment 9 of 10/01/00 gives 10 and 10-01-00.
    writeLoan("LOAN", " " + std::to_string(std::stoi(items[0]) + 1) + " \r\n " + items[6] +
                          " \r\n" + date + "\r\n 0 \r\n");
    h.writeFile("LOAN.LOG", log);
    start();
    // The name, Enter, and e for an existing loan.
    h.type("LOAN\re");
    h.type("nnny");  // today, no deletion, same rate, print
    // Chooses the screen, which leaves the report at the wait of its first page for the caller to
    // check.
    h.type("s");
  }
  // Rows from `first` on, each line blank to the row's end.
  void expectLines(int first, const std::vector<std::string>& lines) {
    // An empty string in the list asks for a row that is blank across all 80 columns.
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const int r = first + static_cast<int>(k);
      EXPECT_EQ(h.row(r), lines[k] + blanks(80 - static_cast<int>(lines[k].size()))) << "row " << r;
    }
  }
};

// Years 50 and 51 sit on either side of the century rule; 10/01/00 keeps its month of two
// digits; a balance of 0 after a year break is PAID.
TEST_F(LogReportRoadTest, CenturyRuleAndPaidAfterThreeYears) {
  // The years read 2050, 1951 and 2000 in turn, so a page break comes wherever the year differs
  // from the one before, even when it goes backwards.
  showReport(
      " 7             121550        9             100           50.005        49.995        900.004       121550\r\n"
      " 8             11551         9             100           49.75         50.25         849.75        11551\r\n"
      " 9             100100        9             849.75        0             849.75        0             100100\r\n");
  // Amounts with a third decimal are rounded for display: 50.005 shows as 50.01, 49.995 as 50.00
  // and the balance 900.004 as 900.00.
  expectLines(4, {
      "     7  12/15/50   9.000%     100.00       50.01        50.00          900.00",
      kSeparator,
      "   +++  1st year /2050        100.00       50.01        50.00          900.00",
  });
  h.type(" ");
  expectLines(4, {
      "     8  01/15/51   9.000%     100.00       49.75        50.25          849.75",
      kSeparator,
      "   +++  2nd year /1951        100.00       49.75        50.25          849.75",
  });
  h.type(" ");
  // Interest to date is built from the rounded cents, 50.01 + 49.75 + 0.00 = 99.76, and principal
  // is 50.00 + 50.25 + 849.75 = 950.00.
  expectLines(4, {
      "     9  10/01/00   9.000%     849.75        0.00       849.75            0.00",
      kSeparator,
      "   +++  3rd year /2000        849.75        0.00       849.75            0.00",
      kSeparator,
      "   +++ Totals to date       1,049.75       99.76       950.00            0.00",
      rep(3, 219) + "                          * * *  P A I D  * * *                           ",
      kSeparator,
  });
  EXPECT_EQ(h.attr(9, 3), attr(0, 12));
}

// 22 payments in one year: no page break within it, so the text window scrolls and the
// heading goes off the top; row 25 keeps its banner.
TEST_F(LogReportRoadTest, AYearLongerThanThePageScrollsTheWindow) {
  showReport(
      " 1             10695         6             250           46.15         203.85        19796.15      10695\r\n"
      " 2             12095         6             250           45.68         204.32        19591.83      12095\r\n"
      " 3             20395         6             250           45.21         204.79        19387.04      20395\r\n"
      " 4             21795         6             250           44.74         205.26        19181.78      21795\r\n"
      " 5             30395         6             250           44.27         205.73        18976.05      30395\r\n"
      " 6             31795         6             250           43.79         206.21        18769.84      31795\r\n"
      " 7             33195         6             250           43.32         206.68        18563.16      33195\r\n"
      " 8             41495         6             250           42.84         207.16        18356         41495\r\n"
      " 9             42895         6             250           42.36         207.64        18148.36      42895\r\n"
      " 10            51295         6             250           41.88         208.12        17940.24      51295\r\n"
      " 11            52695         6             250           41.4          208.6         17731.64      52695\r\n"
      " 12            60995         6             250           40.92         209.08        17522.56      60995\r\n"
      " 13            62395         6             250           40.44         209.56        17313         62395\r\n"
      " 14            70795         6             250           39.95         210.05        17102.95      70795\r\n"
      " 15            72195         6             250           39.47         210.53        16892.42      72195\r\n"
      " 16            80495         6             250           38.98         211.02        16681.4       80495\r\n"
      " 17            81895         6             250           38.5          211.5         16469.9       81895\r\n"
      " 18            90195         6             250           38.01         211.99        16257.91      90195\r\n"
      " 19            91595         6             250           37.52         212.48        16045.43      91595\r\n"
      " 20            92995         6             250           37.03         212.97        15832.46      92995\r\n"
      " 21            101395        6             250           36.54         213.46        15619         101395\r\n"
      " 22            102795        6             250           36.04         213.96        15405.04      102795\r\n");
  // Three heading rows, 22 payments, and the year line between two separators make 28 rows, and
  // the cursor then stands on a 29th. A window of 24 rows has scrolled by five: the heading and
  // payments 1 and 2 are gone, payment 3 is in row 1 and payment 22 in row 20.
  expectLines(1, {"     3  02/03/95   6.000%     250.00       45.21       204.79       19,387.04"});
  expectLines(20, {
      "    22  10/27/95   6.000%     250.00       36.04       213.96       15,405.04",
      kSeparator,
      "   +++  1st year /1995      5,500.00      905.04     4,594.96       15,405.04",
      kSeparator,
      "",
  });
  EXPECT_EQ(h.at(25, 22, 38), "  (LOAN.log) / any key to continue..  ");
}

// A date that is no date (the date entry checks nothing): a record whose date number is 123.
TEST_F(LogReportRoadTest, ADateNumberOfThreeDigitsIsShownWithoutFailing) {
  // The interest of 750 exceeds the payment of 500, so the principal is negative and must show its
  // sign. In the balance file the date becomes 00-01-23.
  showReport(" 3             123           10            500           750           -250          90250         123\r\n");
  EXPECT_EQ(h.at(4, 1, 8), "     3  ");
  EXPECT_EQ(h.at(4, 17, 61), "  10.000%     500.00      750.00      -250.00       90,250.00");
  EXPECT_EQ(h.at(4, 9, 8), "0 / 1/23");  // no month digit before the day: "0" alone
  // The last two digits still count as the year, and 23 falls on the 2000 side of the century
  // rule.
  EXPECT_EQ(h.at(6, 1, 22), "   +++  1st year /2023");
  // The key ends the report, and kt777o goes on to its title screen, so the odd date has not
  // stopped the program.
  h.type(" ");
  EXPECT_EQ(h.at(9, 24, 33), "PAYMENT LOG / (Post Amortization)");
}

}  // namespace
