// Whole roads through both programs and a loan's whole life; and a loan of 55,000 at 7.375 %
// for 180 months posted a dozen times across two year ends (amounts below the minimum, 0,
// negative, larger than the balance, a rate change, N at the confirmation, the paid contract),
// every file byte after each posting, then its log report on the screen and on the printer.
// The figures were worked out apart from the program.
#include <string>
#include <vector>

#include "console/keys.h"
#include "tests/paylog/paylog_fixture.h"
#include "tests/support/unsynced_files.h"

namespace kt::test {
namespace {

namespace key = console::key;

const std::string kSep = "   " + rep(74, 205);

// One posting to the loan: keys from the date question to the posting screen, the amount
// keys, and what the screen and the files must show.
struct Posting {
  std::string route;      // from "Change date?" to the posting screen
  std::string amount;     // at "Actual payment?" (empty: a paid contract, no entry)
  std::string amortized;  // 10, 25: "Amortized payment: ..."
  std::string offered;    // 11, 42: the default amount
  bool previousHint;      // "  Default = previous payment amount" instead of the minimum
  std::string split[4];   // rows 12 to 15 of the confirmation
  std::string terms, balance, logLine;
};

const char* const kTerms7375 = "Ann Lee\r\nCoastal Bank\r\n 55000 \r\n 7.375 \r\n 180 \r\n";
const char* const kTerms825 = "Ann Lee\r\nCoastal Bank\r\n 55000 \r\n 8.25 \r\n 180 \r\n";

const std::vector<Posting>& postings() {
  static const std::vector<Posting> rows = {
      {"y101594\r\r", "\r", "Amortized payment:        505.96  ", "         505.96", false,
       {"Applied to interest:      338.02", "Applied to principal:     167.94",
        "Previous balance:      55,000.00", "New balance:           54,832.06"},
       kTerms7375, " 2 \r\n 54832.06 \r\n10/15/94\r\n 0 \r\n",
       " 1             101594        7.375         505.9578265971237           338.0208333333333  "
       "         167.94        54832.06      101594\r\n"},
      {"y111594\r\r", "600\r", "Amortized payment:        505.96  ", "         505.96", false,
       {"Applied to interest:      336.99", "Applied to principal:     263.01",
        "Previous balance:      54,832.06", "New balance:           54,569.05"},
       kTerms7375, " 3 \r\n 54569.05 \r\n11/15/94\r\n 600 \r\n",
       " 2             111594        7.375         600           336.9887020833334           263.01"
       "        54569.05      111594\r\n"},
      // 0 typed takes the previous amount.
      {"y121594\r\r", "0\r", "Amortized payment:        505.96  ", "         600.00", true,
       {"Applied to interest:      335.37", "Applied to principal:     264.63",
        "Previous balance:      54,569.05", "New balance:           54,304.42"},
       kTerms7375, " 4 \r\n 54304.42000000001 \r\n12/15/94\r\n 600 \r\n",
       " 3             121594        7.375         600           335.3722864583333           264.63"
       "        54304.42000000001           121594\r\n"},
      // Below the minimum: accepted as it is.
      {"y011595\r\r", "400\r", "Amortized payment:        505.96  ", "         600.00", true,
       {"Applied to interest:      333.75", "Applied to principal:      66.25",
        "Previous balance:      54,304.42", "New balance:           54,238.17"},
       kTerms7375, " 5 \r\n 54238.17 \r\n01/15/95\r\n 400 \r\n",
       " 4             11595         7.375         400           333.7459145833334           66.25 "
       "        54238.17      11595\r\n"},
      // Negative: a payment of 0, the interest added to the balance; the amount typed stays
      // the previous amount.
      {"y021595\r\r", "-5\r", "Amortized payment:        505.96  ", "         400.00", true,
       {"Applied to interest:      333.34", "Applied to principal:    -333.34",
        "Previous balance:      54,238.17", "New balance:           54,571.51"},
       kTerms7375, " 6 \r\n 54571.50999999999 \r\n02/15/95\r\n-5 \r\n",
       " 5             21595         7.375         0             333.338753125              -333.34"
       "        54571.50999999999           21595\r\n"},
      // So -5.00 is offered, under the minimum's hint (it is not above 0); -5 typed again
      // posts 0 again.
      {"y031595\r\r", "-5\r", "Amortized payment:        505.96  ", "          -5.00", false,
       {"Applied to interest:      335.39", "Applied to principal:    -335.39",
        "Previous balance:      54,571.51", "New balance:           54,906.90"},
       kTerms7375, " 7 \r\n 54906.9 \r\n03/15/95\r\n-5 \r\n",
       " 6             31595         7.375         0             335.3874052083333          -335.39"
       "        54906.9       31595\r\n"},
      // The rate changed to 8.25 on the way: the level payment of the first financing at it.
      {"y041595\rny8.25\r", "1000\r", "Amortized payment:        533.58  ", "          -5.00", false,
       {"Applied to interest:      377.48", "Applied to principal:     622.52",
        "Previous balance:      54,906.90", "New balance:           54,284.38"},
       kTerms825, " 8 \r\n 54284.38 \r\n04/15/95\r\n 1000 \r\n",
       " 7             41595         8.25          1000          377.4849375   622.52        "
       "54284.38      41595\r\n"},
      // 750, N at the confirmation, then Enter: the minimum, and 0 stored as the default.
      {"y061595\r\r", "750\rn\r", "Amortized payment:        533.58  ", "       1,000.00", true,
       {"Applied to interest:      373.21", "Applied to principal:     160.37",
        "Previous balance:      54,284.38", "New balance:           54,124.01"},
       kTerms825, " 9 \r\n 54124.00999999999 \r\n06/15/95\r\n 0 \r\n",
       " 8             61595         8.25          533.5771967862133           373.2051125   "
       "160.3700000000001           54124.00999999999           61595\r\n"},
      // Today's date by N, through all three questions.
      {"nnnn", "\r", "Amortized payment:        533.58  ", "         533.58", false,
       {"Applied to interest:      372.10", "Applied to principal:     161.48",
        "Previous balance:      54,124.01", "New balance:           53,962.53"},
       kTerms825, " 10 \r\n 53962.53 \r\n12-15-95\r\n 0 \r\n",
       " 9             121595        8.25          533.5771967862133           372.1025687499999 "
       "          161.48        53962.53      121595\r\n"},
      // Blanks inside a number are ignored; the interest text fills its zone to the end.
      {"y011596\r\r", "  1 234.5\r", "Amortized payment:        533.58  ", "         533.58", false,
       {"Applied to interest:      370.99", "Applied to principal:     863.51",
        "Previous balance:      53,962.53", "New balance:           53,099.02"},
       kTerms825, " 11 \r\n 53099.02 \r\n01/15/96\r\n 1234.5 \r\n",
       " 10            11596         8.25          1234.5        370.99239375                "
       "863.51        53099.02      11596\r\n"},
      // More than the balance: accepted, the balance goes negative.
      {"y021596\r\r", "60000\r", "Amortized payment:        533.58  ", "       1,234.50", true,
       {"Applied to interest:      365.06", "Applied to principal:  59,634.94",
        "Previous balance:      53,099.02", "New balance:           -6,535.92"},
       kTerms825, " 12 \r\n-6535.920000000006 \r\n02/15/96\r\n 60000 \r\n",
       " 11            21596         8.25          60000         365.0557625   59634.94     "
       "-6535.920000000006           21596\r\n"},
      // Paid: the default becomes the pay-off of the negative balance; Y records 0.
      {"y031596\r\r", "", "Amortized payment:          0.00  ", "", false,
       {"Applied to interest:        0.00", "Applied to principal:       0.00",
        "Previous balance:      -6,535.92", "New balance:           -6,535.92"},
       kTerms825, " 13 \r\n-6535.920000000006 \r\n03/15/96\r\n-6580.854450000006 \r\n",
       " 12            31596         8.25          0             0             0            "
       "-6535.920000000006           31596\r\n"},
  };
  return rows;
}

class JourneyTest : public PaylogTest {
 protected:
  void SetUp() override {
    h.useFiles(std::make_unique<UnsyncedFiles>(h.dir()));
    PaylogTest::SetUp();
  }

  // The dozen postings, each checked on the screen and in the files; ends at the
  // after-posting question of the last.
  void postAll() {
    start();
    h.type("Mort55\r");
    h.type("n");
    h.type("Ann Lee\rCoastal Bank\r55000\r7.375\r180\r");
    h.type("a");
    std::string log;
    for (std::size_t k = 0; k < postings().size(); ++k) {
      const Posting& p = postings()[k];
      SCOPED_TRACE("posting " + std::to_string(k + 1));
      if (k > 0) {
        h.type("n");  // the after-posting question of the one before
        h.type("'");  // the last file, opened as existing
        EXPECT_EQ(h.at(23, 18, 46), "  Default date = 12/15/95 / (apostrophe = yes)");
      }
      h.type(p.route);
      if (p.route.find("8.25") != std::string::npos) {
        // The new rate over the heading's figure, in the frame's colours.
        EXPECT_EQ(h.at(4, 3, 28), "Interest:" + blanks(13) + "8.250%");
        EXPECT_EQ(h.attr(4, 24), attr(11, 1));
      }
      EXPECT_EQ(h.at(10, 25, 34), p.amortized);
      if (p.amount.empty()) {
        // Paid: straight on to the confirmation, over the default and its hint (the default
        // shows in the balance file).
        EXPECT_EQ(h.at(11, 25, 32), "CONTRACT PAID.....   Press <Esc>");
        EXPECT_EQ(h.attr(11, 25), attr(14, 1));
        EXPECT_EQ(h.beeps(), 1);
      } else {
        EXPECT_EQ(h.at(11, 42, 15), p.offered);
        if (p.previousHint) {
          EXPECT_EQ(h.at(23, 23, 35), "  Default = previous payment amount");
          EXPECT_EQ(h.attr(23, 23), attr(11, 0));
        } else {
          EXPECT_EQ(h.at(23, 27, 27), "  Default = minimum payment");
          EXPECT_EQ(h.attr(23, 27), attr(7, 0));
        }
        h.type(p.amount);
      }
      for (int r = 0; r < 4; ++r) EXPECT_EQ(h.at(12 + r, 25, 32), p.split[r]) << "row " << 12 + r;
      h.type("y");
      log += p.logLine;
      EXPECT_EQ(h.file("kt1036.cxx"), "Mort55\r\n");
      EXPECT_EQ(h.file("Mort55.DAT"), p.terms);
      EXPECT_EQ(h.file("Mort55.BAL"), p.balance);
      EXPECT_EQ(h.file("Mort55.LOG"), log);
      EXPECT_EQ(h.at(12, 29, 24), "Print payment log? (Y/N)");
    }
  }
  void expectHeading() {
    EXPECT_EQ(h.row(1), "   Pmt                       Amount of   Applied      Applied           New   " +
                            blanks(2));
    EXPECT_EQ(h.row(2), "   Num   Date      Int(%)    Payments    to Int.      to Prin.        Balance" +
                            blanks(3));
    EXPECT_EQ(h.at(3, 1, 77), kSep);
    EXPECT_EQ(h.attr(1, 4), attr(14, 0));
    EXPECT_EQ(h.at(25, 1, 80), blanks(3) + rep(18, 205) + "  (Mort55.log) / any key to continue..  " +
                                   rep(16, 205) + blanks(3));
    EXPECT_EQ(h.attr(25, 4), attr(14, 0));
    EXPECT_EQ(h.attr(25, 22), attr(11, 0));
  }
  // Rows from 4 on, then the rest of the text window blank.
  void expectLines(const std::vector<std::string>& lines) {
    int r = 4;
    for (const std::string& l : lines) {
      EXPECT_EQ(h.at(r, 1, 77), l) << "row " << r;
      EXPECT_EQ(h.at(r, 78, 3), blanks(3)) << "row " << r;
      ++r;
    }
    for (; r <= 24; ++r) EXPECT_EQ(h.row(r), blanks(80)) << "row " << r;
  }
};

TEST_F(JourneyTest, NewLoanTwoPostingsAcrossRunsAndBackToMain) {
  h.start("ktmain");
  h.type("p");
  ASSERT_EQ(h.program(), "kt777o");
  setUpNewLoan("HOME", "Ann Lee\rCity Bank\r100000\r10\r360\r");
  h.type("\r\ry");  // Express, the minimum, yes
  h.type("n");
  h.type("\r");  // Enter at the name entry: back to ktmain
  ASSERT_EQ(h.program(), "ktmain");
  EXPECT_EQ(h.at(13, 26, 22), "   Select choice: _   ");
  EXPECT_EQ(h.file("kt1036.cxx"), "HOME\r\n");

  h.setDate(1994, 4, 15);
  h.type("p");
  ASSERT_EQ(h.program(), "kt777o");
  EXPECT_EQ(h.at(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  h.type("'");
  EXPECT_EQ(h.at(1, 3, 19), "Mortgagee: Ann Lee ");
  EXPECT_EQ(h.at(6, 3, 28), "Balance:" + blanks(11) + "99,955.76");
  EXPECT_EQ(h.at(7, 3, 28), "Last payment date:  03-15-94");
  EXPECT_EQ(h.at(23, 18, 46), "  Default date = 04/15/94 / (apostrophe = yes)");
  h.type("y041594\r");
  h.type("\r");  // Express past the questions before posting
  h.type("900\ry");
  EXPECT_EQ(h.file("HOME.BAL"), " 3 \r\n 99888.72 \r\n04/15/94\r\n 900 \r\n");
  const std::string log = h.file("HOME.LOG");
  EXPECT_EQ(log.substr(log.find("\r\n") + 2),
            logLine({" 2", " 41594", " 10", " 900", " 832.9646666666666", " 67.03999999999996",
                     " 99888.72"},
                    " 41594"));
  h.type("n");
  h.type("\x1b");
  ASSERT_EQ(h.program(), "ktmain");
  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.file("KT1034.CXX"), " 2 \r\n");
}

TEST_F(JourneyTest, ThreeHundredSixtyLevelPaymentsPayTheLoanOff) {
  start();
  setUpNewLoan("HOME", "Ann Lee\rCity Bank\r100000\r10\r360\r");
  h.type("\r\ry");
  for (int payment = 2; payment <= 360; ++payment) {
    h.type("n");
    h.type("'");
    h.type("\r\ry");
  }
  // The last payment was capped at the balance and its interest.
  EXPECT_EQ(h.file("HOME.BAL"), " 361 \r\n 0 \r\n03-15-94\r\n 0 \r\n");
  const std::string log = h.file("HOME.LOG");
  const std::size_t lastLine = log.rfind("\r\n", log.size() - 3) + 2;
  EXPECT_EQ(log.substr(lastLine), logLine({" 360", " 31594", " 10", " 881.5354166666666",
                                           " 7.285416666666666", " 874.25", " 0"},
                                          " 31594"));
  h.type("n");
  h.type("'");
  h.type("\r");
  EXPECT_EQ(h.at(11, 25, 32), "CONTRACT PAID.....   Press <Esc>");
}

TEST_F(JourneyTest, ADozenPostingsAcrossTwoYearEndsThenTheReportOnScreenAndPrinter) {
  h.setDate(1995, 12, 15);
  postAll();
  if (HasFailure()) return;

  // The report on the screen, a calendar year a page.
  h.type("y");
  EXPECT_EQ(h.at(14, 29, 22), "<S>creen or <P>rinter?");
  h.type("x");  // ignored
  EXPECT_EQ(h.at(14, 29, 22), "<S>creen or <P>rinter?");
  h.type("s");
  expectHeading();
  expectLines({
      "     1  10/15/94   7.375%     505.96      338.02       167.94       54,832.06",
      "     2  11/15/94   7.375%     600.00      336.99       263.01       54,569.05",
      "     3  12/15/94   7.375%     600.00      335.37       264.63       54,304.42",
      kSep,
      "   +++  1st year /1994      1,705.96    1,010.38       695.58       54,304.42",
  });
  EXPECT_EQ(h.attr(4, 6), attr(11, 0));
  EXPECT_EQ(h.attr(7, 4), attr(14, 0));
  EXPECT_EQ(h.attr(8, 4), attr(10, 0));
  h.type("z");
  expectHeading();
  expectLines({
      "     4  01/15/95   7.375%     400.00      333.75        66.25       54,238.17",
      "     5  02/15/95   7.375%       0.00      333.34      -333.34       54,571.51",
      "     6  03/15/95   7.375%       0.00      335.39      -335.39       54,906.90",
      "     7  04/15/95   8.250%   1,000.00      377.48       622.52       54,284.38",
      "     8  06/15/95   8.250%     533.58      373.21       160.37       54,124.01",
      "     9  12/15/95   8.250%     533.58      372.10       161.48       53,962.53",
      kSep,
      "   +++  2nd year /1995      2,467.16    2,125.27       341.89       53,962.53",
  });
  h.type(key::fn(3));  // any key, also one without a character
  expectHeading();
  expectLines({
      "    10  01/15/96   8.250%   1,234.50      370.99       863.51       53,099.02",
      "    11  02/15/96   8.250%  60,000.00      365.06    59,634.94       -6,535.92",
      "    12  03/15/96   8.250%       0.00        0.00         0.00       -6,535.92",
      kSep,
      "   +++  3rd year /1996     61,234.50      736.05    60,498.45       -6,535.92",
      kSep,
      "   +++ Totals to date      65,407.62    3,871.70    61,535.92       -6,535.92",
      rep(3, 219) + "                          * * *  P A I D  * * *                           ",
      kSep,
  });
  EXPECT_EQ(h.attr(10, 4), attr(15, 0));
  EXPECT_EQ(h.attr(11, 1), attr(0, 12));
  EXPECT_EQ(h.attr(11, 40), attr(0, 12));
  EXPECT_EQ(h.attr(12, 4), attr(14, 0));
  const std::string log = h.file("Mort55.LOG");
  h.type(" ");  // the last page wait: back to the file screen
  EXPECT_EQ(h.at(9, 24, 33), "PAYMENT LOG / (Post Amortization)");
  EXPECT_EQ(h.at(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  EXPECT_EQ(h.file("Mort55.LOG"), log);  // the report changes no file

  // The printer, from the print question before a posting; the rate in force is 8.25.
  h.type("'");
  h.type("n");  // today's date
  h.type("n");  // no deletion
  EXPECT_EQ(h.at(15, 25, 27), "Change interest rate? (Y/N)");
  h.type("n");
  EXPECT_EQ(h.at(16, 25, 24), "Print payment log? (Y/N)");
  h.type("y");
  h.type("p");
  EXPECT_EQ(h.printer(),
            "   Ann Lee, Mortgagee\r\n"
            "   Coastal Bank, Mortgagor\r\n"
            "   Principal:    55,000.00   Term:  180 months   Interest:  8.250%\r\n"
            "\r\n"
            "   Pmt                      Amount of    Applied      Applied\r\n"
            "   Num  Date      Int(%)    Payment      to Int.      to Prin.       Balance\r\n"
            "\r\n"
            "    1  10/15/94   7.375%     505.96      338.02       167.94       54,832.06\r\n"
            "    2  11/15/94   7.375%     600.00      336.99       263.01       54,569.05\r\n"
            "    3  12/15/94   7.375%     600.00      335.37       264.63       54,304.42\r\n"
            "    4  01/15/95   7.375%     400.00      333.75        66.25       54,238.17\r\n"
            "    5  02/15/95   7.375%       0.00      333.34      -333.34       54,571.51\r\n"
            "    6  03/15/95   7.375%       0.00      335.39      -335.39       54,906.90\r\n"
            "    7  04/15/95   8.250%   1,000.00      377.48       622.52       54,284.38\r\n"
            "    8  06/15/95   8.250%     533.58      373.21       160.37       54,124.01\r\n"
            "    9  12/15/95   8.250%     533.58      372.10       161.48       53,962.53\r\n"
            "   10  01/15/96   8.250%   1,234.50      370.99       863.51       53,099.02\r\n"
            "   11  02/15/96   8.250%  60,000.00      365.06    59,634.94       -6,535.92\r\n"
            "   12  03/15/96   8.250%       0.00        0.00         0.00       -6,535.92\r\n");
  // Straight back to the file screen, nothing posted.
  EXPECT_EQ(h.at(9, 24, 33), "PAYMENT LOG / (Post Amortization)");
  EXPECT_EQ(h.file("Mort55.LOG"), log);
  EXPECT_EQ(h.file("Mort55.BAL"), postings().back().balance);
}

}  // namespace
}  // namespace kt::test
