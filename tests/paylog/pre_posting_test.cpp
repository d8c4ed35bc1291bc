// The questions before a posting: delete the loan's files, change its rate, print its log.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "paylog/pre_posting.h"
#include "tests/paylog/paylog_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

using kt::test::Harness;
using kt::test::attr;
using kt::test::blanks;
using kt::test::line;
using kt::test::rep;
using paylog::LogNext;
using paylog::PaymentLogState;
namespace key = console::key;

namespace {

// A string, not a char, so that it can be appended to other keys and passed to type().
const std::string kEnter(1, key::kEnter);

// Globals because the harness is given a plain function, which cannot capture the fixture. They
// outlive each test, so SetUp must reset both.
PaymentLogState gState;
LogNext gNext = LogNext::End;

// The result is stored only when the questions return. While one still waits for a key, gNext
// keeps the End that SetUp gave it.
void questionsBody(console::Console& con) { gNext = paylog::runPrePostingQuestions(con, gState); }

// Borrower, lender, amount, yearly rate and months, one to a line. Tests compare against it to
// show that the terms file is untouched.
const char* kTerms = "JOHN SMITH\r\nFIRST BANK\r\n 100000 \r\n 10 \r\n 360 \r\n";

// Runs the questions alone, without the screens around them. The state in memory and the files on
// disk describe the same loan, so a test can tell which of the two a key changed.
class PrePostingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gState = PaymentLogState{};
    gState.dataFileName = gState.lastFileWorked = "SMITH";
    gState.terms = {"JOHN SMITH", "FIRST BANK", 100000, 10, 360};
    gNext = LogNext::End;
    h.writeFile("kt1036.cxx", line("SMITH"));
    h.writeFile("SMITH.DAT", kTerms);
    h.writeFile("SMITH.BAL", " 5 \r\n 99820.82 \r\n06/15/94\r\n 877.57 \r\n");
    h.writeFile("SMITH.LOG", "log lines\r\n");
  }
  // Set isNew here, not in gState beforehand, because this call overwrites it. With empty keys the
  // first question is left standing on the screen.
  void run(std::string_view keys, bool isNew = false) {
    gState.isNewLoan = isNew;
    h.startBody(&questionsBody, "kt777o");
    if (!keys.empty()) h.type(keys);
  }

  Harness h;
};

TEST_F(PrePostingTest, TheDeleteQuestionOffersExpress) {
  run("");
  EXPECT_EQ(h.at(14, 25, 30), "Delete file (SMITH.log)? (Y/N)");
  EXPECT_EQ(h.attr(14, 25), attr(11, 1));
  EXPECT_EQ(h.at(16, 29, 25), "  <Enter> for Express    ");
  EXPECT_EQ(h.attr(16, 31), attr(7, 1));
  // Character 255 looks blank but is not a space, so comparing with blanks() would fail here.
  EXPECT_EQ(h.at(23, 10, 60), rep(60, 255));
  // The letter and the arrow are ignored; only Enter ends the questions.
  h.type("x" + key::down() + kEnter);
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gNext, LogNext::PostingScreen);
  // The rate question would stand here, so blanks show that Express skipped it.
  EXPECT_EQ(h.at(15, 25, 27), blanks(27));
}

TEST_F(PrePostingTest, YesAndYesDeletesTheThreeFilesAndForgetsTheName) {
  run("Y");
  EXPECT_EQ(h.at(16, 29, 30), blanks(30));
  EXPECT_EQ(h.at(15, 31, 19), "Are you sure <Y/N> ");
  h.type("y");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gNext, LogNext::RestartAfterDelete);
  // Posting wrote the terms file as .DAT; it is deleted as .dat all the same.
  EXPECT_FALSE(h.hasFile("SMITH.DAT"));
  EXPECT_FALSE(h.hasFile("SMITH.BAL"));
  EXPECT_FALSE(h.hasFile("SMITH.LOG"));
  // Forgetting the name leaves one empty line in the file; the file itself stays.
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  EXPECT_EQ(gState.dataFileName, "");
  EXPECT_EQ(gState.lastFileWorked, "");
  EXPECT_EQ(h.pauses().size(), 1u);
  EXPECT_EQ(h.row(15), blanks(80));
  EXPECT_EQ(h.attr(15, 1), attr(11, 1));  // cleared before the colour goes back to 11 on 0
}

// Missing files do not stop the deletion: the name is still cleared and the result is the same
// restart.
TEST_F(PrePostingTest, DeletingANameWithoutFilesOnlyForgetsIt) {
  h.removeFile("SMITH.DAT");
  h.removeFile("SMITH.BAL");
  h.removeFile("SMITH.LOG");
  run("YY", true);
  EXPECT_EQ(gNext, LogNext::RestartAfterDelete);
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  EXPECT_EQ(h.escaped(), "");
}

// No at the second question cancels the deletion only. The files stay, and the rate question takes
// over the row where the confirmation stood.
TEST_F(PrePostingTest, YesThenNoGoesOnToTheRateQuestion) {
  run("YN");
  EXPECT_FALSE(h.ended());
  EXPECT_EQ(h.at(15, 25, 27), "Change interest rate? (Y/N)");
  EXPECT_EQ(h.at(14, 25, 13), "Delete file (");
  EXPECT_TRUE(h.hasFile("SMITH.DAT"));
  EXPECT_TRUE(h.hasFile("SMITH.LOG"));
}

TEST_F(PrePostingTest, NoAtTheRateQuestionLeadsAnExistingLoanToThePrintQuestion) {
  run("n");
  EXPECT_EQ(h.at(16, 26, 26), blanks(26));  // the Express hint goes at the first poll
  h.type("N");
  EXPECT_EQ(h.at(16, 25, 24), "Print payment log? (Y/N)");
  EXPECT_FALSE(h.ended());
  // Enter counts as no at the print question.
  h.type(kEnter);
  EXPECT_EQ(gNext, LogNext::PostingScreen);
}

// A new loan is not asked about printing. Both key strings end alike because Enter counts as no at
// the rate question too.
TEST_F(PrePostingTest, NoAtTheRateQuestionTakesANewLoanToThePostingScreen) {
  for (const std::string keys : {"NN", "N\r"}) {
    // Each round needs a screen and a body of its own, so the fixture's harness stays unused here.
    Harness other;
    gState = PaymentLogState{};
    gState.dataFileName = "NEWONE";
    gState.isNewLoan = true;
    other.startBody(&questionsBody, "kt777o");
    other.type(keys);
    EXPECT_TRUE(other.ended()) << keys;
    EXPECT_EQ(gNext, LogNext::PostingScreen) << keys;
    EXPECT_EQ(other.at(16, 25, 24), blanks(24)) << keys;
  }
}

TEST_F(PrePostingTest, PrintingTheLogOfAnExistingLoanRemembersItFirst) {
  // Another loan's name is put in first, so that the SMITH found afterwards must have been written
  // by this run.
  h.writeFile("kt1036.cxx", line("OTHER"));
  run("NNy");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gNext, LogNext::LogReport);
  EXPECT_EQ(h.file("kt1036.cxx"), "SMITH\r\n");
  // The question area is wiped before the report takes over, so no prompt is left behind.
  for (int row = 10; row <= 16; ++row) EXPECT_EQ(h.at(row, 25, 34), blanks(34)) << row;
  EXPECT_EQ(h.attr(12, 25), attr(11, 1));
}

TEST_F(PrePostingTest, ARateChangeIsWrittenAtOnceAndShownInTheHeading) {
  run("NY");
  EXPECT_EQ(h.at(23, 30, 21), "  Input as an integer");
  EXPECT_EQ(h.attr(23, 32), attr(7, 0));
  EXPECT_EQ(h.at(16, 25, 20), "New interest rate?  ");
  h.type("12\r");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gNext, LogNext::PostingScreen);
  EXPECT_EQ(gState.terms.interestRate, 12.0);
  EXPECT_EQ(h.at(4, 24, 7), "12.000%");
  EXPECT_EQ(h.attr(4, 24), attr(11, 1));
  // Only the fourth line differs from kTerms, and it is on disk before any payment is posted.
  EXPECT_EQ(h.file("SMITH.DAT"), "JOHN SMITH\r\nFIRST BANK\r\n 100000 \r\n 12 \r\n 360 \r\n");
}

// Zero leaves file and question as they were. A negative rate is stored as 1E-13, which the
// heading rounds to 0.000% while the file keeps all thirteen decimals.
TEST_F(PrePostingTest, ARateOfZeroIsAskedAgainAndANegativeRateBecomesAlmostZero) {
  run("NY0\r");
  EXPECT_FALSE(h.ended());
  EXPECT_EQ(h.at(16, 25, 21), "New interest rate?   ");
  EXPECT_EQ(h.file("SMITH.DAT"), kTerms);
  h.type("-3\r");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(gState.terms.interestRate, 1E-13);
  EXPECT_EQ(h.at(4, 24, 7), " 0.000%");
  EXPECT_EQ(h.file("SMITH.DAT"), "JOHN SMITH\r\nFIRST BANK\r\n 100000 \r\n .0000000000001 \r\n 360 \r\n");
}

TEST_F(PrePostingTest, ARateChangeCreatesTheTermsFileOfANewLoan) {
  gState.dataFileName = "NEWONE";
  run("NY9.5\r", true);
  EXPECT_EQ(gNext, LogNext::PostingScreen);
  EXPECT_EQ(h.file("NEWONE.DAT"), "JOHN SMITH\r\nFIRST BANK\r\n 100000 \r\n 9.5 \r\n 360 \r\n");
}

// The same questions on the whole road through kt777o.
class PrePostingRoadTest : public kt::test::PaylogTest {
 protected:
  // SMITH opened with the apostrophe, today taken at the date question.
  void openSmith(const std::string& balanceLines) {
    // Leaves the program at the delete question. OTHER.LOG gives the file screen something to list
    // once SMITH is gone.
    writeLoan("SMITH", balanceLines);
    h.writeFile("SMITH.LOG", "");
    h.writeFile("OTHER.LOG", "");
    start("SMITH");
    h.type("'");
    h.type("n");
  }
};

TEST_F(PrePostingRoadTest, DeletingComesBackToTheFileScreenWithoutTheLoan) {
  openSmith(" 5 \r\n 99820.82 \r\n06/15/94\r\n 877.57 \r\n");
  h.type("yy");
  EXPECT_EQ(h.program(), "kt777o");
  EXPECT_FALSE(h.hasFile("SMITH.DAT"));
  EXPECT_FALSE(h.hasFile("SMITH.BAL"));
  EXPECT_FALSE(h.hasFile("SMITH.LOG"));
  EXPECT_EQ(h.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
  EXPECT_EQ(h.at(2, 1, 12), "OTHER   .LOG");
  // The second entry of the list would start at column 19, so blanks mean OTHER is the only one
  // left.
  EXPECT_EQ(h.at(2, 19, 18), blanks(18));
  h.type("'");  // no last file any more: ignored at the first position
  EXPECT_EQ(h.at(11, 45, 1), ".");
}

TEST_F(PrePostingRoadTest, ANewRateGivesTheLevelPaymentOfTheWholeLoanAndItsInterest) {
  openSmith(" 5 \r\n 50000 \r\n06/15/94\r\n 0 \r\n");
  h.type("ny12\r");
  EXPECT_EQ(h.file("SMITH.DAT"), "John Smith\r\nFirst Bank\r\n 100000 \r\n 12 \r\n 360 \r\n");
  // 100,000 over 360 months at 12 %, whatever the balance.
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:      1,028.61  ");
  h.type("\r");
  // Interest follows the balance, unlike the level payment: 50,000 * 12 % / 12 = 500.00.
  EXPECT_EQ(h.at(12, 25, 32), "Applied to interest:      500.00");
  h.type("y");
  const std::string log = h.file("SMITH.LOG");
  EXPECT_EQ(log.substr(0, 3), " 5 ");
  // Log fields are 14 characters wide, so the third one, the rate, starts at offset 28. The new
  // rate is logged with the very next payment, number 5.
  EXPECT_EQ(log.substr(28, 4), " 12 ");
}

TEST_F(PrePostingRoadTest, PrintingBeforeAPostingShowsTheLogAndPostsNothing) {
  openSmith(" 2 \r\n 99955.76 \r\n03/15/94\r\n 0 \r\n");
  // Replacing the log after the loan was opened still works, since its lines are read when the
  // report is shown.
  h.writeFile("SMITH.LOG", " 1             31594         10            877.57        833.33        "
                           "44.24         99955.76       31594\r\n");
  // No to deleting, no to a new rate, yes to printing.
  h.type("nnY");
  EXPECT_EQ(h.file("kt1036.cxx"), "SMITH\r\n");
  EXPECT_EQ(h.at(14, 29, 22), "<S>creen or <P>rinter?");
  h.type("s");
  EXPECT_EQ(h.at(4, 1, 77),
            "     1  03/15/94  10.000%     877.57      833.33        44.24       99,955.76");
  h.type(" ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
  // An unchanged balance file proves that the report led back to the file screen without a
  // posting.
  EXPECT_EQ(h.file("SMITH.BAL"), " 2 \r\n 99955.76 \r\n03/15/94\r\n 0 \r\n");
}

// Deleting by a name typed in another case than the files carry: all three go, the name is
// forgotten, and the file screen no longer lists the loan.
TEST_F(PrePostingRoadTest, DeleteFindsFilesWrittenInOtherCase) {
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
  // The prompt shows the name as typed, not as the directory spells it.
  EXPECT_EQ(h.at(14, 25, 29), "Delete file (LOAN.log)? (Y/N)");
  h.type("x");  // ignored
  h.type("y");
  EXPECT_EQ(h.at(16, 29, 25), blanks(25));
  EXPECT_EQ(h.at(15, 31, 19), "Are you sure <Y/N> ");
  // Enter means Express one question earlier; here it must neither confirm nor cancel the
  // deletion.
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
  EXPECT_EQ(h.row(2), "KEEP    .LOG" + blanks(68));
  h.type("'");  // no last file now: ignored
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
}

}  // namespace
