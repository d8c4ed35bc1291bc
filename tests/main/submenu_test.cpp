// The loan-analyzer sub-menu: form A (the box alone, after A at the rate prompt) waits for a
// schedule key; form B (after a negative term) offers What-If, Amortization and eXit, with
// the MAIN MENU heading from its second visit on; "Another Schedule?" comes back through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/main/whatif_fixture.h"

namespace kt::test {
namespace {

class SubMenu : public WhatIfFixture {};

void expectBoxFrame(const Harness& h) {
  EXPECT_EQ(h.at(11, 26, 31),
            chr(218) + rep(2, 196) + " SELECT CHOICE: " + rep(11, 196) + chr(191));
  EXPECT_EQ(h.attr(11, 26), attr(11, 0));
  EXPECT_EQ(h.attr(11, 30), attr(14, 0));
  EXPECT_EQ(h.attr(11, 50), attr(11, 0));
  for (int row = 12; row <= 17; ++row) {
    EXPECT_EQ(h.at(row, 26, 1), chr(179)) << row;
    EXPECT_EQ(h.at(row, 56, 1), chr(179)) << row;
  }
  EXPECT_EQ(h.at(18, 26, 1), " ");
  EXPECT_EQ(h.at(18, 56, 1), " ");
  EXPECT_EQ(h.at(19, 26, 31), chr(192) + rep(29, 196) + chr(217));
  EXPECT_EQ(h.attr(19, 40), attr(11, 0));
}

// Form A: the box and its title only, on the screen the analyzer cleared, border black.
void expectFormA(const Harness& h) {
  expectBoxFrame(h);
  for (int r = 12; r <= 17; ++r)
    EXPECT_EQ(h.row(r), Row().put(26, chr(179)).put(56, chr(179)).text) << r;
  EXPECT_EQ(h.row(18), blanks(80));
  EXPECT_EQ(h.at(5, 1, 80), blanks(80));
  EXPECT_EQ(h.screen().border(), 0);
}

// Form B on its first visit: the three choices and no heading.
void expectFirstFormB(const Harness& h) {
  expectBoxFrame(h);
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  EXPECT_EQ(h.at(15, 27, 29), "      <A> - Amortization     ");
  EXPECT_EQ(h.at(17, 27, 29), "      <X> - eXit to DOS      ");
  EXPECT_EQ(h.attr(13, 33), attr(14, 0));
  EXPECT_EQ(h.at(8, 27, 29), blanks(29));
  EXPECT_EQ(h.screen().border(), 12);
}

// ---------------------------------------------------------------- form A

TEST_F(SubMenu, CapitalAAtTheRateShowsFormAAndCStartsTheSchedule) {
  startProbe();
  h.type(kLoan);
  h.type("\rA\r");
  ASSERT_EQ(trail(), std::vector<Next>{Next::SubMenu});
  const MainState& handed = p.exits.back().second;
  EXPECT_EQ(handed.factorsSaved, 1);
  EXPECT_EQ(handed.scheduleMark, "A");
  EXPECT_EQ(handed.analyzerReturn, 1);
  EXPECT_EQ(handed.factors.termMonths, 360);

  expectFormA(h);
  const std::string box = h.at(1, 1, 80 * 24);
  h.type("Hhxw?");  // no meaning here
  EXPECT_FALSE(h.ended());
  EXPECT_EQ(h.at(1, 1, 80 * 24), box);
  h.type("c");
  ASSERT_TRUE(h.ended());
  ASSERT_EQ(trail(), (std::vector<Next>{Next::SubMenu, Next::Amortization}));
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.entryMode, "c");
  EXPECT_EQ(st.analyzerReturn, 0);
  EXPECT_EQ(st.factorsSaved, 1);
  EXPECT_EQ(st.factors.principal, 100000);
  EXPECT_EQ(st.subMenuVisits, 0);  // form A does not count
}

TEST_F(SubMenu, CapitalAAtTheRatePromptTakesThePrincipalOfThePass) {
  startFromMenu("W");
  h.type("75000\r8.25\r300\r90000\rA\r");
  expectFormA(h);
  h.type("HhWXA");  // not keys of the schedule choice
  EXPECT_EQ(h.at(11, 30, 14), "SELECT CHOICE:");
  h.type("C");
  h.type("N\r");
  expectHandedOver(h, "     90,000.00", "     8.25 %  ", "  300 months");
  h.type("1\r24\r\r\r\rN");
  EXPECT_EQ(h.at(8, 1, 77),
            "   1    1/24     618.75        618.75      90.86         90.86     89,909.14 ");
}

// R from the schedule choice: the main menu with a black border, the hand-over kept for the
// next schedule started from there.
struct BackToTheMenu {
  const char* name;
  const char* loan;
  const char* key;
  const char* amount;
  const char* rate;
  const char* months;
};
void PrintTo(const BackToTheMenu& c, std::ostream* os) { *os << c.name; }

class ScheduleChoiceR : public SubMenu, public ::testing::WithParamInterface<BackToTheMenu> {};

TEST_P(ScheduleChoiceR, RedrawsTheMenuWithABlackBorderAndKeepsTheHandOver) {
  const BackToTheMenu& c = GetParam();
  startFromMenu();
  h.type(c.loan);
  h.type("\rA\r");
  EXPECT_EQ(h.at(11, 30, 14), "SELECT CHOICE:");
  h.type(c.key);
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
  EXPECT_EQ(h.at(13, 29, 14), "Select choice:");
  EXPECT_EQ(h.screen().border(), 0);
  EXPECT_EQ(h.at(11, 30, 14), blanks(14));
  h.type("A");
  h.type("N\r");
  expectHandedOver(h, c.amount, c.rate, c.months);
}

INSTANTIATE_TEST_SUITE_P(
    Loans, ScheduleChoiceR,
    ::testing::Values(
        BackToTheMenu{"Classic", kLoan, "R", "    100,000.00", "    10.00 %  ", "  360 months"},
        BackToTheMenu{"TwentyFiveYears", "75000\r8.25\r300\r", "r", "     75,000.00",
                      "     8.25 %  ", "  300 months"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- form B

TEST_F(SubMenu, NegativeTermShowsFormBAndAThenPStartsTheSchedule) {
  startProbe();
  h.type(kLoan);
  h.type("\r\r-1\r");
  ASSERT_EQ(trail(), std::vector<Next>{Next::SubMenu});
  EXPECT_EQ(p.exits.back().second.scheduleMark, "Y");
  EXPECT_EQ(p.exits.back().second.analyzerReturn, 1);
  expectFirstFormB(h);

  const std::string formB = h.at(1, 1, 80 * 24);
  h.type("cpr");  // the schedule keys do not act before A
  EXPECT_FALSE(h.ended());
  h.type("a");
  EXPECT_EQ(h.at(1, 1, 80 * 24), formB);  // only the border changes
  EXPECT_EQ(h.screen().border(), 0);
  h.type("P");
  ASSERT_TRUE(h.ended());
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.entryMode, "P");
  EXPECT_EQ(st.factorsSaved, 1);
  EXPECT_EQ(st.factors.principal, 100000);
  EXPECT_EQ(st.factors.ratePercent, 10);
  EXPECT_EQ(st.factors.termMonths, 360);
  EXPECT_EQ(st.subMenuVisits, 1);
  EXPECT_EQ(st.analyzerReturn, 0);
}

TEST_F(SubMenu, NegativeTermFormBThenAmortizationInModeP) {
  startFromMenu("W");
  h.type("75000\r8.25\r300\r60000\r\r-1\r");
  expectFirstFormB(h);
  h.type("CPRc");  // not keys of form B
  EXPECT_EQ(h.screen().border(), 12);
  h.type("a");
  EXPECT_EQ(h.screen().border(), 0);
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  h.type("P");
  h.type("N\r");
  expectHandedOver(h, "     60,000.00", "     8.25 %  ", "  300 months");
  h.type("3\r2030\r");
  EXPECT_EQ(h.at(16, 17, 31), "Calculated payment =     473.07");
  h.type("\r\r");  // payment accepted, term question answered no
  // Mode P: no February question, the printer question next.
  EXPECT_EQ(h.at(20, 17, 10), blanks(10));
  EXPECT_EQ(h.at(21, 17, 25), "Output to Printer (Y/N)? ");
  h.type("N");
  EXPECT_EQ(h.at(8, 1, 77),
            "   1    3/30     412.50        412.50      60.57         60.57     59,939.43 ");
}

TEST_F(SubMenu, SecondFormBVisitShowsMainMenuAndWStartsANewVisit) {
  startProbe();
  h.type("s\r10\r-1\r");  // simple mode: a negative term still hands over
  ASSERT_EQ(trail(), std::vector<Next>{Next::SubMenu});
  EXPECT_EQ(h.at(8, 27, 29), blanks(29));
  h.type("w");
  ASSERT_EQ(trail(), (std::vector<Next>{Next::SubMenu, Next::WhatIf}));
  EXPECT_FALSE(p.exits.back().second.whatIf.simpleInterest);
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_EQ(h.at(12, 9, 12), blanks(12));  // a new visit: the factors start again
  h.type("5000\r");
  // The rate typed in the last visit still counts for the mode hint.
  EXPECT_EQ(h.at(21, 11, 56), kModeHint);
  h.type("12\r-3\r");
  ASSERT_EQ(trail().back(), Next::SubMenu);
  EXPECT_EQ(h.at(8, 27, 29), "          MAIN MENU          ");
  EXPECT_EQ(h.attr(8, 37), attr(14, 0));
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  h.type("Ar");
  ASSERT_TRUE(h.ended());
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(trail().back(), Next::MainMenu);
  EXPECT_EQ(st.subMenuVisits, 2);
  EXPECT_EQ(st.scheduleMark, "");
  // The term was never given: the schedule asks for the figures itself.
  EXPECT_EQ(st.factorsSaved, 0);
  EXPECT_EQ(st.factors.principal, 5000);
}

TEST_F(SubMenu, SecondFormBShowsMainMenuAndAZeroTermIsNotHandedOver) {
  startFromMenu("W");
  h.type("75000\r8.25\r300\r\r\r-1\r");
  h.type("w");
  ASSERT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(h.screen().border(), 12);
  // The term entry carried over is not 0: no term hints, the term prompt at once.
  h.type("75000\r8.25\r");
  EXPECT_EQ(h.row(22), blanks(80));
  h.type("-2\r");
  EXPECT_EQ(h.at(8, 27, 29), "          MAIN MENU          ");
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  // The term of this visit was never given: the schedule asks for the loan itself.
  h.type("A");
  h.type("cN\r");
  EXPECT_EQ(h.at(11, 17, 17), "Loan Principal?  ");
}

// "New" in Mortgage 'Magic' starts the whole program over, the count of form B included.
TEST_F(SubMenu, NewInMagicStartsTheFormBCountAgain) {
  startFromMenu("W");
  h.type("75000\r8.25\r300\r\r\r-1\r");
  h.type("ar");
  ASSERT_EQ(h.at(10, 36, 7), "M E N U");
  h.type("m100000\r10\r360\r1000\rn");
  h.type("100000\r10\r360\r1000\rq");
  h.type("w\r\r-1\r");
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  EXPECT_EQ(h.at(8, 27, 29), blanks(29));
}

TEST_F(SubMenu, ZeroHandedOverTermClearsFactorsSaved) {
  startProbe();
  h.type("100000\r10\r-1\rac");
  ASSERT_TRUE(h.ended());
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.factors.termMonths, 0);
  EXPECT_EQ(st.factorsSaved, 0);
  EXPECT_EQ(st.entryMode, "c");
}

class FormBExit : public SubMenu, public ::testing::WithParamInterface<const char*> {};

TEST_P(FormBExit, XLeavesTheProgram) {
  startFromMenu();
  h.type(GetParam());
  EXPECT_EQ(h.at(17, 27, 29), "      <X> - eXit to DOS      ");
  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.file("KT1034.CXX"), " 2 \r\n");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
}

INSTANTIATE_TEST_SUITE_P(Loans, FormBExit,
                         ::testing::Values("100000\r10\r-1\r", "75000\r8.25\r300\r\r\r-1\r"));

TEST_F(SubMenu, ManyVisitsThroughTheSubMenuKeepGoing) {
  startFromMenu();
  for (int i = 0; i < 200; ++i) h.type("100000\r10\r-1\rw");
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  h.type(kLoan);
  EXPECT_EQ(h.at(10, 59, 14), "        877.57");
  EXPECT_EQ(h.escaped(), "");
}

// ---------------------------------------------------------------- another schedule

TEST_F(SubMenu, AnotherScheduleDispatchGoesToTheScheduleDrawingNothing) {
  p.st.entryMode = "C";
  startProbe(Next::ScheduleP);
  ASSERT_TRUE(h.ended());
  ASSERT_EQ(trail(), std::vector<Next>{Next::Amortization});
  EXPECT_EQ(p.exits.back().second.entryMode, "P");
  EXPECT_EQ(h.at(1, 1, 80 * 24), blanks(80 * 24));
}

}  // namespace
}  // namespace kt::test
