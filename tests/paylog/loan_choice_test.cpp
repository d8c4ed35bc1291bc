// The new-or-existing question after a name, and the opening of an existing loan: its heading,
// what missing files leave, and the paid contract.
#include <string>

#include "console/keys.h"
#include "tests/paylog/paylog_fixture.h"

namespace kt::test {
namespace {

namespace key = console::key;

using LoanChoiceTest = PaylogTest;

TEST_F(LoanChoiceTest, EscAtTheQuestionGoesBackToTheFileScreen) {
  start();
  h.type("SMITH\r");
  h.type("x?" + key::fn(2));  // ignored
  EXPECT_EQ(h.at(12, 25, 28), "Select; <N>ew, or <E>xisting");
  h.type("\x1b");
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
  // Nothing was written: the restart reads the empty last file again.
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  EXPECT_EQ(h.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
}

TEST_F(LoanChoiceTest, ExistingLoanOpensWithItsHeading) {
  writeLoan("SMITH", " 12 \r\n 98765.43 \r\n02/15/94\r\n 877.57 \r\n");
  start();
  h.type("SMITH\r");
  h.type("e");
  EXPECT_EQ(h.at(1, 1, 31), chr(186) + " Mortgagee: John Smith ...... ");
  EXPECT_EQ(h.at(2, 1, 31), chr(186) + " Mortgagor: First Bank ...... ");
  EXPECT_EQ(h.at(3, 3, 28), "Principal:" + blanks(8) + "100,000.00");
  EXPECT_EQ(h.at(4, 3, 28), "Interest:" + blanks(12) + "10.000%");
  EXPECT_EQ(h.at(5, 3, 28), "Term (months):" + blanks(11) + "360");
  EXPECT_EQ(h.at(6, 3, 28), "Balance:" + blanks(11) + "98,765.43");
  EXPECT_EQ(h.at(7, 3, 28), "Last payment date:  02/15/94");
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(h.at(row, 1, 1), chr(186)) << row;
  EXPECT_EQ(h.attr(3, 3), attr(11, 0));
  EXPECT_EQ(h.at(1, 40, 40), blanks(40));  // the listing is gone
  // The date question offers today, the held date now being today's date text.
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
  EXPECT_EQ(h.at(23, 18, 46), "  Default date = 03/15/94 / (apostrophe = yes)");
  EXPECT_EQ(h.at(16, 29, 25), "  <Enter> for Express    ");
}

struct PaidCase {
  const char* balance;
  bool paid;
};

class ContractPaid : public PaylogTest, public ::testing::WithParamInterface<PaidCase> {};

TEST_P(ContractPaid, AtMostACentHeldAsAFloatIsPaid) {
  writeLoan("LOAN", std::string(" 2 \r\n") + GetParam().balance + "\r\n01/15/94\r\n");
  start();
  h.type("LOAN\r");
  h.type("e");
  h.type("\r");  // Express: straight to the posting screen
  EXPECT_EQ(h.at(11, 25, 32) == "CONTRACT PAID.....   Press <Esc>", GetParam().paid)
      << GetParam().balance;
  EXPECT_EQ(h.beeps(), GetParam().paid ? 1 : 0);
}

// The limit is 0.01 held as a 32-bit float, 0.0099999997764825820922851562 exactly: the
// 64-bit balance is compared with that value, so 0.0099999998 (its ten-digit text) lies above.
INSTANTIATE_TEST_SUITE_P(Balances, ContractPaid,
                         ::testing::Values(PaidCase{" 0 ", true}, PaidCase{"-5.25 ", true},
                                           PaidCase{" .0099999997 ", true},
                                           PaidCase{" .00999999977648 ", true},
                                           PaidCase{" .009999999776482582 ", true},
                                           PaidCase{" .009999999776482585 ", false},
                                           PaidCase{" .0099999998 ", false},
                                           PaidCase{" .01 ", false},
                                           PaidCase{" 1000 ", false}));

TEST_F(LoanChoiceTest, ANameWithoutFilesIsNoLoanToOpen) {
  start();
  h.type("NOSUCH\r");
  h.type("e");
  const std::string message = " NOSUCH.DAT: File not found. Not opened; mend or delete it.  Press a key.";
  EXPECT_EQ(h.row(24), message + blanks(80 - static_cast<int>(message.size())));
  h.type(" ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
  EXPECT_FALSE(h.hasFile("NOSUCH.BAL"));
  EXPECT_FALSE(h.hasFile("NOSUCH.LOG"));
}

TEST_F(LoanChoiceTest, BalanceFileOfThreeLinesOffersTheMinimum) {
  writeLoan("OLD", " 25 \r\n 50000 \r\n02 15 94\r\n");
  start();
  h.type("OLD\r");
  h.type("e");
  EXPECT_EQ(h.at(7, 3, 28), "Last payment date:  02 15 94");
  h.type("\r");
  EXPECT_EQ(h.at(11, 42, 15), "         877.57");
  EXPECT_EQ(h.at(23, 27, 27), "  Default = minimum payment");
}

}  // namespace
}  // namespace kt::test
