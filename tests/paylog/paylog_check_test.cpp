// Outside-in checks of kt777o on cases of our own: a loan of 55,000 at 7.375 % for 180 months
// posted a dozen times across two year ends (amounts below the minimum, 0, negative, larger
// than the balance, a rate change, N at the confirmation, the paid contract), every file byte
// after each posting, the log report on the screen and on the printer, and the key tables of
// the name and date entries. The figures were worked out apart from the program.
#include <string>
#include <vector>

#include "console/keys.h"
#include "tests/paylog/paylog_fixture.h"

namespace paylog {}
using namespace paylog;  // NOLINT: until the tests are regrouped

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
      // Negative: a payment of 0, the interest added to the balance, -5 kept as the default.
      {"y021595\r\r", "-5\r", "Amortized payment:        505.96  ", "         400.00", true,
       {"Applied to interest:      333.34", "Applied to principal:    -333.34",
        "Previous balance:      54,238.17", "New balance:           54,571.51"},
       kTerms7375, " 6 \r\n 54571.50999999999 \r\n02/15/95\r\n-5 \r\n",
       " 5             21595         7.375         0             333.338753125              -333.34"
       "        54571.50999999999           21595\r\n"},
      // Enter takes the default -5 and so posts 0 again, under the minimum-payment hint.
      {"y031595\r\r", "\r", "Amortized payment:        505.96  ", "          -5.00", false,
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

class PaylogCheckTest : public PaylogTest {
 protected:
  void SetUp() override {
    PaylogTest::SetUp();
    h.setDate(1995, 12, 15);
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
        EXPECT_EQ(h.at(4, 3, 28), "Interest:" + spaces(13) + "8.250%");
        EXPECT_EQ(h.attr(4, 24), colours(11, 1));
      }
      EXPECT_EQ(h.at(10, 25, 34), p.amortized);
      if (p.amount.empty()) {
        // Paid: straight on to the confirmation, over the default and its hint (the default
        // shows in the balance file).
        EXPECT_EQ(h.at(11, 25, 32), "CONTRACT PAID.....   Press <Esc>");
        EXPECT_EQ(h.attr(11, 25), colours(14, 1));
        EXPECT_EQ(h.beeps(), 1);
      } else {
        EXPECT_EQ(h.at(11, 42, 15), p.offered);
        if (p.previousHint) {
          EXPECT_EQ(h.at(23, 23, 35), "  Default = previous payment amount");
          EXPECT_EQ(h.attr(23, 23), colours(11, 0));
        } else {
          EXPECT_EQ(h.at(23, 27, 27), "  Default = minimum payment");
          EXPECT_EQ(h.attr(23, 27), colours(7, 0));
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
                            spaces(2));
    EXPECT_EQ(h.row(2), "   Num   Date      Int(%)    Payments    to Int.      to Prin.        Balance" +
                            spaces(3));
    EXPECT_EQ(h.at(3, 1, 77), kSep);
    EXPECT_EQ(h.attr(1, 4), colours(14, 0));
    EXPECT_EQ(h.at(25, 1, 80), spaces(3) + rep(18, 205) + "  (Mort55.log) / any key to continue..  " +
                                   rep(16, 205) + spaces(3));
    EXPECT_EQ(h.attr(25, 4), colours(14, 0));
    EXPECT_EQ(h.attr(25, 22), colours(11, 0));
  }
  // Rows from 4 on, then the rest of the text window blank.
  void expectLines(const std::vector<std::string>& lines) {
    int r = 4;
    for (const std::string& l : lines) {
      EXPECT_EQ(h.at(r, 1, 77), l) << "row " << r;
      EXPECT_EQ(h.at(r, 78, 3), spaces(3)) << "row " << r;
      ++r;
    }
    for (; r <= 24; ++r) EXPECT_EQ(h.row(r), spaces(80)) << "row " << r;
  }
};

TEST_F(PaylogCheckTest, ADozenPostingsAcrossTwoYearEndsThenTheReportOnScreenAndPrinter) {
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
  EXPECT_EQ(h.attr(4, 6), colours(11, 0));
  EXPECT_EQ(h.attr(7, 4), colours(14, 0));
  EXPECT_EQ(h.attr(8, 4), colours(10, 0));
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
  EXPECT_EQ(h.attr(10, 4), colours(15, 0));
  EXPECT_EQ(h.attr(11, 1), colours(0, 12));
  EXPECT_EQ(h.attr(11, 40), colours(0, 12));
  EXPECT_EQ(h.attr(12, 4), colours(14, 0));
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

// The name entry's key table at every position. Each row types the characters before the
// position, one key, and a name's end; what the key did shows in "[name.log]".
struct NameKey {
  int position;     // 1 to 8, 9 after the eighth
  std::string key;
  bool taken;       // becomes the position's character
};

class NameKeyTest : public PaylogTest, public ::testing::WithParamInterface<NameKey> {};

TEST_P(NameKeyTest, KeyAtItsPosition) {
  const NameKey& c = GetParam();
  start();
  const std::string before = std::string("ABCDEFGH").substr(0, static_cast<std::size_t>(c.position - 1));
  h.type(before);
  if (c.position <= 8) {
    // The blinking mark waits at the position's column.
    EXPECT_EQ(h.at(11, 44 + c.position, 1), ".");
    EXPECT_EQ(h.attr(11, 44 + c.position), colours(27, 1));
  }
  h.type(c.key);
  // At the first position an ignored key leaves the entry waiting there: one more letter.
  const std::string after = c.position == 1 ? "Q" : "";
  h.type(after + "\r");
  const std::string name = before + (c.taken ? c.key : "") + after;
  EXPECT_EQ(h.at(11, 44, static_cast<int>(name.size()) + 6), "[" + name + ".log]");
  EXPECT_EQ(h.at(12, 25, 28), "Select; <N>ew, or <E>xisting");
}

std::vector<NameKey> nameKeys() {
  std::vector<NameKey> rows;
  const std::string esc(1, key::kEsc);
  // Never a character of a name anywhere: the path separators and keys without a character.
  for (int p = 1; p <= 9; ++p) {
    for (const std::string& k : {std::string("/"), std::string("\\"), key::fn(1), key::left(), std::string(".")})
      rows.push_back({p, k, false});
    rows.push_back({p, " ", false});
    rows.push_back({p, "x", p <= 8});
    rows.push_back({p, "-", p <= 8});
  }
  rows.push_back({1, "'", false});  // no last file: ignored
  rows.push_back({1, "+", true});   // no last file: a character
  rows.push_back({1, ":", false});
  rows.push_back({1, "\b", false});
  rows.push_back({2, ":", false});
  rows.push_back({2, "'", true});
  rows.push_back({2, "+", true});
  for (int p = 3; p <= 8; ++p) rows.push_back({p, ":", true});
  for (int p = 2; p <= 9; ++p) rows.push_back({p, esc, false});  // not a file-name character
  for (int p = 3; p <= 8; ++p) rows.push_back({p, "'", true});
  rows.push_back({9, "'", false});
  rows.push_back({9, ":", false});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, NameKeyTest, ::testing::ValuesIn(nameKeys()),
                         [](const ::testing::TestParamInfo<NameKey>& i) {
                           return "Row" + std::to_string(i.index) + "Position" +
                                  std::to_string(i.param.position);
                         });

TEST_F(PaylogCheckTest, FirstPositionWithALastFile) {
  writeLoan("LAST", " 7 \r\n 5000 \r\n09-01-95\r\n 250 \r\n");
  start("LAST");
  for (const std::string k : {"'", "+"}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(h.at(23, 20, 41), "(Hit apostrophe (') for last file worked)");
    h.type(k);  // opened as existing without the N / E question
    EXPECT_EQ(h.at(11, 44, 10), "[LAST.log]");
    EXPECT_EQ(h.at(7, 3, 28), "Last payment date:  09-01-95");
    EXPECT_EQ(h.at(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
    h.type("\x1b");  // back to the file screen
  }
  h.type("\r");  // out to ktmain
  EXPECT_EQ(h.program(), "ktmain");
  EXPECT_EQ(h.file("kt1036.cxx"), "LAST\r\n");
}

TEST_F(PaylogCheckTest, EscAtTheFirstPositionLeavesWithTheNameHeld) {
  start("HELD");
  h.type(std::string(1, key::kEsc));
  EXPECT_EQ(h.program(), "ktmain");
  EXPECT_EQ(h.file("kt1036.cxx"), "HELD\r\n");
}

// The masked date entry: ignored keys by position, what each accepted key shows, Backspace.
struct DateKeys {
  const char* name;
  std::string keys;  // after Y at the date question, up to and with the closing Enter
  std::string date;  // as the posting screen shows it
  std::string dateNumber;  // the log's second item: months, days and years read as one number
};

class DateEntryTest : public PaylogTest, public ::testing::WithParamInterface<DateKeys> {};

TEST_P(DateEntryTest, DateTaken) {
  writeLoan("LOAN", " 3 \r\n 90000 \r\n02-15-94\r\n 0 \r\n");
  start();
  h.type("LOAN\re");
  h.type("y" + GetParam().keys);
  EXPECT_EQ(h.at(14, 25, 29), "Delete file (LOAN.log)? (Y/N)");
  h.type("\r");  // Express
  EXPECT_EQ(h.at(9, 23, 34), "  This payment date:      " + GetParam().date);
  h.type("\ry");
  const std::string log = h.file("LOAN.LOG");
  ASSERT_GE(log.size(), 28u);
  EXPECT_EQ(log.substr(0, 3), " 3 ");
  const std::string number = GetParam().dateNumber + " ";
  EXPECT_EQ(log.substr(14, number.size()), number);
  EXPECT_EQ(log.substr(log.size() - 2 - GetParam().dateNumber.size()), GetParam().dateNumber + "\r\n");
  EXPECT_NE(h.file("LOAN.BAL").find("\r\n" + GetParam().date + "\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DateEntryTest,
    ::testing::Values(
        // 1: Enter ' + blank ignored; 2: ' : blank; 3: \ / blank . ; 4-6 take anything.
        DateKeys{"IgnoredKeysByPosition", "\r' +1': 2\\/ .3 ./xyz\r", "12/3 /./", " 123"},
        DateKeys{"BackspaceRetypesTheCharacterBefore", "12\b3" "0495\r", "13/04/95", " 130495"},
        DateKeys{"BackspaceAfterTheSixth", "123456\b7\r", "12/34/57", " 123457"},
        DateKeys{"BackspaceTwiceToTheQuestionAndBack", "1\b\by021094\r", "02/10/94", " 21094"},
        DateKeys{"LettersAreTaken", "ab" "cd" "ef\r", "ab/cd/ef", " 0"}),
    [](const ::testing::TestParamInfo<DateKeys>& i) { return std::string(i.param.name); });

TEST_F(PaylogCheckTest, DateEntryScreenAsTyped) {
  writeLoan("LOAN", " 3 \r\n 90000 \r\n02-15-94\r\n 0 \r\n");
  start();
  h.type("LOAN\re");
  h.type("y");
  EXPECT_EQ(h.at(13, 25, 31), "Enter date: (mm/dd/yy) ../../..");
  EXPECT_EQ(h.attr(13, 50), colours(7, 1));
  EXPECT_EQ(h.at(23, 16, 50), "    Enter date as mm/dd/yy / Backspace to return  ");
  EXPECT_EQ(h.attr(13, 48), colours(27, 1));  // the mark at the first position
  h.type("0");
  EXPECT_EQ(h.at(13, 48, 8), "0./../..");
  EXPECT_EQ(h.attr(13, 48), colours(11, 1));
  EXPECT_EQ(h.attr(13, 49), colours(27, 1));
  h.type("7");
  EXPECT_EQ(h.at(13, 48, 8), "07/../..");
  h.type("\b");  // back to the month's units: its column shows a plain dot again
  EXPECT_EQ(h.at(13, 48, 3), "0./");
  h.type("4");
  h.type("\b\b\b");  // to the month's tens, then out to the question
  EXPECT_EQ(h.at(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
  h.type("\x1b");  // Esc at the question: the file screen again, nothing written
  EXPECT_EQ(h.at(9, 24, 33), "PAYMENT LOG / (Post Amortization)");
  EXPECT_EQ(h.file("LOAN.BAL"), " 3 \r\n 90000 \r\n02-15-94\r\n 0 \r\n");
}

// Log reports from written logs: the loan opened, the print question, the screen.
class ReportCheckTest : public PaylogTest {
 protected:
  void showReport(const std::string& log) {
    writeLoan("LOAN", " 3 \r\n 90000 \r\n02-15-94\r\n 0 \r\n");
    h.writeFile("LOAN.LOG", log);
    start();
    h.type("LOAN\re");
    h.type("nnny");  // today, no deletion, same rate, print
    h.type("s");
  }
  void expectRows(int first, const std::vector<std::string>& lines) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const int r = first + static_cast<int>(k);
      EXPECT_EQ(h.row(r), lines[k] + spaces(80 - static_cast<int>(lines[k].size()))) << "row " << r;
    }
  }
};

// A new loan set up under an old name appends payment 1 after the old lines: number 1
// starts no year, so it is summed into the old year; the next payment closes that year.
TEST_F(ReportCheckTest, PaymentOneAppendedToAnOlderLogStartsNoYear) {
  showReport(
      " 1             101594        10            500           416.67        83.33         49916.67      101594\r\n"
      " 2             111594        10            500           415.97        84.03         49832.64      111594\r\n"
      " 3             121594        10            500           415.27        84.73         49747.91      121594\r\n"
      " 1             31596         6.5           300.125       108.33        191.79        19808.21      31596\r\n"
      " 2             41596         6.5           300.125       107.29        192.83        19615.38      41596\r\n");
  expectRows(4, {
      "     1  10/15/94  10.000%     500.00      416.67        83.33       49,916.67",
      "     2  11/15/94  10.000%     500.00      415.97        84.03       49,832.64",
      "     3  12/15/94  10.000%     500.00      415.27        84.73       49,747.91",
      "     1  03/15/96   6.500%     300.13      108.33       191.79       19,808.21",
      kSep,
      "   +++  1st year /1994      1,800.13    1,356.24       443.88       19,808.21",
      "",
  });
  h.type(" ");
  expectRows(4, {
      "     2  04/15/96   6.500%     300.13      107.29       192.83       19,615.38",
      kSep,
      "   +++  2nd year /1996        300.13      107.29       192.83       19,615.38",
      kSep,
      "   +++ Totals to date       2,100.26    1,463.53       636.71       19,615.38",
      kSep,
      "",
  });
}

// Years 50 and 51 sit on either side of the century rule; 10/01/00 keeps its month of two
// digits; a balance of 0 after a year break is PAID.
TEST_F(ReportCheckTest, CenturyRuleAndPaidAfterThreeYears) {
  showReport(
      " 7             121550        9             100           50.005        49.995        900.004       121550\r\n"
      " 8             11551         9             100           49.75         50.25         849.75        11551\r\n"
      " 9             100100        9             849.75        0             849.75        0             100100\r\n");
  expectRows(4, {
      "     7  12/15/50   9.000%     100.00       50.01        50.00          900.00",
      kSep,
      "   +++  1st year /2050        100.00       50.01        50.00          900.00",
  });
  h.type(" ");
  expectRows(4, {
      "     8  01/15/51   9.000%     100.00       49.75        50.25          849.75",
      kSep,
      "   +++  2nd year /1951        100.00       49.75        50.25          849.75",
  });
  h.type(" ");
  expectRows(4, {
      "     9  10/01/00   9.000%     849.75        0.00       849.75            0.00",
      kSep,
      "   +++  3rd year /2000        849.75        0.00       849.75            0.00",
      kSep,
      "   +++ Totals to date       1,049.75       99.76       950.00            0.00",
      rep(3, 219) + "                          * * *  P A I D  * * *                           ",
      kSep,
  });
  EXPECT_EQ(h.attr(9, 3), colours(0, 12));
}

// 22 payments in one year: no page break within it, so the text window scrolls and the
// heading goes off the top; row 25 keeps its banner.
TEST_F(ReportCheckTest, AYearLongerThanThePageScrollsTheWindow) {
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
  expectRows(1, {"     3  02/03/95   6.000%     250.00       45.21       204.79       19,387.04"});
  expectRows(20, {
      "    22  10/27/95   6.000%     250.00       36.04       213.96       15,405.04",
      kSep,
      "   +++  1st year /1995      5,500.00      905.04     4,594.96       15,405.04",
      kSep,
      "",
  });
  EXPECT_EQ(h.at(25, 22, 38), "  (LOAN.log) / any key to continue..  ");
}

TEST_F(ReportCheckTest, EscAtAPageWaitAbandonsTheReport) {
  showReport(
      " 7             121550        9             100           50.005        49.995        900.004       121550\r\n"
      " 8             11551         9             100           49.75         50.25         849.75        11551\r\n");
  EXPECT_EQ(h.at(6, 1, 22), "   +++  1st year /2050");
  h.type("\x1b");
  EXPECT_EQ(h.at(9, 24, 33), "PAYMENT LOG / (Post Amortization)");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
}

// A date that is no date (the date entry checks nothing): a record whose date number is 123.
TEST_F(ReportCheckTest, ADateNumberOfThreeDigitsIsShownWithoutFailing) {
  showReport(" 3             123           10            500           750           -250          90250         123\r\n");
  EXPECT_EQ(h.at(4, 1, 8), "     3  ");
  EXPECT_EQ(h.at(4, 17, 61), "  10.000%     500.00      750.00      -250.00       90,250.00");
  EXPECT_EQ(h.at(4, 9, 8), "0 / 1/23");  // no month digit before the day: "0" alone
  EXPECT_EQ(h.at(6, 1, 22), "   +++  1st year /2023");
  h.type(" ");
  EXPECT_EQ(h.at(9, 24, 33), "PAYMENT LOG / (Post Amortization)");
}

// The last payment, two ways: a previous amount above the balance becomes the pay-off
// balance x rate / 1200 + balance; with none, the capped minimum balance + balance x i is
// taken. The two differ in the last bit here, and each is logged as computed.
TEST_F(PaylogCheckTest, FinalPaymentByPreviousAmountAndByCappedMinimum) {
  const char* const terms = "Ann Lee\r\nCoastal Bank\r\n 55000 \r\n 8.25 \r\n 180 \r\n";
  struct Case {
    std::string lastAmount, amountText, storedDefault;
    bool previousHint;
  };
  for (const Case& c : {Case{" 533.58 ", " 502.5917250000001", " 502.5917250000001", true},
                        Case{" 0 ", " 502.591725", " 0", false}}) {
    SCOPED_TRACE(c.lastAmount);
    Harness run;
    run.installControlFiles();
    run.writeFile("KT1033.CXX", "KTLINK\r\n");
    run.writeFile("kt1036.cxx", "\r\n");
    run.writeFile("END.DAT", terms);
    run.writeFile("END.BAL", " 7 \r\n 499.16 \r\n02/15/96\r\n" + c.lastAmount + "\r\n");
    run.start("kt777o");
    run.type("END\re");
    run.type("y031596\r\r");
    EXPECT_EQ(run.at(10, 25, 34), "Amortized payment:        502.59  ");
    EXPECT_EQ(run.at(11, 42, 15), "         502.59");
    EXPECT_EQ(run.at(23, 23, 35) == "  Default = previous payment amount", c.previousHint);
    run.type("\r");
    EXPECT_EQ(run.at(12, 25, 32), "Applied to interest:        3.43");
    EXPECT_EQ(run.at(13, 25, 32), "Applied to principal:     499.16");
    EXPECT_EQ(run.at(15, 25, 32), "New balance:                0.00");
    run.type("y");
    EXPECT_EQ(run.file("END.LOG"), logLine({" 7", " 31596", " 8.25", c.amountText, " 3.431725000000001",
                                            " 499.16", " 0"},
                                           " 31596"));
    EXPECT_EQ(run.file("END.BAL"), " 8 \r\n 0 \r\n03/15/96\r\n" + c.storedDefault + " \r\n");
    EXPECT_EQ(run.escaped(), "");
  }
}

// A loan with no months (existing takes a term of 0 as typed) has no level payment: its
// whole balance is due, as for a final payment. It must not show CONTRACT PAID, nor the
// minimum of the loan opened before it.
TEST_F(PaylogCheckTest, TermOfZeroMakesTheBalanceDue) {
  h.writeFile("NOINT.DAT", "A\r\nB\r\n 50000 \r\n 0 \r\n 180 \r\n");
  h.writeFile("NOINT.BAL", " 2 \r\n 40000 \r\n01 01 95\r\n");
  h.writeFile("NOTERM.DAT", "A\r\nB\r\n 50000 \r\n 6 \r\n 0 \r\n");
  h.writeFile("NOTERM.BAL", " 2 \r\n 40000 \r\n01 01 95\r\n");
  start();
  h.type("NOTERM\re\r");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:     40,200.00  ");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment?        40,200.00");
  EXPECT_EQ(h.beeps(), 0);
  h.type("\r\x1b");  // Esc at the confirmation: nothing posted
  // A rate of 0: the level payment without interest, 50,000 / 180.
  h.type("NOINT\re\r");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:        277.78  ");
  h.type("\r\x1b");
  h.type("NOTERM\re\r");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:     40,200.00  ");
  h.type("\r");
  EXPECT_EQ(h.at(12, 25, 32), "Applied to interest:      200.00");
  EXPECT_EQ(h.at(13, 25, 32), "Applied to principal:  40,000.00");
  EXPECT_EQ(h.at(15, 25, 32), "New balance:                0.00");
  h.type("y");
  EXPECT_EQ(h.file("NOTERM.BAL"), " 3 \r\n 0 \r\n12-15-95\r\n 0 \r\n");
}

// The set-up screen as each entry leaves it; refusals of 0, a negative rate, C with Enter
// everywhere keeping the values typed before.
TEST_F(PaylogCheckTest, SetUpRowsRefusalsAndChange) {
  start();
  h.type("SET\rn");
  EXPECT_EQ(h.at(9, 24, 33), "    Payment Computation Setup    ");
  EXPECT_EQ(h.at(23, 23, 38), "Input: Person responsible for payments");
  EXPECT_EQ(h.attr(23, 23), colours(7, 0));
  h.type("Ann Lee\r");
  EXPECT_EQ(h.at(23, 22, 44), "Input: Bank or individual receiving payments");
  h.type("Coastal Bank\r");
  EXPECT_EQ(h.at(23, 26, 32), "Input: The total amount financed");
  h.type("0\r");  // refused: asked again at once
  EXPECT_EQ(h.at(13, 25, 34), "Loan Amount?    " + spaces(18));
  EXPECT_EQ(h.at(23, 26, 32), "Input: The total amount financed");
  h.type("\r55000\r");
  EXPECT_EQ(h.at(23, 24, 35), "Input: Interest rate as an interger");
  h.type("\r-2\r");
  EXPECT_EQ(h.at(23, 26, 33), "Input: Term of contract in months");
  h.type("0\r");
  EXPECT_EQ(h.at(23, 26, 33), rep(33, 255));  // the term's hint is shown once only
  h.type("180\r");
  EXPECT_EQ(h.at(11, 25, 35), "Borrower? Ann Lee" + spaces(18));
  EXPECT_EQ(h.at(12, 25, 35), "Lender?   Coastal Bank" + spaces(13));
  EXPECT_EQ(h.at(13, 25, 34), "Loan Amount?          55,000.00   ");
  EXPECT_EQ(h.at(14, 25, 31), "Interest?" + spaces(16) + "0.000%");
  EXPECT_EQ(h.at(15, 25, 31), "Term (mos)?" + spaces(17) + "180");
  EXPECT_EQ(h.at(23, 19, 45), "  Press 'C' to make changes or 'A' to accept ");
  EXPECT_EQ(h.at(19, 27, 30), "<C>hange, <A>ccept or <Esc>ape");
  EXPECT_EQ(h.attr(19, 27), colours(11, 0));
  h.type("c");
  EXPECT_EQ(h.at(19, 25, 33), spaces(33));
  EXPECT_EQ(h.at(11, 25, 31), "Borrower? " + spaces(21));  // asked again, blank
  h.type("\r\r\r7.375\r\r");
  EXPECT_EQ(h.at(11, 25, 35), "Borrower? Ann Lee" + spaces(18));
  EXPECT_EQ(h.at(13, 25, 34), "Loan Amount?          55,000.00   ");
  EXPECT_EQ(h.at(14, 25, 31), "Interest?" + spaces(16) + "7.375%");
  EXPECT_EQ(h.at(15, 25, 31), "Term (mos)?" + spaces(17) + "180");
  h.type("\r");  // Enter accepts
  EXPECT_EQ(h.at(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
  EXPECT_EQ(h.at(23, 18, 46), "  Default date = 12/15/95 / (apostrophe = yes)");
  h.type("\r");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:        505.96  ");
}

// Deleting by a name typed in another case than the files carry: all three go, the name is
// forgotten, and the file screen no longer lists the loan.
TEST_F(PaylogCheckTest, DeleteFindsFilesWrittenInOtherCase) {
  h.writeFile("loan.dat", "A\r\nB\r\n 100 \r\n 5 \r\n 12 \r\n");
  h.writeFile("loan.bal", " 4 \r\n 50 \r\n01-01-95\r\n 0 \r\n");
  h.writeFile("loan.log", "");
  h.writeFile("KEEP.LOG", "");
  start("loan");
  // Listed in the order the directory gives.
  EXPECT_NE(h.row(2).find("KEEP    .LOG      "), std::string::npos);
  EXPECT_NE(h.row(2).find("loan    .log      "), std::string::npos);
  h.type("LOAN\re");
  h.type("n");  // today
  EXPECT_EQ(h.at(14, 25, 29), "Delete file (LOAN.log)? (Y/N)");
  h.type("x");  // ignored
  h.type("y");
  EXPECT_EQ(h.at(16, 29, 25), spaces(25));
  EXPECT_EQ(h.at(15, 31, 19), "Are you sure <Y/N> ");
  h.type("\r");  // ignored here
  EXPECT_EQ(h.at(15, 31, 19), "Are you sure <Y/N> ");
  h.type("y");
  EXPECT_EQ(h.pauses().size(), 1u);
  EXPECT_FALSE(h.hasFile("loan.dat"));
  EXPECT_FALSE(h.hasFile("loan.bal"));
  EXPECT_FALSE(h.hasFile("loan.log"));
  EXPECT_TRUE(h.hasFile("KEEP.LOG"));
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  EXPECT_EQ(h.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  EXPECT_EQ(h.row(2), "KEEP    .LOG" + spaces(68));
  h.type("'");  // no last file now: ignored
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
}

// Interest of 1.005 (just below it as a 64-bit figure): the picture rounds its 16-digit
// expansion up to 1.01, the cent rounding floor(x * 100 + 0.5) / 100 takes 1.00. The split
// and the year's sums use the cent rounding, the screens show the picture.
TEST_F(PaylogCheckTest, HalfCentInterestShownUpSplitDown) {
  h.writeFile("HALF.DAT", "A\r\nB\r\n 1206 \r\n 1 \r\n 12 \r\n");
  h.writeFile("HALF.BAL", " 1 \r\n 1206 \r\n01-01-95\r\n");
  start();
  h.type("HALF\re");
  h.type("y011595\r\r");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:        101.05  ");
  h.type("100\r");
  EXPECT_EQ(h.at(12, 25, 32), "Applied to interest:        1.01");
  EXPECT_EQ(h.at(13, 25, 32), "Applied to principal:      99.00");
  EXPECT_EQ(h.at(15, 25, 32), "New balance:            1,107.00");
  h.type("y");
  EXPECT_EQ(h.file("HALF.LOG"), logLine({" 1", " 11595", " 1", " 100", " 1.005", " 99", " 1107"}, " 11595"));
  h.type("ys");
  EXPECT_EQ(h.at(4, 1, 77), "     1  01/15/95   1.000%     100.00        1.01        99.00        1,107.00");
  EXPECT_EQ(h.at(6, 1, 77), "   +++  1st year /1995        100.00        1.00        99.00        1,107.00");
}

}  // namespace
}  // namespace kt::test
