// Whole roads through both programs and a loan's whole life.
#include "tests/paylog/paylog_fixture.h"

namespace paylog {}
using namespace paylog;  // NOLINT: until the tests are regrouped

namespace kt::test {
namespace {

using JourneyTest = PaylogTest;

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
  EXPECT_EQ(h.at(6, 3, 28), "Balance:" + spaces(11) + "99,955.76");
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

}  // namespace
}  // namespace kt::test
