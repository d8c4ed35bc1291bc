// The posting screen: the minimum offered, what a typed amount stands for, the split shown,
// the confirmation and the exact bytes of the loan files after each posting, and the question
// after a recorded payment.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "console/keys.h"
#include "tests/paylog/paylog_fixture.h"

namespace kt::test {
namespace {

namespace key = console::key;

const char* const kTerms = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
const std::string kNewLoanKeys = "John Smith\rFirst Bank\r100000\r10\r360\r";

// Figures of the 100,000 loan at 10 % for 360 months: the level payment's number text.
const char* const kLevel = " 877.5715700887988";

class PostingScreenTest : public PaylogTest {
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

TEST_F(PostingScreenTest, FirstPostingWithEnterTakesTheLevelPaymentUnrounded) {
  newLoanAtPostingScreen();
  expectRows(h, {
      {8, "                   ╔═══════════════════════════════════════╗                    "},
      {9, "                   ║    This payment date:      03-15-94   ║                    "},
      {10, "                   ║    Amortized payment:        877.57   ║                    "},
      {11, "                   ║    Actual payment?           877.57   ║                    "},
      {12, "                   ║                                       ║                    "},
      {13, "                   ║                                       ║                    "},
      {14, "                   ║                                       ║                    "},
      {15, "                   ║                                       ║                    "},
      {16, "                   ║                                       ║                    "},
      {17, "                   ╚═══════════════════════════════════════╝                    "},
  });
  // The hint row: its blanks are the no-break kind where the hints stand.
  EXPECT_EQ(h.row(23), blanks(9) + rep(17, 255) + "  Default = minimum payment" + rep(16, 255) +
                           blanks(11));
  EXPECT_EQ(h.attr(11, 50), attr(7, 1));  // the default
  EXPECT_EQ(h.attr(23, 27), attr(7, 0));
  h.type("\r");
  expectRows(h, {
      {11, "                   ║    Actual payment:           877.57   ║                    "},
      {12, "                   ║    Applied to interest:      833.33   ║                    "},
      {13, "                   ║    Applied to principal:      44.24   ║                    "},
      {14, "                   ║    Previous balance:     100,000.00   ║                    "},
      {15, "                   ║    New balance:           99,955.76   ║                    "},
      {16, "                   ║                                       ║                    "},
      {21, "                           Is this ok? (Y/N) or <Esc>                           "},
      {22, "                                                                                "},
  });
  EXPECT_EQ(h.row(23), blanks(9) + rep(11, 255) + "Selecting (Y)es will write data to file!" +
                           rep(9, 255) + blanks(11));
  EXPECT_EQ(h.attr(11, 50), attr(11, 1));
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
  expectRows(h, {
      {8, "                   ╔═══════════════════════════════════════╗                    "},
      {9, "                   ║                                       ║                    "},
      {10, "                   ║                                       ║                    "},
      {11, "                   ║                                       ║                    "},
      {12, "                   ║        Print payment log? (Y/N)       ║                    "},
      {13, "                   ║                                       ║                    "},
      {14, "                   ║                                       ║                    "},
      {15, "                   ║                                       ║                    "},
      {16, "                   ║                                       ║                    "},
      {17, "                   ╚═══════════════════════════════════════╝                    "},
      {18, "                                                                                "},
      {19, "                                                                                "},
      {20, "                                                                                "},
      {21, "                                                                                "},
      {22, "                                                                                "},
  });
  EXPECT_EQ(h.row(23), blanks(9) + rep(9, 255) + blanks(42) + rep(9, 255) + blanks(11));

  // Next time the minimum is offered again, on the balance carried.
  reopenAtPostingScreen();
  EXPECT_EQ(h.at(6, 3, 28), "Balance:" + blanks(11) + "99,955.76");
  EXPECT_EQ(h.at(11, 42, 15), blanks(9) + "877.57");
  EXPECT_EQ(h.at(23, 27, 27), "  Default = minimum payment");
  h.type("\r");
  expectSplit("    832.96", "     44.61", "     99,955.76", blanks(9) + "99,911.15");
  h.type("\r");  // Enter confirms as Y does
  EXPECT_EQ(h.file("SMITH.BAL"), " 3 \r\n 99911.14999999999 \r\n03-15-94\r\n 0 \r\n");
  EXPECT_EQ(h.file("SMITH.LOG"),
            first + logLine({" 2", " 31594", " 10", kLevel, " 832.9646666666666",
                             " 44.61000000000001", " 99911.14999999999"},
                            " 31594"));
}

TEST_F(PostingScreenTest, TypedAmountIsOfferedNextTime) {
  newLoanAtPostingScreen();
  h.type("900\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + blanks(11) + "900.00");
  expectSplit("    833.33", "     66.67", "    100,000.00", blanks(9) + "99,933.33");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 2 \r\n 99933.33 \r\n03-15-94\r\n 900 \r\n");
  EXPECT_EQ(h.file("SMITH.LOG"), logLine({" 1", " 31594", " 10", " 900", " 833.3333333333334",
                                          " 66.66999999999996", " 99933.33"},
                                         " 31594"));
  reopenAtPostingScreen();
  EXPECT_EQ(h.at(11, 42, 15), blanks(9) + "900.00");
  EXPECT_EQ(h.at(23, 23, 35), "  Default = previous payment amount");
  EXPECT_EQ(h.attr(23, 23), attr(11, 0));
  h.type("\r");
  expectSplit("    832.78", "     67.22", "     99,933.33", blanks(9) + "99,866.11");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 3 \r\n 99866.11 \r\n03-15-94\r\n 900 \r\n");
}

TEST_F(PostingScreenTest, NegativeAmountSkipsThePaymentAndAddsTheInterest) {
  newLoanAtPostingScreen();
  h.type("-1\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + blanks(13) + "0.00");
  expectSplit("    833.33", "   -833.33", "    100,000.00", blanks(8) + "100,833.33");
  h.type("y");
  // 0 posted and logged; the amount typed stays the one offered next.
  EXPECT_EQ(h.file("SMITH.BAL"), " 2 \r\n 100833.33 \r\n03-15-94\r\n-1 \r\n");
  EXPECT_EQ(h.file("SMITH.LOG"), logLine({" 1", " 31594", " 10", " 0", " 833.3333333333334",
                                          "-833.33", " 100833.33"},
                                         " 31594"));
  reopenAtPostingScreen();
  // Offered as typed, under the minimum's hint (only an amount above 0 is a previous one).
  EXPECT_EQ(h.at(11, 42, 15), blanks(10) + "-1.00");
  EXPECT_EQ(h.at(23, 27, 27), "  Default = minimum payment");
  EXPECT_EQ(h.attr(23, 27), attr(7, 0));
  h.type("-5000\r");  // another skipped payment
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + blanks(13) + "0.00");
  expectSplit("    840.28", "   -840.28", "    100,833.33", blanks(8) + "101,673.61");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 3 \r\n 101673.61 \r\n03-15-94\r\n-5000 \r\n");
  // Enter takes the remembered -5000: nothing paid again, and it is kept.
  reopenAtPostingScreen();
  EXPECT_EQ(h.at(11, 42, 15), blanks(6) + "-5,000.00");
  h.type("\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + blanks(13) + "0.00");
  expectSplit("    847.28", "   -847.28", "    101,673.61", blanks(8) + "102,520.89");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 4 \r\n 102520.89 \r\n03-15-94\r\n-5000 \r\n");
}

TEST_F(PostingScreenTest, FinalPaymentIsCappedAtThePayOffAmount) {
  writeLoan("SMITH", " 12 \r\n 500 \r\n02/15/94\r\n 877.57 \r\n");
  start();
  h.type("SMITH\r");
  h.type("e");
  h.type("\r");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:" + blanks(8) + "504.17  ");
  EXPECT_EQ(h.at(11, 42, 15), blanks(9) + "504.17");
  EXPECT_EQ(h.at(23, 23, 35), "  Default = previous payment amount");
  h.type("\r");
  expectSplit("      4.17", "    500.00", "        500.00", blanks(14) + "0.00");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 13 \r\n 0 \r\n03-15-94\r\n 504.1666666666667 \r\n");
  const std::string last = logLine({" 12", " 31594", " 10", " 504.1666666666667",
                                    " 4.166666666666667", " 500", " 0"},
                                   " 31594");
  EXPECT_EQ(h.file("SMITH.LOG"), last);

  // Opened again the contract is paid: Esc leaves, Y records a payment of nothing.
  reopenAtPostingScreen();
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:" + blanks(10) + "0.00  ");
  EXPECT_EQ(h.at(11, 25, 32), "CONTRACT PAID.....   Press <Esc>");
  EXPECT_EQ(h.attr(11, 25), attr(14, 1));
  EXPECT_EQ(h.attr(16, 20), attr(14, 0));
  EXPECT_EQ(h.beeps(), 1);
  expectSplit("      0.00", "      0.00", blanks(10) + "0.00", blanks(14) + "0.00");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 14 \r\n 0 \r\n03-15-94\r\n 0 \r\n");
  EXPECT_EQ(h.file("SMITH.LOG"),
            last + logLine({" 13", " 31594", " 10", " 0", " 0", " 0", " 0"}, " 31594"));
}

TEST_F(PostingScreenTest, NoThenEnterPostsTheMinimumNotThePreviousAmount) {
  writeLoan("SMITH", " 2 \r\n 99933.33 \r\n03/01/94\r\n 900 \r\n");
  start();
  h.type("SMITH\r");
  h.type("e");
  h.type("\r\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + blanks(11) + "900.00");
  h.type("n");
  EXPECT_EQ(h.at(11, 25, 18), "Actual payment?   ");
  EXPECT_EQ(h.at(11, 42, 15), blanks(9) + "877.57");
  EXPECT_EQ(h.attr(11, 50), attr(7, 1));
  EXPECT_EQ(h.at(21, 20, 40), blanks(40));
  EXPECT_EQ(h.at(23, 28, 25), "<Enter> for default value");
  h.type("\r");
  EXPECT_EQ(h.at(11, 25, 32), "Actual payment:" + blanks(11) + "877.57");
  expectSplit("    832.78", "     44.79", "     99,933.33", blanks(9) + "99,888.54");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 3 \r\n 99888.54000000001 \r\n03-15-94\r\n 0 \r\n");
}

TEST_F(PostingScreenTest, EscAtTheConfirmationRecordsNothing) {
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
  EXPECT_EQ(h.at(5, 3, 14), blanks(14));  // the screen was cleared: the heading is gone
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
}

// The last payment, two ways: a previous amount above the balance becomes the pay-off
// balance x rate / 1200 + balance; with none, the capped minimum balance + balance x i is
// taken. The two differ in the last bit here, and each is logged as computed.
TEST_F(PostingScreenTest, FinalPaymentByPreviousAmountAndByCappedMinimum) {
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
TEST_F(PostingScreenTest, TermOfZeroMakesTheBalanceDue) {
  h.setDate(1995, 12, 15);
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

TEST_F(PostingScreenTest, AFailingWriteIsToldAndNothingOfThePostingStays) {
  std::filesystem::create_directory(h.dir() / "SMITH.BAL");  // cannot be replaced
  newLoanAtPostingScreen();
  h.type("\ry");
  const std::string message = " SMITH.BAL: Permission denied. The payment was NOT posted.  Press a key.";
  EXPECT_EQ(h.row(24), message + blanks(80 - static_cast<int>(message.size())));
  EXPECT_EQ(h.attr(24, 1), attr(15, 4));
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_FALSE(h.hasFile("SMITH.DAT"));
  EXPECT_FALSE(h.hasFile("SMITH.LOG"));
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  h.type(" ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
}

// A payment its figure " ###,###,###.##" cannot show, or whose figures could not be stored
// finite, is asked again; the files never see it.
class PaymentPastItsFigure : public PostingScreenTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(PaymentPastItsFigure, IsAskedAgain) {
  newLoanAtPostingScreen();
  h.type(std::string(GetParam()) + "\r");
  EXPECT_EQ(h.at(12, 1, 15), "Redo from start");
  h.type("900\r");
  EXPECT_EQ(h.at(21, 28, 26), "Is this ok? (Y/N) or <Esc>");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 2 \r\n 99933.33 \r\n03-15-94\r\n 900 \r\n");
}

INSTANTIATE_TEST_SUITE_P(Amounts, PaymentPastItsFigure,
                         ::testing::Values("1e308", "123456789012345678901234567890",
                                           "1000000000", "999999999.995", "-1000000000",
                                           "-1e30"));

// The largest payment the figure shows is taken.
TEST_F(PostingScreenTest, APaymentThatFillsItsFigureIsTaken) {
  newLoanAtPostingScreen();
  h.type("999999999.99\r");
  EXPECT_EQ(h.at(11, 42, 15), " 999,999,999.99");
  h.type("y");
  EXPECT_EQ(h.file("SMITH.BAL"), " 2 \r\n-999899166.66 \r\n03-15-94\r\n 999999999.99 \r\n");
}

// The set-up refuses an amount, rate or term whose figures cannot be stored.
TEST_F(PostingScreenTest, ALoanPastAnyFigureIsAskedAgain) {
  start();
  h.type("SMITH\r");
  h.type("n");
  h.type("A\rB\r1e308\r");
  EXPECT_EQ(h.at(14, 1, 15), "Redo from start");
  h.type("1e300\r1e300\r");
  EXPECT_EQ(h.at(15, 1, 15), "Redo from start");
  h.type("10\r360\r");
  h.type("a\r\r");  // its level payment is past the payment's figure: typed instead
  EXPECT_EQ(h.at(12, 1, 15), "Redo from start");
  h.type("900\ry");
  EXPECT_EQ(h.file("SMITH.DAT"), "A\r\nB\r\n 1D+300 \r\n 10 \r\n 360 \r\n");
}

// One user per loan: a name another run holds is refused at once and asked again.
TEST_F(PostingScreenTest, ALoanInUseByAnotherRunIsAskedAgain) {
  writeLoan("SMITH", " 1 \r\n 100000 \r\n03-15-94\r\n 0 \r\n");
  auto other = platform::FileLock::tryTake(h.dir(), "smith", platform::FileLock::Mode::Exclusive);
  ASSERT_TRUE(other);
  start();
  h.type("SMITH\r");
  const std::string message = " SMITH: In use by another user. Try again later.  Press a key.";
  EXPECT_EQ(h.row(24), message + blanks(80 - static_cast<int>(message.size())));
  h.type(" ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
  other.reset();
  h.type("SMITH\re");
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
}

// A reader (the exporter) holds the files for the moment it reads them: a posting waits for
// it, and one held too long is not posted at all, the files as they were.
TEST_F(PostingScreenTest, APostingWaitsForAReaderAndIsNotPostedWhileOneStays) {
  using platform::FileLock;
  newLoanAtPostingScreen();
  auto reader = FileLock::tryTake(h.dir(), "SMITH", FileLock::Mode::Shared, FileLock::Hold::Files);
  ASSERT_TRUE(reader);
  h.type("\r");
  h.type("y");
  const std::string message = " SMITH: In use by another user. The payment was NOT posted.";
  EXPECT_EQ(h.row(24).substr(0, message.size()), message);
  EXPECT_FALSE(h.hasFile("SMITH.DAT"));
  EXPECT_FALSE(h.hasFile("SMITH.LOG"));
  EXPECT_FALSE(h.hasFile("SMITH.BAL"));
  h.type(" ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");

  // The reader gone a moment after the posting starts: it goes through.
  setUpNewLoan("SMITH", kNewLoanKeys);
  h.type("\r\r");
  std::thread done([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    reader.reset();
  });
  h.type("y");
  done.join();
  EXPECT_EQ(h.at(12, 29, 24), "Print payment log? (Y/N)");
  EXPECT_NE(h.file("SMITH.LOG"), "");
}

TEST_F(PostingScreenTest, PrintAnswerYesShowsTheLogAndEndsAtTheRestart) {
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

// Half cents on the screen and in the split. The picture rounds a figure's 16-digit expansion,
// halves up; the split and the report's year sums round to the cent by floor(x * 100 + 0.5) /
// 100 on the 64-bit figure. Interest of 1.005 lies just below it as a 64-bit figure: shown
// 1.01, split as 1.00. 4.125 is exact: up on both. A typed 100.005 lies below it too, but
// times 100 it is 10000.5: up on both.
struct HalfCentCase {
  const char* name;
  std::string terms, balance;  // the loan's files before the posting
  std::string amount;          // typed at "Actual payment?"
  const char* amortized;       // 10, 25
  const char* split[3];        // rows 12, 13 and 15: interest, principal, new balance
  std::vector<std::string> logItems;
  const char* reportLine;      // row 4 of the report
  const char* yearLine;        // row 6
};

class HalfCents : public PostingScreenTest, public ::testing::WithParamInterface<HalfCentCase> {};

TEST_P(HalfCents, ShownByThePictureSplitToTheCent) {
  const HalfCentCase& c = GetParam();
  h.writeFile("HALF.DAT", c.terms);
  h.writeFile("HALF.BAL", c.balance);
  start();
  h.type("HALF\re");
  h.type("y011595\r\r");
  EXPECT_EQ(h.at(10, 25, 34), c.amortized);
  h.type(c.amount + "\r");
  EXPECT_EQ(h.at(12, 25, 32), c.split[0]);
  EXPECT_EQ(h.at(13, 25, 32), c.split[1]);
  EXPECT_EQ(h.at(15, 25, 32), c.split[2]);
  h.type("y");
  EXPECT_EQ(h.file("HALF.LOG"), logLine(c.logItems, " 11595"));
  h.type("ys");
  EXPECT_EQ(h.at(4, 1, 77), c.reportLine);
  EXPECT_EQ(h.at(6, 1, 77), c.yearLine);
}

INSTANTIATE_TEST_SUITE_P(
    Postings, HalfCents,
    ::testing::Values(
        HalfCentCase{
            "InterestJustBelowAHalfShownUpSplitDown",
            "A\r\nB\r\n 1206 \r\n 1 \r\n 12 \r\n", " 1 \r\n 1206 \r\n01-01-95\r\n", "100",
            "Amortized payment:        101.05  ",
            {"Applied to interest:        1.01", "Applied to principal:      99.00",
             "New balance:            1,107.00"},
            {" 1", " 11595", " 1", " 100", " 1.005", " 99", " 1107"},
            "     1  01/15/95   1.000%     100.00        1.01        99.00        1,107.00",
            "   +++  1st year /1995        100.00        1.00        99.00        1,107.00"},
        HalfCentCase{
            "ExactHalfUpOnBoth",
            "A\r\nB\r\n 4950 \r\n 1 \r\n 12 \r\n", " 1 \r\n 4950 \r\n01-01-95\r\n", "100",
            "Amortized payment:        414.74  ",
            {"Applied to interest:        4.13", "Applied to principal:      95.87",
             "New balance:            4,854.13"},
            {" 1", " 11595", " 1", " 100", " 4.125", " 95.87", " 4854.13"},
            "     1  01/15/95   1.000%     100.00        4.13        95.87        4,854.13",
            "   +++  1st year /1995        100.00        4.13        95.87        4,854.13"},
        HalfCentCase{
            "TypedHalfCentUpOnBoth",
            "A\r\nB\r\n 1000 \r\n 1 \r\n 12 \r\n", " 1 \r\n 1000 \r\n01-01-95\r\n",
            "100.005", "Amortized payment:         83.79  ",
            {"Applied to interest:        0.83", "Applied to principal:      99.18",
             "New balance:              900.82"},
            {" 1", " 11595", " 1", " 100.005", " .8333333333333334",
             " 99.18000000000001", " 900.8199999999999"},
            "     1  01/15/95   1.000%     100.01        0.83        99.18          900.82",
            "   +++  1st year /1995        100.01        0.83        99.18          900.82"}),
    [](const ::testing::TestParamInfo<HalfCentCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kt::test
