// Posting a payment: the date question and entry, the posting screen, the split, the
// confirmation and the exact bytes of the loan files after each posting.
#include <filesystem>

#include "console/keys.h"
#include "tests/paylog/paylog_fixture.h"

namespace paylog {}
using namespace paylog;  // NOLINT: until the tests are regrouped

namespace kt::test {
namespace {

namespace key = console::key;

const char* const kTerms = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
const std::string kNewLoanKeys = "John Smith\rFirst Bank\r100000\r10\r360\r";

// Figures of the 100,000 loan at 10 % for 360 months: the level payment's number text.
const char* const kLevel = " 877.5715700887988";

class PostingTest : public PaylogTest {
 protected:
  // The first payment of a new loan SMITH, at the posting screen.
  void newLoanAtPostingScreen() {
    start();
    setUpNewLoan("SMITH", kNewLoanKeys);
    h.type("\r");  // Express
  }
  // The loan held in the last file opened again, at the posting screen.
  void reopenAtPostingScreen() {
    h.type("n");  // after-posting question
    h.type("'");
    h.type("\r");
  }
  void expectSplit(const std::string& interest, const std::string& principal,
                   const std::string& previous, const std::string& balance) {
    EXPECT_EQ(h.at(12, 25, 32), "Applied to interest:  " + interest);
    EXPECT_EQ(h.at(13, 25, 32), "Applied to principal: " + principal);
    EXPECT_EQ(h.at(14, 25, 32), "Previous balance: " + previous);
    EXPECT_EQ(h.at(15, 25, 32), "New balance:  " + balance);
  }
};

TEST_F(PostingTest, FirstPostingWithEnterTakesTheLevelPaymentUnrounded) {
  newLoanAtPostingScreen();
  EXPECT_EQ(h.at(9, 23, 34), "  This payment date:      03-15-94");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:" + spaces(8) + "877.57  ");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment?   " + spaces(8) + "877.57");
  EXPECT_EQ(h.attr(11, 50), colours(7, 1));  // the default
  EXPECT_EQ(h.at(23, 27, 27), "  Default = minimum payment");
  EXPECT_EQ(h.attr(23, 27), colours(7, 0));
  EXPECT_EQ(h.at(16, 20, 1), chr(186));
  h.type("\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + spaces(11) + "877.57");
  EXPECT_EQ(h.attr(11, 50), colours(11, 1));
  expectSplit("    833.33", "     44.24", "    100,000.00", spaces(9) + "99,955.76");
  EXPECT_EQ(h.at(21, 28, 26), "Is this ok? (Y/N) or <Esc>");
  EXPECT_EQ(h.at(23, 21, 40), "Selecting (Y)es will write data to file!");
  EXPECT_FALSE(h.hasFile("SMITH.BAL"));  // nothing written before the answer
  h.type("q" + key::fn(1));              // ignored
  EXPECT_FALSE(h.hasFile("SMITH.BAL"));
  h.type("y");
  EXPECT_EQ(h.file("kt1036.cxx"), "SMITH\r\n");
  EXPECT_EQ(h.file("SMITH.DAT"), kTerms);
  EXPECT_EQ(h.file("SMITH.BAL"), " 2 \r\n 99955.75999999999 \r\n03-15-94\r\n 0 \r\n");
  const std::string first = logLine({" 1", " 31594", " 10", kLevel, " 833.3333333333334",
                                     " 44.24000000000001", " 99955.75999999999"},
                                    " 31594");
  EXPECT_EQ(h.file("SMITH.LOG"), first);
  // The after-posting question.
  EXPECT_EQ(h.at(12, 21, 39), spaces(8) + "Print payment log? (Y/N)" + spaces(7));
  for (int row : {9, 10, 11, 13, 14, 15, 16}) EXPECT_EQ(h.at(row, 21, 39), spaces(39)) << row;
  EXPECT_EQ(h.at(21, 20, 40), spaces(40));
  EXPECT_EQ(h.at(23, 19, 42), spaces(42));

  // Next time the minimum is offered again, on the balance carried.
  reopenAtPostingScreen();
  EXPECT_EQ(h.at(6, 3, 28), "Balance:" + spaces(11) + "99,955.76");
  EXPECT_EQ(h.at(11, 42, 15), spaces(9) + "877.57");
  EXPECT_EQ(h.at(23, 27, 27), "  Default = minimum payment");
  h.type("\r");
  expectSplit("    832.96", "     44.61", "     99,955.76", spaces(9) + "99,911.15");
  h.type("\r");  // Enter confirms as Y does
  EXPECT_EQ(h.file("SMITH.BAL"), " 3 \r\n 99911.14999999999 \r\n03-15-94\r\n 0 \r\n");
  EXPECT_EQ(h.file("SMITH.LOG"),
            first + logLine({" 2", " 31594", " 10", kLevel, " 832.9646666666666",
                             " 44.61000000000001", " 99911.14999999999"},
                            " 31594"));
}

TEST_F(PostingTest, TypedAmountIsOfferedNextTime) {
  newLoanAtPostingScreen();
  h.type("900\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + spaces(11) + "900.00");
  expectSplit("    833.33", "     66.67", "    100,000.00", spaces(9) + "99,933.33");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 2 \r\n 99933.33 \r\n03-15-94\r\n 900 \r\n");
  EXPECT_EQ(h.file("SMITH.LOG"), logLine({" 1", " 31594", " 10", " 900", " 833.3333333333334",
                                          " 66.66999999999996", " 99933.33"},
                                         " 31594"));
  reopenAtPostingScreen();
  EXPECT_EQ(h.at(11, 42, 15), spaces(9) + "900.00");
  EXPECT_EQ(h.at(23, 23, 35), "  Default = previous payment amount");
  EXPECT_EQ(h.attr(23, 23), colours(11, 0));
  h.type("\r");
  expectSplit("    832.78", "     67.22", "     99,933.33", spaces(9) + "99,866.11");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 3 \r\n 99866.11 \r\n03-15-94\r\n 900 \r\n");
}

TEST_F(PostingTest, NegativeAmountSkipsThePaymentAndAddsTheInterest) {
  newLoanAtPostingScreen();
  h.type("-1\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + spaces(13) + "0.00");
  expectSplit("    833.33", "   -833.33", "    100,000.00", spaces(8) + "100,833.33");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 2 \r\n 100833.33 \r\n03-15-94\r\n-1 \r\n");
  EXPECT_EQ(h.file("SMITH.LOG"), logLine({" 1", " 31594", " 10", " 0", " 833.3333333333334",
                                          "-833.33", " 100833.33"},
                                         " 31594"));
  reopenAtPostingScreen();
  EXPECT_EQ(h.at(11, 42, 15), spaces(10) + "-1.00");
  EXPECT_EQ(h.at(23, 27, 27), "  Default = minimum payment");
  h.type("\r");  // Enter takes the -1 again: another skipped payment
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + spaces(13) + "0.00");
  expectSplit("    840.28", "   -840.28", "    100,833.33", spaces(8) + "101,673.61");
}

TEST_F(PostingTest, FinalPaymentIsCappedAtThePayOffAmount) {
  writeLoan("SMITH", " 12 \r\n 500 \r\n02/15/94\r\n 877.57 \r\n");
  start();
  h.type("SMITH\r");
  h.type("e");
  h.type("\r");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:" + spaces(8) + "504.17  ");
  EXPECT_EQ(h.at(11, 42, 15), spaces(9) + "504.17");
  EXPECT_EQ(h.at(23, 23, 35), "  Default = previous payment amount");
  h.type("\r");
  expectSplit("      4.17", "    500.00", "        500.00", spaces(14) + "0.00");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 13 \r\n 0 \r\n03-15-94\r\n 504.1666666666667 \r\n");
  const std::string last = logLine({" 12", " 31594", " 10", " 504.1666666666667",
                                    " 4.166666666666667", " 500", " 0"},
                                   " 31594");
  EXPECT_EQ(h.file("SMITH.LOG"), last);

  // Opened again the contract is paid: Esc leaves, Y records a payment of nothing.
  reopenAtPostingScreen();
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:" + spaces(10) + "0.00  ");
  EXPECT_EQ(h.at(11, 25, 32), "CONTRACT PAID.....   Press <Esc>");
  EXPECT_EQ(h.attr(11, 25), colours(14, 1));
  EXPECT_EQ(h.attr(16, 20), colours(14, 0));
  EXPECT_EQ(h.beeps(), 1);
  expectSplit("      0.00", "      0.00", spaces(10) + "0.00", spaces(14) + "0.00");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 14 \r\n 0 \r\n03-15-94\r\n 0 \r\n");
  EXPECT_EQ(h.file("SMITH.LOG"),
            last + logLine({" 13", " 31594", " 10", " 0", " 0", " 0", " 0"}, " 31594"));
}

TEST_F(PostingTest, NoThenEnterPostsTheMinimumNotThePreviousAmount) {
  writeLoan("SMITH", " 2 \r\n 99933.33 \r\n03/01/94\r\n 900 \r\n");
  start();
  h.type("SMITH\r");
  h.type("e");
  h.type("\r\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + spaces(11) + "900.00");
  h.type("n");
  EXPECT_EQ(h.at(11, 25, 18), "Actual payment?   ");
  EXPECT_EQ(h.at(11, 42, 15), spaces(9) + "877.57");
  EXPECT_EQ(h.attr(11, 50), colours(7, 1));
  EXPECT_EQ(h.at(21, 20, 40), spaces(40));
  EXPECT_EQ(h.at(23, 28, 25), "<Enter> for default value");
  h.type("\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + spaces(11) + "877.57");
  expectSplit("    832.78", "     44.79", "     99,933.33", spaces(9) + "99,888.54");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 3 \r\n 99888.54000000001 \r\n03-15-94\r\n 0 \r\n");
}

TEST_F(PostingTest, EscAtTheConfirmationRecordsNothing) {
  newLoanAtPostingScreen();
  h.writeFile("kt1036.cxx", "OLD\r\n");
  h.type("\r\x1b");
  // A new loan is forgotten: no files, and no last file.
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  EXPECT_FALSE(h.hasFile("SMITH.DAT") || h.hasFile("SMITH.BAL") || h.hasFile("SMITH.LOG"));
  EXPECT_EQ(h.at(11, 44, 10), "[........]");

  writeLoan("JONES", " 7 \r\n 5000 \r\n02/01/94\r\n 0 \r\n");
  h.type("JONES\r");
  h.type("e");
  h.type("\r\r\x1b");
  EXPECT_EQ(h.file("kt1036.cxx"), "JONES\r\n");
  EXPECT_EQ(h.file("JONES.BAL"), " 7 \r\n 5000 \r\n02/01/94\r\n 0 \r\n");
  EXPECT_FALSE(h.hasFile("JONES.LOG"));
  EXPECT_EQ(h.at(5, 3, 14), spaces(14));  // the screen was cleared: the heading is gone
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
}

TEST_F(PostingTest, EscAtTheDateQuestionWritesTheNameAndRestarts) {
  start();
  setUpNewLoan("SMITH", kNewLoanKeys);
  h.type("x" + key::up());  // ignored
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
  h.type("\x1b");
  EXPECT_EQ(h.file("kt1036.cxx"), "SMITH\r\n");
  EXPECT_FALSE(h.hasFile("SMITH.DAT"));
  EXPECT_EQ(h.at(23, 20, 41), "(Hit apostrophe (') for last file worked)");
}

TEST_F(PostingTest, NoAtTheDateQuestionTakesTodayThroughTheQuestions) {
  start();
  setUpNewLoan("SMITH", kNewLoanKeys);
  h.type("n");
  EXPECT_EQ(h.at(14, 25, 30), "Delete file (SMITH.log)? (Y/N)");
  h.type("nn");  // not deleted, rate unchanged: a new loan goes on to the posting screen
  EXPECT_EQ(h.at(9, 23, 34), "  This payment date:      03-15-94");
}

TEST_F(PostingTest, MaskedDateEntry) {
  start();
  setUpNewLoan("SMITH", kNewLoanKeys);
  h.type("y");
  EXPECT_EQ(h.at(13, 25, 31), "Enter date: (mm/dd/yy) ../../..");
  EXPECT_EQ(h.attr(13, 50), colours(7, 1));
  EXPECT_EQ(h.at(16, 29, 30), spaces(30));
  EXPECT_EQ(h.at(23, 16, 50), "    Enter date as mm/dd/yy / Backspace to return  ");
  EXPECT_EQ(h.attr(13, 48), colours(27, 1));
  // The ignored keys of each position, then a seventh key that does not count.
  h.type("\r'+ 0");
  EXPECT_EQ(h.at(13, 48, 1), "0");
  EXPECT_EQ(h.attr(13, 48), colours(11, 1));
  h.type("': 3");
  EXPECT_EQ(h.at(13, 48, 3), "03/");
  h.type("\\/ .1" + key::fn(3) + "5" "9" "47");
  EXPECT_EQ(h.at(13, 48, 8), "03/15/94");
  h.type("\b");  // after the sixth: the last one may be typed again
  EXPECT_EQ(h.at(13, 55, 1), ".");
  EXPECT_EQ(h.attr(13, 55), colours(27, 1));
  h.type("5\r");
  h.type("\r");  // Express past the questions before posting
  EXPECT_EQ(h.at(9, 23, 34), "  This payment date:      03/15/95");
  h.type("\ry");
  EXPECT_EQ(h.file("SMITH.BAL").substr(0, 34), " 2 \r\n 99955.75999999999 \r\n03/15/95");
  EXPECT_NE(h.file("SMITH.LOG").find(" 31595 "), std::string::npos);
}

TEST_F(PostingTest, KeysWithoutACharacterAreNoPartOfTheDate) {
  start();
  setUpNewLoan("SMITH", kNewLoanKeys);
  h.type("y");
  // Enter, Esc and Tab would put control codes into the balance file and on the screen.
  h.type("0\r\x1b" "3\t\r" "1" + key::fn(1) + "\x1b" "5\r" "9\x1b" "4");
  EXPECT_EQ(h.at(13, 48, 8), "03/15/94");
  h.type("\x1b\t");  // after the sixth only Enter and Backspace count
  EXPECT_EQ(h.at(13, 25, 12), "Enter date: ");
  h.type("\r");
  h.type("\r");  // Express past the questions before posting
  EXPECT_EQ(h.at(9, 23, 34), "  This payment date:      03/15/94");
}

struct OddDateCase {
  const char* keys;
  const char* balanceLine;  // the date's line in the balance file
  const char* shown;        // "Last payment date:  " with it when the loan is opened again
};

class OddDate : public PostingTest, public ::testing::WithParamInterface<OddDateCase> {};

// The date is taken as typed; one the item reader would cut short or split is written between
// quotes, so it and the default amount after it read back as they were posted.
TEST_P(OddDate, ReadsBackWholeWithTheAmountAfterIt) {
  start();
  setUpNewLoan("SMITH", kNewLoanKeys);
  h.type("y");
  h.type(std::string(GetParam().keys) + "\r");
  h.type("\r");  // Express past the questions before posting
  h.type("900\ry");
  EXPECT_EQ(h.file("SMITH.BAL"),
            std::string(" 2 \r\n 99933.33 \r\n") + GetParam().balanceLine + "\r\n 900 \r\n");
  reopenAtPostingScreen();
  EXPECT_EQ(h.at(7, 3, 28), std::string("Last payment date:  ") + GetParam().shown);
  EXPECT_EQ(h.at(11, 42, 15), spaces(9) + "900.00");
  EXPECT_EQ(h.at(23, 23, 35), "  Default = previous payment amount");
}

INSTANTIATE_TEST_SUITE_P(Dates, OddDate,
                         ::testing::Values(OddDateCase{"03,5,4", "\"03/,5/,4\"", "03/,5/,4"},
                                           OddDateCase{"03159 ", "\"03/15/9 \"", "03/15/9 "},
                                           OddDateCase{"0315 4", "03/15/ 4", "03/15/ 4"}));

TEST_F(PostingTest, BackspaceAtTheFirstDatePositionReturnsToTheQuestion) {
  start();
  setUpNewLoan("SMITH", kNewLoanKeys);
  h.type("y0\b");
  EXPECT_EQ(h.at(13, 48, 2), "..");
  EXPECT_EQ(h.attr(13, 48), colours(27, 1));
  h.type("\b");
  EXPECT_EQ(h.at(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
  EXPECT_EQ(h.at(16, 29, 25), "  <Enter> for Express    ");
  EXPECT_EQ(h.at(23, 18, 46), "  Default date = 03/15/94 / (apostrophe = yes)");
  h.type("+");  // the plus key counts as yes
  EXPECT_EQ(h.at(13, 25, 12), "Enter date: ");
}

struct DateCase {
  const char* keys;
  const char* date;
  const char* number;  // the date number's text in the log
};

class PaymentDate : public PostingTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(PaymentDate, IsLoggedAsTheNumberOfItsCharacters) {
  start();
  setUpNewLoan("SMITH", kNewLoanKeys);
  h.type("y");
  h.type(std::string(GetParam().keys) + "\r");
  h.type("\r");  // Express past the questions before posting
  h.type("\ry");
  const std::string bal = h.file("SMITH.BAL");
  EXPECT_EQ(bal.substr(bal.find("\r\n", 5) + 2, 8), GetParam().date);
  const std::string log = h.file("SMITH.LOG");
  EXPECT_EQ(log.substr(14, 14), std::string(GetParam().number) + " " +
                                    spaces(13 - static_cast<int>(std::string(GetParam().number).size())));
  const std::string dateText = std::string(GetParam().number) + "\r\n";
  ASSERT_GT(log.size(), dateText.size());
  EXPECT_EQ(log.substr(log.size() - dateText.size() - 1), " " + dateText);
}

INSTANTIATE_TEST_SUITE_P(Dates, PaymentDate,
                         ::testing::Values(DateCase{"031594", "03/15/94", " 31594"},
                                           DateCase{"100100", "10/01/00", " 100100"},
                                           DateCase{"010100", "01/01/00", " 10100"},
                                           // No check that they are digits.
                                           DateCase{"1a2b3c", "1a/2b/3c", " 1"},
                                           // Beyond a 32-bit float: the largest one.
                                           DateCase{"1E0500", "1E/05/00", " 3.402823E+38"},
                                           DateCase{"1E0300", "1E/03/00", " 3.402823E+38"},
                                           DateCase{"-1E050", "-1/E0/50", "-3.402823E+38"}));

TEST_F(PostingTest, NewLoanUnderAnOldNameReplacesItsFilesAndAppendsToItsLog) {
  const std::string oldLine = logLine({" 7", " 20194", " 9", " 100", " 50", " 50", " 4950"},
                                      " 20194");
  h.writeFile("SMITH.DAT", "Old Borrower\r\nOld Bank\r\n 5000 \r\n 9 \r\n 12 \r\n");
  h.writeFile("SMITH.BAL", " 8 \r\n 4950 \r\n02/01/94\r\n 100 \r\n");
  h.writeFile("SMITH.LOG", oldLine);
  start();
  setUpNewLoan("SMITH", kNewLoanKeys);
  h.type("\r\ry");
  EXPECT_EQ(h.file("SMITH.DAT"), kTerms);
  EXPECT_EQ(h.file("SMITH.BAL"), " 2 \r\n 99955.75999999999 \r\n03-15-94\r\n 0 \r\n");
  EXPECT_EQ(h.file("SMITH.LOG"),
            oldLine + logLine({" 1", " 31594", " 10", kLevel, " 833.3333333333334",
                               " 44.24000000000001", " 99955.75999999999"},
                              " 31594"));
}

TEST_F(PostingTest, FailingWriteIsSkippedAndTheOthersGoOn) {
  std::filesystem::create_directory(h.dir() / "SMITH.BAL");  // cannot be replaced
  newLoanAtPostingScreen();
  h.type("\ry");
  EXPECT_EQ(h.file("SMITH.DAT"), kTerms);
  EXPECT_NE(h.file("SMITH.LOG").find(" 99955.75999999999 "), std::string::npos);
  EXPECT_EQ(h.file("kt1036.cxx"), "SMITH\r\n");
  EXPECT_EQ(h.at(12, 29, 24), "Print payment log? (Y/N)");
}

TEST_F(PostingTest, PrintAnswerYesShowsTheLogAndEndsAtTheRestart) {
  newLoanAtPostingScreen();
  h.type("\ry");
  h.type("z");  // ignored
  EXPECT_EQ(h.at(12, 29, 24), "Print payment log? (Y/N)");
  h.type("Y");
  EXPECT_EQ(h.at(14, 29, 22), "<S>creen or <P>rinter?");
  h.type("S");
  EXPECT_EQ(h.at(4, 1, 16), "     1  03/15/94");
  h.type("x");
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
  EXPECT_EQ(h.at(23, 20, 41), "(Hit apostrophe (') for last file worked)");
}

}  // namespace
}  // namespace kt::test
