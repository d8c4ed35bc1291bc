// The client's name and the loan, the first payment month and year, the payment and the
// questions of a schedule: what each answer shows, what is refused and asked again, the keys
// each question ignores, the shorter questions of mode "P" and a loan handed over by What-If.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/keys.h"
#include "tests/main/amortization_fixture.h"

namespace amort_test {
namespace {

using kt::test::attr;
using kt::test::blanks;

const std::string kEsc = "\x1b";

using AmortEntryTest = ScheduleTest;

// ---- the questions in turn ----

TEST_F(AmortEntryTest, WorkedExampleQuestionsAnswersAndEcho) {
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

TEST_F(AmortEntryTest, EnterAtEveryQuestion) {
  h.start();
  h.type("a");
  ASSERT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  h.type("\r");  // Enter: the name stays
  EXPECT_TRUE(showsAt(9, 17, "Client's Name? "));
  h.type("\r");  // no client
  EXPECT_TRUE(showsAt(9, 17, blanks(50)));
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal?  "));
  h.type("\r\r");  // 0 twice: asked again each time
  EXPECT_EQ(h.screen().row(), 11);
  EXPECT_EQ(h.screen().col(), 35);
  h.type("2400\r");
  EXPECT_TRUE(showsAt(11, 31, "      2,400.00"));
  h.type("\r");
  EXPECT_EQ(h.screen().row(), 12);
  EXPECT_EQ(h.screen().col(), 32);
  h.type("6\r\r");
  EXPECT_TRUE(showsAt(12, 32, "     6.000 %  "));
  EXPECT_EQ(h.screen().row(), 13);
  EXPECT_EQ(h.screen().col(), 34);
  h.type("12\r\r");
  EXPECT_TRUE(showsAt(13, 34, "   12 months"));
  EXPECT_EQ(h.screen().row(), 14);
  EXPECT_EQ(h.screen().col(), 38);
  h.type("4\r\r");
  EXPECT_TRUE(showsAt(14, 38, "April    "));
  EXPECT_EQ(h.screen().row(), 15);
  EXPECT_EQ(h.screen().col(), 38);
  h.type("21\r");
  EXPECT_TRUE(showsAt(15, 37, " 2021 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =     206.56"));
  h.type("\r");
  EXPECT_TRUE(showsAt(17, 17, "Is that O.K.? (Y/N)  Y"));
  h.type("\r");
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) N"));
  EXPECT_TRUE(showsAt(19, 17, blanks(60)));
  h.type("\r");
  EXPECT_TRUE(showsAt(20, 17, "Charge for Feb 29th? (Y/N)  N"));
  h.type("\r");  // not printed
  EXPECT_TRUE(showsAt(1, 1, blanks(80)));
  EXPECT_TRUE(showsAt(8, 1, "   1    4/21      12.00         12.00     194.56        194.56      2,205.44"));
  EXPECT_TRUE(showsAt(19, 1, "  12    3/22       1.03         78.73     205.54      2,400.00          0.00"));
  EXPECT_FALSE(pausing());
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "206.57")));
  EXPECT_TRUE(showsAt(22, 1, screenTotal("Total Interest Paid =", "78.73")));
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("\r");  // Enter: no more schedules
  EXPECT_TRUE(atMainMenu());
  EXPECT_TRUE(showsAt(10, 36, "M E N U"));
  EXPECT_EQ(h.printer(), "");
}

TEST_F(AmortEntryTest, ZeroLoanFiguresAreAskedAgain) {
  openSchedule();
  h.type("\r0\r\r");
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal?  "));
  EXPECT_TRUE(showsAt(12, 17, blanks(20)));
  h.type("100000\r0\r");
  EXPECT_TRUE(showsAt(13, 17, blanks(17)));
  h.type("10\r0\r\r");
  EXPECT_TRUE(showsAt(14, 17, blanks(21)));
  h.type("360\r");
  EXPECT_TRUE(showsAt(13, 34, "  360 months"));
  EXPECT_TRUE(showsAt(14, 17, "First payment month? "));
}

// Months of amortization must be whole payments (a choice of ours).
class RefusedMonths : public ScheduleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedMonths, AreBlankedAndAskedAgain) {
  openSchedule();
  h.type(std::string("\r100000\r10\r") + GetParam() + "\r");
  EXPECT_TRUE(showsAt(13, 34, blanks(12)));
  EXPECT_TRUE(showsAt(14, 17, blanks(21)));
  h.type("360\r");
  EXPECT_TRUE(showsAt(13, 34, "  360 months"));
}

INSTANTIATE_TEST_SUITE_P(Months, RefusedMonths, ::testing::Values("360.5", "-12", "0.5"));

// Months beyond the pictures are taken and shown overflowing; a higher payment still ends early.
TEST_F(AmortEntryTest, MonthsBeyondThePicturesAreTaken) {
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

// A figure typed with a comma is refused by the entry itself: "Redo from start" on the next
// row and the prompt again below it; later questions keep their own places.
TEST_F(AmortEntryTest, RedoFromStartMovesTheEntryDown) {
  openSchedule();
  h.type("C\r1,500\r");
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal?   1,500"));
  EXPECT_TRUE(showsAt(12, 1, "Redo from start "));
  EXPECT_EQ(h.screen().row(), 13);
  EXPECT_EQ(h.screen().col(), 2);
  h.type("150000\r");
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal    150,000.00"));
  EXPECT_TRUE(showsAt(13, 1, " 150000"));
  EXPECT_TRUE(showsAt(12, 17, "Interest rate?"));
  EXPECT_EQ(h.screen().row(), 12);
  EXPECT_EQ(h.screen().col(), 32);
  h.type("7.25\r240\r");
  EXPECT_TRUE(showsAt(13, 1, " 150000         How many months?   240 months"));
}

// A rate so small that a month's rate adds nothing to 1 would make the payment divide by zero:
// it is refused like 0, its figures taken away; a small rate that counts is taken.
TEST_F(AmortEntryTest, RateTooSmallToCountIsRefusedLikeZero) {
  openSchedule();
  h.type("C\r1000\r0.00000000000001\r");
  EXPECT_TRUE(showsAt(12, 17, "Interest rate?      " + blanks(48)));
  EXPECT_EQ(h.screen().row(), 12);
  EXPECT_EQ(h.screen().col(), 32);
  h.type("0.001\r12\r1\r95\r");
  EXPECT_TRUE(showsAt(12, 32, "     0.001 %  "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =      83.33"));
  h.type("\r\r\r\r");
  EXPECT_TRUE(showsAt(8, 1, "   1    1/95       0.00          0.00      83.33         83.33        916.67"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "83.37")));
}

// Fifty billion on the entry screen: the 64-bit amount and the 32-bit payment in exponential form.
TEST_F(AmortEntryTest, FiftyBillionOnTheEntryScreen) {
  openSchedule();
  h.type("Big\r50000000000\r10\r12\rjan\r95\r");
  EXPECT_TRUE(showsAt(11, 17, "Loan Principal  % 50000000.00D+03 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =  % 43957.94E+05 "));
}

// ---- the month and year rules ----

// The first payment month: the three forms of its name or its number, only the first three
// letters counting, a number leading the text.
class MonthEntry : public ScheduleTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(MonthEntry, RecognisedByTheThreeFormsOrTheNumber) {
  openSchedule();
  h.type(std::string("\r1000\r12\r12\r") + GetParam().typed + "\r");
  if (*GetParam().shown) {
    EXPECT_TRUE(showsAt(14, 38, std::string(GetParam().shown) + "   "));
    EXPECT_TRUE(showsAt(15, 17, "First payment year? ")) << GetParam().typed;
    EXPECT_EQ(h.attr(14, 38), attr(11, 0));
  } else {
    EXPECT_TRUE(showsAt(14, 17, "First payment month? " + blanks(12))) << GetParam().typed;
    EXPECT_TRUE(showsAt(15, 17, blanks(20)));  // still at the month
    EXPECT_EQ(h.screen().row(), 14);
    EXPECT_EQ(h.screen().col(), 38);
    h.type("aug\r");
    EXPECT_TRUE(showsAt(14, 38, "August   "));
  }
}

std::vector<MonthCase> monthCases() {
  const char* names[12] = {"January  ", "February ", "March    ", "April    ",
                           "May      ", "June     ", "July     ", "August   ",
                           "September", "October  ", "November ", "December "};
  const char* forms[12][4] = {
      {"Jan", "JAN", "jan", "1"},  {"Feb", "FEB", "feb", "2"},  {"Mar", "MAR", "mar", "3"},
      {"Apr", "APR", "apr", "4"},  {"May", "MAY", "may", "5"},  {"Jun", "JUN", "jun", "6"},
      {"Jul", "JUL", "jul", "7"},  {"Aug", "AUG", "aug", "8"},  {"Sep", "SEP", "sep", "9"},
      {"Oct", "OCT", "oct", "10"}, {"Nov", "NOV", "nov", "11"}, {"Dec", "DEC", "dec", "12"}};
  std::vector<MonthCase> cases;
  for (int m = 0; m < 12; ++m)
    for (const char* f : forms[m]) cases.push_back({f, names[m]});
  // Only the first three letters count, and a number may lead the text.
  cases.insert(cases.end(), {{"September", names[8]}, {"sept", names[8]}, {"DECEMBER", names[11]},
                             {"MARCH", names[2]}, {"08", names[7]}, {"12th", names[11]},
                             {"  7", names[6]}});
  for (const char* c : {"mAr", "jAN", "fEB", "Ja", "0", "13", "99", "x", "", "  ", "2.5", "-3"})
    cases.push_back({c, ""});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, MonthEntry, ::testing::ValuesIn(monthCases()));

// The first payment year: two digits, the last two of a longer number, 51-99 in the 1900s and
// 00-50 in the 2000s; "1900", "2100" and what is no year are asked again.
class YearEntry : public ScheduleTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(YearEntry, TwoDigitRulesOrRefused) {
  openSchedule();
  h.type(std::string("\r1000\r12\r12\r5\r") + GetParam().typed + "\r");
  if (*GetParam().shown) {
    EXPECT_TRUE(showsAt(15, 37, " " + std::string(GetParam().shown) + " ")) << GetParam().typed;
    EXPECT_TRUE(showsAt(16, 17, "Calculated payment =")) << GetParam().typed;
    EXPECT_TRUE(showsAt(17, 17, "Is that O.K.? (Y/N)"));
  } else {
    EXPECT_TRUE(showsAt(15, 37, "   ")) << GetParam().typed;
    EXPECT_TRUE(showsAt(16, 17, blanks(20))) << GetParam().typed;  // still at the year
    EXPECT_EQ(h.screen().row(), 15);
    EXPECT_EQ(h.screen().col(), 38);  // after the prompt's blank
    h.type("1999\r");
    EXPECT_TRUE(showsAt(15, 37, " 1999 "));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, YearEntry,
    ::testing::Values(YearCase{"95", "1995"}, YearCase{"96", "1996"}, YearCase{"1995", "1995"},
                      YearCase{"1996", "1996"}, YearCase{"2095", "1995"}, YearCase{"2096", "1996"},
                      YearCase{"2090", "1990"}, YearCase{"07", "2007"}, YearCase{"2007", "2007"},
                      YearCase{"5", "2005"}, YearCase{"1", "2001"}, YearCase{"50", "2050"},
                      YearCase{"2050", "2050"}, YearCase{"51", "1951"}, YearCase{"1951", "1951"},
                      YearCase{"99", "1999"}, YearCase{"00", "2000"}, YearCase{"100", "2000"},
                      YearCase{"2000", "2000"}, YearCase{"1900", ""}, YearCase{"2100", ""},
                      YearCase{"0", ""}, YearCase{"200", ""}, YearCase{"abc", ""},
                      YearCase{"", ""}, YearCase{"-5", ""}, YearCase{"9.5", ""}));

// ---- payment, term, February and printer ----

TEST_F(AmortEntryTest, RefusedPaymentIsTypedAndTheTermQuestionFollows) {
  openSchedule();
  h.type("\r100000\r10\r360\rjan\r95\rn");
  EXPECT_TRUE(showsAt(17, 17, "Amount of monthly pmt.? $     "));
  EXPECT_EQ(h.attr(17, 17), attr(14, 0));
  h.type("1000\r");
  EXPECT_TRUE(showsAt(17, 41, "   1,000.00"));
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) "));
}

TEST_F(AmortEntryTest, TermIsAskedWithItsHint) {
  openSchedule();
  h.type("\r100000\r10\r360\rjan\r95\r\ry");
  EXPECT_TRUE(showsAt(18, 52, "y"));
  EXPECT_TRUE(showsAt(19, 17, "Mortgage Term (months)? "));
  EXPECT_TRUE(showsAt(19, 46, "If unknown then <Enter>"));
  EXPECT_EQ(h.attr(19, 46), attr(11, 0));
  h.type("60\r");
  EXPECT_TRUE(showsAt(19, 41, "   60 months" + blanks(19)));
  EXPECT_TRUE(showsAt(20, 17, "Charge for Feb 29th? (Y/N) "));
}

// The term is taken whatever its value: one beyond the amortization lets the run go on until
// the payment has cleared what the cent rounding left.
TEST_F(AmortEntryTest, TermBeyondTheAmortizationIsTaken) {
  openSchedule();
  h.type("\r100000\r10\r360\rjan\r95\r\ry100000\r");
  EXPECT_TRUE(showsAt(19, 41, "%100,000 months" + blanks(16)));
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

TEST_F(AmortEntryTest, PrinterQuestionIsNotEchoed) {
  runSchedule(Loan{.months = "12", .printer = true});
  EXPECT_FALSE(h.printer().empty());
  ASSERT_TRUE(waitsForAnotherSchedule());
}

// ---- Enter, Esc and stray keys ----

TEST_F(AmortEntryTest, OtherKeysAreIgnoredAtTheQuestions) {
  openSchedule();
  h.type("\r100000\r10\r360\rjan\r95\rq");
  EXPECT_TRUE(showsAt(17, 38, " "));
  h.type(std::string("7") + console::key::up() + "Y");
  EXPECT_TRUE(showsAt(17, 38, "Y"));
}

// Esc, letters, digits and a cursor key at every yes/no question, and a zero typed payment.
TEST_F(AmortEntryTest, EscAndStrayKeysAtEveryQuestion) {
  const std::string stray = kEsc + "q7 " + std::string(console::key::up());
  h.start();
  h.type("A");
  h.type(stray.substr(1));  // (Esc here leaves the schedule)
  EXPECT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  h.type("n");
  h.type("Cy\r1000\r12\r12\rjan\r30\r");
  ASSERT_TRUE(showsAt(17, 17, "Is that O.K.? (Y/N)"));
  h.type(stray);
  EXPECT_TRUE(showsAt(17, 36, "   "));
  EXPECT_TRUE(showsAt(18, 17, blanks(35)));
  h.type("n");
  EXPECT_TRUE(showsAt(17, 17, "Amount of monthly pmt.? $     "));
  h.type("\r");  // an empty payment is 0, and taken
  EXPECT_TRUE(showsAt(17, 41, "       0.00"));
  h.type(stray);
  EXPECT_TRUE(showsAt(18, 52, " "));
  EXPECT_TRUE(showsAt(20, 17, blanks(27)));
  h.type("N");
  EXPECT_TRUE(showsAt(18, 52, "N"));
  h.type(stray);
  EXPECT_TRUE(showsAt(20, 45, " "));
  EXPECT_TRUE(showsAt(21, 17, blanks(25)));
  h.type("Y");
  EXPECT_TRUE(showsAt(20, 45, "Y"));
  h.type(stray);
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  EXPECT_TRUE(showsAt(1, 1, blanks(80)));
  h.type("N");
  // A zero payment: each month's principal is minus its interest, the last month takes it all.
  EXPECT_TRUE(showsAt(8, 1, "   1    1/30      10.00         10.00     -10.00        -10.00      1,010.00"));
  EXPECT_TRUE(showsAt(9, 1, "   2    2/30      10.10         20.10     -10.10        -20.10      1,020.10"));
  EXPECT_EQ(h.attr(9, 2), attr(11, 0));  // 2030 is no leap year
  EXPECT_TRUE(showsAt(19, 1, "  12   12/30      11.16        126.84   1,115.68      1,000.00          0.00"));
  EXPECT_FALSE(pausing());
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "1,126.84")));
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type(stray);
  EXPECT_TRUE(waitsForAnotherSchedule());
  EXPECT_FALSE(atMainMenu());
  h.type("N");
  EXPECT_TRUE(atMainMenu());
  EXPECT_EQ(h.escaped(), "");
}

// Esc inside a typed entry is no way out: the entry goes on and takes the figure typed after it.
TEST_F(AmortEntryTest, EscInsideATypedEntryKeepsTheQuestion) {
  openSchedule();
  const char* answers[] = {"Cy\r", "1000\r", "12\r", "12\r", "jan\r", "30\r"};
  for (const char* answer : answers) {
    h.type(kEsc);
    EXPECT_FALSE(h.ended()) << answer;
    EXPECT_EQ(h.escaped(), "") << answer;
    h.type(answer);
  }
  EXPECT_TRUE(showsAt(9, 17, "Schedule for:   Cy"));
  EXPECT_TRUE(showsAt(11, 31, "      1,000.00"));
  EXPECT_TRUE(showsAt(12, 32, "    12.000 %  "));
  EXPECT_TRUE(showsAt(13, 34, "   12 months"));
  EXPECT_TRUE(showsAt(14, 38, "January  "));
  EXPECT_TRUE(showsAt(15, 37, " 2030 "));
  EXPECT_TRUE(showsAt(16, 17, "Calculated payment =      88.85"));
}

// ---- mode "P": the schedules after the first ----

// After a finished schedule the next runs in mode "P": no February question, and a typed
// payment above the calculated one means a shorter term without asking.
TEST_F(AmortEntryTest, ModePSkipsTheTermAndFebruaryQuestions) {
  runSchedule(Loan{.months = "12"});
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("y");
  EXPECT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  h.type("n\r100000\r10\r360\rjan\r95\rn1000\r");
  EXPECT_TRUE(showsAt(18, 17, blanks(40)));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  h.type("y");
  EXPECT_EQ(printedRowOf(216).substr(40, 10), "    992.51");  // the shorter term's overshoot
}

TEST_F(AmortEntryTest, ModePWithALowerPaymentAsksTheTermButNotFebruary) {
  runSchedule(Loan{.months = "12"});
  h.type("y");
  h.type("n\r100000\r10\r360\rjan\r95\rn800\r");
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) "));
  h.type("\r");
  EXPECT_TRUE(showsAt(20, 17, blanks(30)));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
}

// In mode P the typed payment is compared before its cent rounding: 420.044 is above the
// calculated 420.04 and takes termLess on its own, 420.04 itself is not and asks.
TEST_F(AmortEntryTest, ModePComparesTheTypedPaymentAsTyped) {
  openSchedule();
  h.type("Bo\r1000\r12\r1\r1\r5\r\r\r\r\r");
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("yn");
  h.type("C\r20000\r9.5\r60\rNOV\r95\rn420.04\r");
  EXPECT_TRUE(showsAt(18, 17, "Term less than amortization? (Y/N) "));
  h.type("\r\r");
  EXPECT_EQ(pageThrough(), 4);
  EXPECT_TRUE(showsAt(19, 1, "  60   10/ 0       3.30      5,202.19     416.53     20,000.00          0.00"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "419.83")));
  h.type("yn");
  h.type("C\r20000\r9.5\r60\rNOV\r95\rn420.044\r");
  EXPECT_TRUE(showsAt(18, 17, blanks(35)));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  h.type("\r");
  EXPECT_EQ(pageThrough(), 4);
  // The same payment of 420.04, now not capped: the last month overshoots and is adjusted.
  EXPECT_TRUE(showsAt(19, 1, "  60   10/ 0       3.30      5,202.19     416.74     20,000.00          0.00"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "419.83")));
}

// After "Another Schedule?" Y the next schedule runs in mode P: no February question, and a
// typed payment above the calculated one takes termLess on its own.
TEST_F(AmortEntryTest, AnotherScheduleRunsInModeP) {
  preparer("Harbor Trust Co", "");
  openSchedule();
  h.type("Bo\r1000\r12\r1\r1\r5\r\r\r\r\r");
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("q");
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("Y");
  EXPECT_TRUE(showsAt(9, 17, "Your Company:  Harbor Trust Co"));
  EXPECT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  h.type("N");
  h.type("Cy\r20000\r9.5\r60\rNOV\r95\rn500\r");
  EXPECT_TRUE(showsAt(18, 17, blanks(35)));
  EXPECT_TRUE(showsAt(20, 17, blanks(27)));
  EXPECT_TRUE(showsAt(21, 17, "Output to Printer (Y/N)? "));
  h.type("\r");
  EXPECT_TRUE(showsAt(2, 2, "Repaying       20,000.00 at  9.50% interest for  60 months (or less)."));
  // Not charged in mode P although February 1996 is in the first page.
  EXPECT_EQ(h.attr(11, 2), attr(11, 0));
  EXPECT_TRUE(showsAt(8, 1, "   1   11/95     158.33        158.33     341.67        341.67     19,658.33"));
  EXPECT_TRUE(showsAt(11, 1, "   4    2/96     150.15        617.01     349.85      1,382.99     18,617.01"));
  // 49 months: the overshoot in the last one is adjusted.
  EXPECT_EQ(pageThrough(), 4);
  EXPECT_TRUE(showsAt(8, 1, "  49   11/99       1.13      4,144.25     498.87     20,000.00          0.00"));
  EXPECT_TRUE(showsAt(21, 1, screenTotal("Final Payment =", "144.25")));
  EXPECT_TRUE(showsAt(23, 39, "Unpaid Balance =                 0.00"));
}

// ---- a loan handed over by What-If ----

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

}  // namespace
}  // namespace amort_test
