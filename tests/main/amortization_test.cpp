// The schedule's screens: the preparer header and its control files, the parameters entry,
// the hand-over from What-If, and what the end of a schedule leaves behind.
#include <gtest/gtest.h>

#include <array>

#include "console/keys.h"
#include "main/amortization.h"
#include "tests/main/amortization_fixture.h"

namespace amort_test {
namespace {

using kt::test::line;
using amortization::AmortSchedule;
using amortization::Answer;
using amortization::runAmortization;
using ktmain::LoanFactors;
using ktmain::MainState;
using ktmain::Next;

// ---- preparer header ----

using PreparerTest = ScheduleTest;

TEST_F(PreparerTest, FirstUseWithEmptyFiles) {
  h.start();
  h.type("A");
  EXPECT_TRUE(showsAt(4, 12, "K A N T R E L L O   A M O R T I Z A T I O N   S Y S T E M"));
  EXPECT_EQ(h.attr(4, 12), attr(11, 0));
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_TRUE(showsAt(22, 22, "Bank, Title or Mortgage Company, etc."));
  EXPECT_TRUE(showsAt(9, 17, "Your Company:" + std::string(40, ' ')));
  EXPECT_EQ(h.attr(9, 17), attr(14, 0));
  EXPECT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  EXPECT_EQ(h.attr(11, 28), attr(14, 0));
  h.type("n");
  EXPECT_TRUE(showsAt(9, 17, "Client's Name?  "));
  EXPECT_TRUE(showsAt(22, 18, "         Customer's amortization data:        "));
  EXPECT_EQ(h.attr(22, 30), attr(11, 0));
  EXPECT_TRUE(showsAt(7, 17, std::string(30, ' ')));
  EXPECT_TRUE(showsAt(11, 17, std::string(50, ' ')));
  EXPECT_EQ(h.file("KT1031.CXX"), line(""));
}

TEST_F(PreparerTest, NameOnFileIsShownAndKeptByEnterOrN) {
  for (const char* answer : {"N", "n", "\r"}) {
    SCOPED_TRACE(answer);
    kt::test::Harness other;
    other.installControlFiles();
    other.writeFile("KT1031.CXX", line("Acme Bank"));
    other.start();
    other.type("A");
    EXPECT_EQ(other.at(9, 32, 9), "Acme Bank");
    EXPECT_EQ(other.attr(9, 32), attr(11, 0));
    other.type(answer);
    EXPECT_EQ(other.at(7, 17, 26), "Amortization by: Acme Bank");
    EXPECT_EQ(other.attr(7, 17), attr(14, 0));
    EXPECT_EQ(other.at(9, 17, 15), "Client's Name? ");
    EXPECT_EQ(other.file("KT1031.CXX"), line("Acme Bank"));
  }
}

TEST_F(PreparerTest, EscReturnsToTheMenuWithNothingWritten) {
  preparer("Acme Bank", "1 Main St Springfield IL 62701");
  h.start();
  h.type("A");
  h.type("x\x1b");
  EXPECT_EQ(h.at(13, 29, 14), "Select choice:");
  EXPECT_EQ(h.file("KT1031.CXX"), line("Acme Bank"));
  EXPECT_EQ(h.file("KT1030.CXX"), line("1 Main St Springfield IL 62701"));
}

TEST_F(PreparerTest, NewNameWithAnEmptyStreetKeepsTheAddress) {
  h.writeFile("KT1030.CXX", line("1 Main St Springfield IL 62701"));
  h.start();
  h.type("A");
  h.type("Y");
  EXPECT_TRUE(showsAt(11, 28, std::string(50, ' ')));  // the question is gone
  h.type("First Bank\r");
  EXPECT_TRUE(showsAt(7, 17, "Amortization by: First Bank"));
  EXPECT_TRUE(showsAt(10, 17, "Address  "));
  EXPECT_TRUE(showsAt(11, 17, "City  "));
  EXPECT_TRUE(showsAt(12, 17, "State"));
  EXPECT_TRUE(showsAt(13, 17, "Zip"));
  EXPECT_EQ(h.attr(10, 17), attr(14, 0));
  EXPECT_EQ(h.file("KT1031.CXX"), line("First Bank"));
  h.type("\r");
  EXPECT_EQ(h.file("KT1030.CXX"), line("1 Main St Springfield IL 62701"));
  for (int row = 10; row <= 13; ++row) EXPECT_TRUE(showsAt(row, 17, std::string(58, ' ')));
  EXPECT_TRUE(showsAt(7, 17, "Amortization by: First Bank"));
  EXPECT_TRUE(showsAt(9, 17, "Client's Name? "));
}

// An address on file is replaced; a first address is stored the same way.
class AddressEntry : public ScheduleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AddressEntry, CompleteAddressIsWrittenAndPrintedUnderTheName) {
  h.writeFile("KT1030.CXX", line(GetParam()));
  h.start();
  h.type("A");
  h.type("yFirst Bank\r12 Elm St\rDayton\rOH\r45402\r");
  EXPECT_EQ(h.file("KT1030.CXX"), line("12 Elm St Dayton OH 45402"));
  EXPECT_TRUE(showsAt(9, 17, "Client's Name? "));
  h.type(keys(Loan{.months = "12", .printer = true}));
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[1], "   Amortization Schedule prepared by:  First Bank");
  EXPECT_EQ(lines[2], "   12 Elm St Dayton OH 45402");
  EXPECT_EQ(lines[3], "");
}

INSTANTIATE_TEST_SUITE_P(OnFileOrNot, AddressEntry,
                         ::testing::Values("1 Main St Springfield IL 62701", ""));

TEST_F(PreparerTest, EmptyNameIsWrittenAndShowsTheLabelAlone) {
  h.writeFile("KT1031.CXX", line("Acme Bank"));
  h.start();
  h.type("A");
  h.type("y\r");
  EXPECT_EQ(h.file("KT1031.CXX"), line(""));
  EXPECT_TRUE(showsAt(7, 17, "Amortization by: " + std::string(10, ' ')));
  EXPECT_TRUE(showsAt(9, 17, "Client's Name? "));  // no address asked
}

// Texts the item reader would cut or trim are written between quotes and read back whole.
struct StoredText {
  const char* typed;     // keys after "Y" at "Change name?"
  const char* file;      // the file that holds the result
  const char* bytes;     // its content
  const char* readBack;  // shown at the next schedule (name) or printed (address)
};

class StoredTexts : public ScheduleTest, public ::testing::WithParamInterface<StoredText> {};

TEST_P(StoredTexts, ReadBackWhole) {
  const StoredText& t = GetParam();
  h.writeFile("KT1030.CXX", line("old"));
  h.start();
  h.type("A");
  h.type(std::string("y") + t.typed);
  EXPECT_EQ(h.file(t.file), t.bytes);
  h.type(keys(Loan{.months = "12", .printer = true}) + "y");  // another schedule: files again
  if (std::string(t.file) == "KT1031.CXX") {
    EXPECT_TRUE(showsAt(9, 32, t.readBack));
  } else {
    EXPECT_EQ(printedLines()[2], std::string("   ") + t.readBack);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTexts,
    ::testing::Values(
        StoredText{"\"Smith, Inc.\"\r\r", "KT1031.CXX", "\"Smith, Inc.\"\r\n", "Smith, Inc. "},
        StoredText{"\"  Acme  \"\r\r", "KT1031.CXX", "\"  Acme  \"\r\n", "  Acme  "},
        StoredText{"Acme\r5 \"Oak\" St\r\"Spring, Field\"\rIL\r1\r", "KT1030.CXX",
                   "\"5 'Oak' St Spring, Field IL 1\"\r\n", "5 \"Oak\" St Spring, Field IL 1"},
        StoredText{"Acme\r5 Oak St\rDayton\rOH\r\r", "KT1030.CXX", "\"5 Oak St Dayton OH \"\r\n",
                   "5 Oak St Dayton OH "},
        StoredText{"Acme\r5 O\"ak St\rDayton\rOH\r1\r", "KT1030.CXX", "5 O\"ak St Dayton OH 1\r\n",
                   "5 O\"ak St Dayton OH 1"}));

TEST_F(PreparerTest, FilesWrittenTheOldWayReadAsBefore) {
  h.writeFile("KT1031.CXX", line("Smith, John"));
  h.start();
  h.type("A");
  EXPECT_TRUE(showsAt(9, 32, "Smith "));
}

TEST_F(PreparerTest, ControlFilesAreReadAgainForEverySchedule) {
  h.writeFile("KT1031.CXX", line("Acme Bank"));
  runSchedule(Loan{.months = "12"});
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.writeFile("KT1031.CXX", line("Other Bank"));
  h.type("y");
  EXPECT_TRUE(showsAt(9, 32, "Other Bank"));
}

class MissingPreparerFile : public ScheduleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingPreparerFile, StopsWithFileNotFound) {
  h.removeFile(GetParam());
  h.start();
  h.type("A");
  bool found = false;
  for (int row = 1; row <= 24; ++row)
    found = found || h.row(row).find("File not found") != std::string::npos;
  EXPECT_TRUE(found);
  h.type(" ");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, MissingPreparerFile, ::testing::Values("KT1031.CXX", "KT1030.CXX"));

// ---- parameters entry ----

using EntryTest = ScheduleTest;

TEST_F(EntryTest, WorkedExampleQuestionsAnswersAndEcho) {
  openSchedule();
  EXPECT_EQ(h.attr(9, 17), attr(14, 0));
  h.type("John Smith\r");
  EXPECT_TRUE(showsAt(9, 17, "Schedule for:   John Smith"));
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal?  "));
  h.type("100000\r10\r360\r");
  EXPECT_TRUE(showsAt(11, 31, "    100,000.00"));
  EXPECT_TRUE(showsAt(12, 32, "    10.000 %  "));
  EXPECT_TRUE(showsAt(13, 17, "How many months?   360 months"));
  EXPECT_EQ(h.attr(11, 40), attr(11, 0));
  EXPECT_TRUE(showsAt(14, 17, "First payment month? "));
  h.type("jan\r1995\r");
  EXPECT_TRUE(showsAt(14, 38, "January  "));
  EXPECT_TRUE(showsAt(15, 17, "First payment year?  1995 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =     877.57"));
  EXPECT_EQ(h.attr(16, 42), attr(14, 0));
  EXPECT_TRUE(showsAt(17, 17, "Is that O.K.? (Y/N)"));
  h.type("\r");  // Enter accepts the calculated payment
  EXPECT_EQ(h.attr(16, 42), attr(11, 0));
  EXPECT_TRUE(showsAt(17, 38, "Y"));
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) "));
  h.type("\r");
  EXPECT_TRUE(showsAt(18, 52, "N"));
  EXPECT_TRUE(showsAt(20, 17, "Charge for Feb 29th? (Y/N) "));
  h.type("\r");
  EXPECT_TRUE(showsAt(20, 45, "N"));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  EXPECT_EQ(h.attr(21, 17), attr(14, 0));
  h.type("\r");  // Enter: the screen only
  EXPECT_TRUE(showsAt(21, 23, "Any key to continue, <Esc> to quit..."));
  EXPECT_EQ(h.printer(), "");
}

TEST_F(EntryTest, ZeroLoanFiguresAreAskedAgain) {
  openSchedule();
  h.type("\r0\r\r");
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal?  "));
  EXPECT_TRUE(showsAt(12, 17, std::string(20, ' ')));
  h.type("100000\r0\r");
  EXPECT_TRUE(showsAt(13, 17, std::string(17, ' ')));
  h.type("10\r0\r\r");
  EXPECT_TRUE(showsAt(14, 17, std::string(21, ' ')));
  h.type("360\r");
  EXPECT_TRUE(showsAt(13, 34, "  360 months"));
  EXPECT_TRUE(showsAt(14, 17, "First payment month? "));
}

// Months of amortization must be whole payments (a choice of ours).
class RefusedMonths : public ScheduleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedMonths, AreBlankedAndAskedAgain) {
  openSchedule();
  h.type(std::string("\r100000\r10\r") + GetParam() + "\r");
  EXPECT_TRUE(showsAt(13, 34, std::string(12, ' ')));
  EXPECT_TRUE(showsAt(14, 17, std::string(21, ' ')));
  h.type("360\r");
  EXPECT_TRUE(showsAt(13, 34, "  360 months"));
}

INSTANTIATE_TEST_SUITE_P(Months, RefusedMonths, ::testing::Values("360.5", "-12", "0.5"));

// Months beyond the pictures are taken and shown overflowing; a higher payment still ends early.
TEST_F(EntryTest, MonthsBeyondThePicturesAreTaken) {
  openSchedule();
  h.type("\r100000\r10\r20000\r");
  EXPECT_TRUE(showsAt(13, 34, "%20,000 months"));
  EXPECT_TRUE(showsAt(14, 17, "First payment month? "));
  h.type(std::string("jan\r95\r") + "n1000\r\r\ry");
  ASSERT_TRUE(waitsForAnotherSchedule());
  EXPECT_TRUE(showsAt(2, 2, "Repaying      100,000.00 at 10.00% interest for %20000 months (or less)."));
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "   Repaying  100,000.00 at 10.00% interest amortized over %20000 months.");
  EXPECT_EQ(printedRowOf(216),
            printedRow("216", "12", "12", "7.49", "616.59", "898.62", "100,000.00", "0.00"));
  EXPECT_TRUE(printedRowOf(217).empty());
}

class FirstMonth : public ScheduleTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(FirstMonth, RecognisedOrRefused) {
  openSchedule();
  h.type(std::string("\r100000\r10\r360\r") + GetParam().typed + "\r");
  const std::string shown = GetParam().shown;
  if (shown.empty()) {
    EXPECT_TRUE(showsAt(14, 38, std::string(12, ' ')));
    EXPECT_TRUE(showsAt(15, 17, std::string(20, ' ')));  // still at the month
    h.type("feb\r");
    EXPECT_TRUE(showsAt(14, 38, "February "));
  } else {
    EXPECT_TRUE(showsAt(14, 38, shown));
    EXPECT_EQ(h.attr(14, 38), attr(11, 0));
    EXPECT_TRUE(showsAt(15, 17, "First payment year? "));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Months, FirstMonth,
    ::testing::Values(MonthCase{"mar", "March    "}, MonthCase{"MARCH", "March    "},
                      MonthCase{"Mar", "March    "}, MonthCase{"3", "March    "},
                      MonthCase{"12", "December "}, MonthCase{"sep", "September"},
                      MonthCase{"mAr", ""}, MonthCase{"0", ""}, MonthCase{"13", ""},
                      MonthCase{"", ""}, MonthCase{"2.5", ""}, MonthCase{"-3", ""}));

class FirstYear : public ScheduleTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(FirstYear, TwoDigitRulesOrRefused) {
  openSchedule();
  h.type(std::string("\r100000\r10\r360\rjan\r") + GetParam().typed + "\r");
  const std::string shown = GetParam().shown;
  if (shown.empty()) {
    EXPECT_TRUE(showsAt(15, 37, "   "));
    EXPECT_TRUE(showsAt(16, 17, std::string(20, ' ')));  // still at the year
  } else {
    EXPECT_TRUE(showsAt(15, 37, " " + shown + " "));
    EXPECT_TRUE(showsAt(17, 17, "Is that O.K.? (Y/N)"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Years, FirstYear,
    ::testing::Values(YearCase{"95", "1995"}, YearCase{"1995", "1995"}, YearCase{"2095", "1995"},
                      YearCase{"07", "2007"}, YearCase{"2007", "2007"}, YearCase{"50", "2050"},
                      YearCase{"51", "1951"}, YearCase{"00", "2000"}, YearCase{"100", "2000"},
                      YearCase{"2000", "2000"}, YearCase{"1900", ""}, YearCase{"2100", ""},
                      YearCase{"abc", ""}, YearCase{"", ""}, YearCase{"-5", ""},
                      YearCase{"9.5", ""}));

TEST_F(EntryTest, RefusedPaymentIsTypedAndTheTermQuestionFollows) {
  openSchedule();
  h.type("\r100000\r10\r360\rjan\r95\rn");
  EXPECT_TRUE(showsAt(17, 17, "Amount of monthly pmt.? $     "));
  EXPECT_EQ(h.attr(17, 17), attr(14, 0));
  h.type("1000\r");
  EXPECT_TRUE(showsAt(17, 41, "   1,000.00"));
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) "));
}

TEST_F(EntryTest, TermIsAskedWithItsHint) {
  openSchedule();
  h.type("\r100000\r10\r360\rjan\r95\r\ry");
  EXPECT_TRUE(showsAt(18, 52, "y"));
  EXPECT_TRUE(showsAt(19, 17, "Mortgage Term (months)? "));
  EXPECT_TRUE(showsAt(19, 46, "If unknown then <Enter>"));
  EXPECT_EQ(h.attr(19, 46), attr(11, 0));
  h.type("60\r");
  EXPECT_TRUE(showsAt(19, 41, "   60 months" + std::string(19, ' ')));
  EXPECT_TRUE(showsAt(20, 17, "Charge for Feb 29th? (Y/N) "));
}

// The term is taken whatever its value: one beyond the amortization lets the run go on until
// the payment has cleared what the cent rounding left.
TEST_F(EntryTest, TermBeyondTheAmortizationIsTaken) {
  openSchedule();
  h.type("\r100000\r10\r360\rjan\r95\r\ry100000\r");
  EXPECT_TRUE(showsAt(19, 41, "%100,000 months" + std::string(16, ' ')));
  EXPECT_TRUE(showsAt(20, 17, "Charge for Feb 29th? (Y/N) "));
  h.type("\ry");
  ASSERT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(printedRowOf(360),
            printedRow("360", "12", "24", "7.29", "549.29", "870.28", "99,996.03", "3.97"));
  EXPECT_EQ(printedRowOf(361),
            printedRow("361", "1", "25", "0.03", "0.03", "877.54", "100,000.00", "0.00"));
  EXPECT_TRUE(printedRowOf(362).empty());
  EXPECT_EQ(h.at(21, 1, 75), screenTotal("Final Payment =", "4.00"));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   877.57          Term: 100000  months"));
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "   Monthly payment =     877.57    (This loan's term is for  %100000 months only)");
}

TEST_F(EntryTest, PrinterQuestionIsNotEchoed) {
  runSchedule(Loan{.months = "12", .printer = true});
  EXPECT_FALSE(h.printer().empty());
  ASSERT_TRUE(waitsForAnotherSchedule());
}

// After a finished schedule the next runs in mode "P": no February question, and a typed
// payment above the calculated one means a shorter term without asking.
TEST_F(EntryTest, ModePSkipsTheTermAndFebruaryQuestions) {
  runSchedule(Loan{.months = "12"});
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("y");
  EXPECT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  h.type("n\r100000\r10\r360\rjan\r95\rn1000\r");
  EXPECT_TRUE(showsAt(18, 17, std::string(40, ' ')));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  h.type("y");
  EXPECT_EQ(printedRowOf(216).substr(40, 10), "    992.51");  // the shorter term's overshoot
}

TEST_F(EntryTest, ModePWithALowerPaymentAsksTheTermButNotFebruary) {
  runSchedule(Loan{.months = "12"});
  h.type("y");
  h.type("n\r100000\r10\r360\rjan\r95\rn800\r");
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) "));
  h.type("\r");
  EXPECT_TRUE(showsAt(20, 17, std::string(30, ' ')));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
}

TEST_F(EntryTest, OtherKeysAreIgnoredAtTheQuestions) {
  openSchedule();
  h.type("\r100000\r10\r360\rjan\r95\rq");
  EXPECT_TRUE(showsAt(17, 38, " "));
  h.type(std::string("7") + console::key::up() + "Y");
  EXPECT_TRUE(showsAt(17, 38, "Y"));
}

// ---- the hand-over from What-If and the end of a schedule ----

MainState g_state;
Next g_next = Next::Exit;
void scheduleBody(console::Console& con) { g_next = runAmortization(con, g_state); }

class HandOverTest : public ScheduleTest {
 protected:
  void SetUp() override {
    ScheduleTest::SetUp();
    g_state = MainState{};
    g_next = Next::Exit;
  }
  void handOver(double principal, double rate, double months) {
    g_state.factorsSaved = 1;
    g_state.analyzerReturn = 1;
    g_state.scheduleMark = "A";
    g_state.factors = LoanFactors{principal, rate, months};
  }
  void startBody() { h.startBody(&scheduleBody, "ktmain"); }
};

TEST_F(HandOverTest, FiguresAreShownWithoutAsking) {
  handOver(100000, 10, 360);
  startBody();
  h.type("n\r");
  EXPECT_TRUE(showsAt(11, 17, "Amount of loan?"));
  EXPECT_TRUE(showsAt(11, 32, "    100,000.00"));
  EXPECT_TRUE(showsAt(12, 17, "Interest rate?"));
  EXPECT_TRUE(showsAt(12, 32, "    10.00 %  "));
  EXPECT_TRUE(showsAt(13, 17, "How many months?   360 months"));
  EXPECT_EQ(h.attr(11, 17), attr(14, 0));
  EXPECT_EQ(h.attr(11, 40), attr(11, 0));
  EXPECT_EQ(h.screen().row(), 14);  // the first question is the month
  EXPECT_EQ(h.screen().col(), 38);
  h.type(keys(Loan{.client = "", .handedOver = true}));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   877.57"));
}

class ZeroHandOver : public HandOverTest,
                     public ::testing::WithParamInterface<std::array<double, 3>> {};

TEST_P(ZeroHandOver, TheLoanFiguresAreAskedInstead) {
  handOver(GetParam()[0], GetParam()[1], GetParam()[2]);
  startBody();
  h.type("n\r");
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal?  "));
  EXPECT_EQ(h.screen().row(), 11);
  h.type(keys(Loan{.client = ""}).substr(1));
  EXPECT_TRUE(showsAt(3, 2, "Monthly payment =   877.57"));
}

INSTANTIATE_TEST_SUITE_P(Figures, ZeroHandOver,
                         ::testing::Values(std::array<double, 3>{100000, 0, 360},
                                           std::array<double, 3>{100000, 10, 0},
                                           std::array<double, 3>{0, 10, 360},
                                           std::array<double, 3>{100000, 1e-50, 360},
                                           std::array<double, 3>{100000, 1e-14, 360}));

TEST_F(HandOverTest, NoMoreSchedulesResetsTheScheduleAndTheHandOver) {
  h.writeFile("KT1031.CXX", line("Acme Bank"));
  handOver(100000, 10, 360);
  startBody();
  h.type("n" + keys(Loan{.feb29 = true, .printer = true, .handedOver = true}));
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("\r");  // Enter: no more schedules
  ASSERT_TRUE(h.ended());
  EXPECT_EQ(g_next, Next::MainMenu);
  EXPECT_EQ(g_state.factorsSaved, 0);
  EXPECT_EQ(g_state.factors.principal, 0);
  EXPECT_EQ(g_state.factors.ratePercent, 0);
  EXPECT_EQ(g_state.factors.termMonths, 0);
  EXPECT_EQ(g_state.analyzerReturn, 1);
  EXPECT_EQ(g_state.scheduleMark, "");
  EXPECT_EQ(g_state.entryMode, "P");
  const AmortSchedule& s = g_state.amort;
  EXPECT_EQ(s.preparerName, "");
  EXPECT_EQ(s.loanAmount, 0);
  EXPECT_EQ(s.amortMonths, 0);
  EXPECT_EQ(s.loanBalance, 0);
  EXPECT_EQ(s.totalInterestPaid, 0);
  EXPECT_EQ(s.paymentAccepted, Answer::Unanswered);
  EXPECT_EQ(s.toPrinter, Answer::Unanswered);
  EXPECT_EQ(s.chargeFeb29, Answer::Yes);
  EXPECT_EQ(h.attr(1, 1), attr(11, 0));
  EXPECT_TRUE(showsAt(12, 1, std::string(80, ' ')));
}

TEST_F(HandOverTest, AnotherScheduleGoesThroughTheSubMenuKeyDispatch) {
  h.writeFile("KT1031.CXX", line("Acme Bank"));
  handOver(100000, 10, 360);
  startBody();
  h.type("n" + keys(Loan{.printer = true, .handedOver = true}));
  ASSERT_TRUE(waitsForAnotherSchedule());
  EXPECT_EQ(h.attr(23, 5), attr(15, 0));
  EXPECT_FALSE(h.pauses().empty());  // the brief pause before the question
  h.type("y");
  ASSERT_TRUE(h.ended());
  EXPECT_EQ(g_next, Next::ScheduleP);
  EXPECT_EQ(g_state.scheduleMark, "A");
  EXPECT_EQ(g_state.entryMode, "P");
  EXPECT_EQ(g_state.factorsSaved, 0);
  EXPECT_EQ(g_state.amort.preparerName, "Acme Bank");  // cleared only when no more follow
}

TEST_F(HandOverTest, EscAtAPagePauseKeepsTheHandOver) {
  handOver(100000, 10, 360);
  startBody();
  h.type("n" + keys(Loan{.handedOver = true}));
  ASSERT_TRUE(showsAt(21, 23, "Any key to continue, <Esc> to quit..."));
  h.type("\x1b");
  ASSERT_TRUE(h.ended());
  EXPECT_EQ(g_next, Next::MainMenu);
  EXPECT_EQ(g_state.factorsSaved, 1);
  EXPECT_EQ(g_state.factors.principal, 100000);
  EXPECT_EQ(g_state.entryMode, "C");
}

// ---- the February note on row 25 ----

TEST_F(ScheduleTest, RowTwentyFiveIsLeftAloneWithoutTheCharge) {
  h.start();
  h.type("i");
  h.type(" ");  // the information screen leaves its line on row 25
  h.type("An" + keys(Loan{}));
  EXPECT_TRUE(showsAt(25, 28, "Press any key to continue..."));
}

TEST_F(ScheduleTest, FebruaryNoteIsTakenAwayByALaterScheduleWithoutTheCharge) {
  runSchedule(Loan{.months = "12", .feb29 = true});
  EXPECT_TRUE(showsAt(25, 14, "           (Calculating for February 29ths)"));
  h.type("y");
  EXPECT_TRUE(showsAt(25, 14, "           (Calculating for February 29ths)"));
  h.type("n" + keys(Loan{.months = "12", .februaryAsked = false}));
  EXPECT_TRUE(showsAt(25, 1, std::string(80, ' ')));
}

TEST_F(ScheduleTest, NoMoreSchedulesReturnsToTheMenu) {
  runSchedule(Loan{.months = "12"});
  h.type("x");  // ignored
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("n");
  EXPECT_EQ(h.at(13, 29, 14), "Select choice:");
}

}  // namespace
}  // namespace amort_test
