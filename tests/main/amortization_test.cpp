// The schedule as a feature of ktmain: from the preparer screen through the run to "Another
// Schedule?", what the end of a schedule leaves behind, and the ways back to the menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/main/amortization_expected.h"
#include "tests/main/amortization_fixture.h"

namespace amort_test {
namespace {

using amortization::AmortSchedule;
using amortization::Answer;
using kt::test::attr;
using kt::test::blanks;
using kt::test::line;
using ktmain::Next;

const std::string kEsc = "\x1b";

using AmortizationTest = ScheduleTest;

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
  EXPECT_TRUE(showsAt(12, 1, blanks(80)));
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

TEST_F(AmortizationTest, NoMoreSchedulesReturnsToTheMenu) {
  runSchedule(Loan{.months = "12"});
  h.type("x");  // ignored
  ASSERT_TRUE(waitsForAnotherSchedule());
  h.type("n");
  EXPECT_EQ(h.at(13, 29, 14), "Select choice:");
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

TEST_F(AmortizationTest, EscAtTheSecondPauseThenAFreshScheduleAsksEverything) {
  openSchedule();
  h.type(kLoan240 + "\r");
  ASSERT_TRUE(pausing());
  h.type("x");
  ASSERT_TRUE(pausing());
  EXPECT_TRUE(showsAt(8, 1, std::string(kScreenRows240[12]) + "    "));
  h.type(kEsc);
  EXPECT_TRUE(atMainMenu());
  EXPECT_TRUE(showsAt(10, 36, "M E N U"));
  // Nothing of the schedule is left, and the next one still asks about February.
  h.type("An");
  h.type("Ada Lovelace\r150000\r7.25\r240\rmar\r1996\r\r\r");
  EXPECT_TRUE(showsAt(20, 17, "Charge for Feb 29th? (Y/N) "));
  h.type("\r\r");
  EXPECT_TRUE(showsAt(8, 1, std::string(kScreenRows240[0]) + "    "));
}

}  // namespace
}  // namespace amort_test
