// The date question before a posting: Esc, N and Enter at the question, the masked date entry
// (ignored keys by position, Backspace, keys without a character, dates that are no day of the
// calendar) and the date as it reaches the balance file and the log.
#include <string>

#include "console/keys.h"
#include "tests/paylog/paylog_fixture.h"

namespace kt::test {
namespace {

namespace key = console::key;

const std::string kNewLoanKeys = "John Smith\rFirst Bank\r100000\r10\r360\r";

class DateQuestionTest : public PaylogTest {
 protected:
  // A new loan SMITH set up and accepted: at the date question.
  void newLoanAtTheQuestion() {
    start();
    setUpNewLoan("SMITH", kNewLoanKeys);
  }
  // The loan held in the last file opened again, at the posting screen.
  void reopenAtPostingScreen() {
    h.type("n");  // after-posting question
    h.type("'");
    h.type("\r");
  }
};

TEST_F(DateQuestionTest, EscAtTheDateQuestionWritesTheNameAndRestarts) {
  newLoanAtTheQuestion();
  h.type("x" + key::up());  // ignored
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
  h.type("\x1b");
  EXPECT_EQ(h.file("kt1036.cxx"), "SMITH\r\n");
  EXPECT_FALSE(h.hasFile("SMITH.DAT"));
  EXPECT_EQ(h.at(23, 20, 41), "(Hit apostrophe (') for last file worked)");
}

TEST_F(DateQuestionTest, NoAtTheDateQuestionTakesTodayThroughTheQuestions) {
  newLoanAtTheQuestion();
  h.type("n");
  EXPECT_EQ(h.at(14, 25, 30), "Delete file (SMITH.log)? (Y/N)");
  h.type("nn");  // not deleted, rate unchanged: a new loan goes on to the posting screen
  EXPECT_EQ(h.at(9, 23, 34), "  This payment date:      03-15-94");
}

TEST_F(DateQuestionTest, MaskedDateEntry) {
  newLoanAtTheQuestion();
  h.type("y");
  EXPECT_EQ(h.at(13, 25, 31), "Enter date: (mm/dd/yy) ../../..");
  EXPECT_EQ(h.attr(13, 50), attr(7, 1));
  EXPECT_EQ(h.at(16, 29, 30), blanks(30));
  EXPECT_EQ(h.at(23, 16, 50), "    Enter date as mm/dd/yy / Backspace to return  ");
  EXPECT_EQ(h.attr(13, 48), attr(27, 1));
  // The ignored keys of each position, then a seventh key that does not count.
  h.type("\r'+ 0");
  EXPECT_EQ(h.at(13, 48, 1), "0");
  EXPECT_EQ(h.attr(13, 48), attr(11, 1));
  h.type("': 3");
  EXPECT_EQ(h.at(13, 48, 3), "03/");
  h.type("\\/ .1" + key::fn(3) + "5" "9" "47");
  EXPECT_EQ(h.at(13, 48, 8), "03/15/94");
  h.type("\b");  // after the sixth: the last one may be typed again
  EXPECT_EQ(h.at(13, 55, 1), ".");
  EXPECT_EQ(h.attr(13, 55), attr(27, 1));
  h.type("5\r");
  h.type("\r");  // Express past the questions before posting
  EXPECT_EQ(h.at(9, 23, 34), "  This payment date:      03/15/95");
  h.type("\ry");
  EXPECT_EQ(h.file("SMITH.BAL").substr(0, 34), " 2 \r\n 99955.75999999999 \r\n03/15/95");
  EXPECT_NE(h.file("SMITH.LOG").find(" 31595 "), std::string::npos);
}

TEST_F(DateQuestionTest, DateEntryScreenAsTyped) {
  writeLoan("LOAN", " 3 \r\n 90000 \r\n02-15-94\r\n 0 \r\n");
  start();
  h.type("LOAN\re");
  h.type("y");
  EXPECT_EQ(h.at(13, 25, 31), "Enter date: (mm/dd/yy) ../../..");
  EXPECT_EQ(h.attr(13, 50), attr(7, 1));
  EXPECT_EQ(h.at(23, 16, 50), "    Enter date as mm/dd/yy / Backspace to return  ");
  EXPECT_EQ(h.attr(13, 48), attr(27, 1));  // the mark at the first position
  h.type("0");
  EXPECT_EQ(h.at(13, 48, 8), "0./../..");
  EXPECT_EQ(h.attr(13, 48), attr(11, 1));
  EXPECT_EQ(h.attr(13, 49), attr(27, 1));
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

TEST_F(DateQuestionTest, KeysWithoutACharacterAreNoPartOfTheDate) {
  newLoanAtTheQuestion();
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

TEST_F(DateQuestionTest, BackspaceAtTheFirstDatePositionReturnsToTheQuestion) {
  newLoanAtTheQuestion();
  h.type("y0\b");
  EXPECT_EQ(h.at(13, 48, 2), "..");
  EXPECT_EQ(h.attr(13, 48), attr(27, 1));
  h.type("\b");
  EXPECT_EQ(h.at(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
  EXPECT_EQ(h.at(16, 29, 25), "  <Enter> for Express    ");
  EXPECT_EQ(h.at(23, 18, 46), "  Default date = 03/15/94 / (apostrophe = yes)");
  h.type("+");  // the plus key counts as yes
  EXPECT_EQ(h.at(13, 25, 12), "Enter date: ");
}

// The masked date entry from the keys to the files: what the posting screen shows, the
// balance file's date line, and the log's date number (months, days and years read as one
// number) with its text at the line's end.
struct DateCase {
  const char* name;
  std::string keys;        // after Y at the date question, up to and with the closing Enter
  std::string date;        // as the posting screen and the balance file show it
  std::string dateNumber;  // the number text of the log's second item
};

class DateEntry : public DateQuestionTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateEntry, IsTakenAsTypedAndLoggedAsTheNumberOfItsCharacters) {
  const DateCase& c = GetParam();
  writeLoan("LOAN", " 3 \r\n 90000 \r\n02-15-94\r\n 0 \r\n");
  start();
  h.type("LOAN\re");
  h.type("y" + c.keys);
  EXPECT_EQ(h.at(14, 25, 29), "Delete file (LOAN.log)? (Y/N)");
  h.type("\r");  // Express
  EXPECT_EQ(h.at(9, 23, 34), "  This payment date:      " + c.date);
  h.type("\ry");
  EXPECT_NE(h.file("LOAN.BAL").find("\r\n" + c.date + "\r\n"), std::string::npos);
  const std::string log = h.file("LOAN.LOG");
  ASSERT_GE(log.size(), 28u);
  EXPECT_EQ(log.substr(0, 3), " 3 ");
  EXPECT_EQ(log.substr(14, 14), c.dateNumber + blanks(14 - static_cast<int>(c.dateNumber.size())));
  const std::string dateText = " " + c.dateNumber + "\r\n";
  ASSERT_GT(log.size(), dateText.size());
  EXPECT_EQ(log.substr(log.size() - dateText.size()), dateText);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateEntry,
    ::testing::Values(
        DateCase{"PlainDate", "031594\r", "03/15/94", " 31594"},
        DateCase{"TwoDigitMonth", "100100\r", "10/01/00", " 100100"},
        DateCase{"LeadingZeroOfTheMonthIsNoDigitOfTheNumber", "010100\r", "01/01/00", " 10100"},
        // 1: Enter ' + blank ignored; 2: ' : blank; 3: \ / blank . ; 4-6 take anything.
        DateCase{"IgnoredKeysByPosition", "\r' +1': 2\\/ .31" "94\r", "12/31/94", " 123194"},
        DateCase{"BackspaceRetypesTheCharacterBefore", "13\b2" "0495\r", "12/04/95", " 120495"},
        DateCase{"BackspaceAfterTheSixth", "122556\b7\r", "12/25/57", " 122557"},
        DateCase{"BackspaceTwiceToTheQuestionAndBack", "1\b\by021094\r", "02/10/94", " 21094"},
        // Years above 50 are the 1900s, the others the 2000s, as in the log report.
        DateCase{"LeapDayOf2000", "022900\r", "02/29/00", " 22900"},
        DateCase{"LeapDayOf1952", "022952\r", "02/29/52", " 22952"}),
    [](const ::testing::TestParamInfo<DateCase>& i) { return std::string(i.param.name); });

// A date that is no day of the calendar is refused at Enter: a beep, the mask again from the
// first position, nothing written; the date typed then is taken.
class RefusedDate : public DateQuestionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedDate, IsAskedAgainFromTheFirstPosition) {
  writeLoan("LOAN", " 3 \r\n 90000 \r\n02-15-94\r\n 0 \r\n");
  start();
  h.type("LOAN\re");
  h.type("y");
  const int beeps = h.beeps();
  h.type(std::string(GetParam()) + "\r");
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.at(13, 25, 31), "Enter date: (mm/dd/yy) ../../..");
  EXPECT_EQ(h.attr(13, 50), attr(7, 1));
  EXPECT_EQ(h.attr(13, 48), attr(27, 1));
  EXPECT_EQ(h.file("LOAN.BAL"), " 3 \r\n 90000 \r\n02-15-94\r\n 0 \r\n");
  h.type("0\b\b");  // the first position again: Backspace leads out
  EXPECT_EQ(h.at(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
  h.type("y031594\r");
  EXPECT_EQ(h.at(14, 25, 29), "Delete file (LOAN.log)? (Y/N)");
  h.type("\r");  // Express
  EXPECT_EQ(h.at(9, 23, 34), "  This payment date:      03/15/94");
}

INSTANTIATE_TEST_SUITE_P(Dates, RefusedDate,
                         ::testing::Values("023094", "022994", "022950", "043194", "133194",
                                           "001094", "010094", "000000", "999999", "zzzzzz",
                                           "1E0500", "-1E050", "ab" "cd" "ef", "1a2b3c",
                                           "03,5,4", "03159 ", "0315 4"));

struct OddDateCase {
  const char* balanceLine;  // the date's line in the balance file
  const char* shown;        // "Last payment date:  " with it when the loan is opened
};

class OddDate : public DateQuestionTest, public ::testing::WithParamInterface<OddDateCase> {};

// A loan on file whose date is no date (the original suite took any six characters) still
// opens with its date and the amount after it as they were written, and takes a posting.
TEST_P(OddDate, OnFileStillOpensAndPosts) {
  writeLoan("LOAN", std::string(" 3 \r\n 90000 \r\n") + GetParam().balanceLine + "\r\n 900 \r\n");
  start();
  h.type("LOAN\re");
  EXPECT_EQ(h.at(7, 3, 28), std::string("Last payment date:  ") + GetParam().shown);
  h.type("\r");  // Express: today
  EXPECT_EQ(h.at(11, 42, 15), blanks(9) + "900.00");
  EXPECT_EQ(h.at(23, 23, 35), "  Default = previous payment amount");
  h.type("\ry");
  EXPECT_EQ(h.file("LOAN.BAL"), " 4 \r\n 89850 \r\n03-15-94\r\n 900 \r\n");
}

INSTANTIATE_TEST_SUITE_P(Dates, OddDate,
                         ::testing::Values(OddDateCase{"\"03/,5/,4\"", "03/,5/,4"},
                                           OddDateCase{"\"03/15/9 \"", "03/15/9 "},
                                           OddDateCase{"03/15/ 4", "03/15/ 4"},
                                           OddDateCase{"zz/zz/zz", "zz/zz/zz"},
                                           OddDateCase{"02/30/94", "02/30/94"}));

}  // namespace
}  // namespace kt::test
