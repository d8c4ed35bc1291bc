// The set-up of a new loan and the level payment of the payment log.
#include <cmath>

#include "console/number_text.h"
#include "paylog/payment_figures.h"
#include "tests/paylog/paylog_fixture.h"

namespace paylog {}
using namespace paylog;  // NOLINT: until the tests are regrouped

namespace kt::test {
namespace {

TEST(AmortizedPayment, LevelPaymentWithAnExtendedMantissa) {
  const double payment = amortizedPayment(100000, 10, 360);
  EXPECT_NEAR(payment, 877.5715700888, 5e-11);
  // The payment goes out with 16 significant digits, so the last ones depend on the precision of
  // the intermediate steps. A change that still passes the tolerance above can fail here.
  EXPECT_EQ(console::numberText(payment), " 877.5715700887988");
  // Half a cent of tolerance, since the expected value is given in whole cents.
  EXPECT_NEAR(amortizedPayment(100000, 12, 360), 1028.61, 0.005);
  // 1 + i differs from 1 only in extended precision: close to A / n, never 0 / 0.
  const double tiny = amortizedPayment(12000, kNegligibleRate, 12);
  EXPECT_TRUE(std::isfinite(tiny));
  // The wide tolerance is needed: the set-up test below shows 999.50 for 12,000 over 12 months at
  // a negative rate, not 1,000.00.
  EXPECT_NEAR(tiny, 1000, 1);
  // Where even extended precision cannot tell 1 + i from 1, the payment without interest.
  EXPECT_EQ(amortizedPayment(12000, 0, 12), 1000);
  // The rate is not 0, but 1 + i still equals 1, so the result must be the plain division 1000 /
  // 10. Checking only for a rate of 0 would not cover this.
  EXPECT_EQ(amortizedPayment(1000, 1e-20, 10), 100);
}

// The way to the borrower's entry is walked in SetUp, so each test's first key already goes into
// that field.
class SetUpTest : public PaylogTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because this override replaces it and the start below
    // relies on the fixture being ready.
    PaylogTest::SetUp();
    start("OLD");
    h.type("LOAN\r");
    h.type("n");
  }
};

TEST_F(SetUpTest, ScreenAndHints) {
  EXPECT_EQ(h.at(9, 24, 33), "    Payment Computation Setup    ");
  EXPECT_EQ(h.at(11, 25, 10), "Borrower? ");
  EXPECT_EQ(h.at(23, 23, 38), "Input: Person responsible for payments");
  EXPECT_EQ(h.attr(23, 23), colours(7, 0));
  // Later fields are not drawn in advance: the rows stay blank until the entry before them is
  // closed.
  for (int row = 12; row <= 16; ++row) EXPECT_EQ(h.at(row, 25, 34), spaces(34)) << row;
  h.type("John Smith\r");
  EXPECT_EQ(h.at(11, 25, 31), "Borrower? John Smith" + spaces(11));
  EXPECT_EQ(h.at(23, 22, 44), "Input: Bank or individual receiving payments");
  h.type("First Bank\r");
  EXPECT_EQ(h.at(12, 25, 20), "Lender?   First Bank");
  EXPECT_EQ(h.at(23, 26, 32), "Input: The total amount financed");
  h.type("100000\r");
  EXPECT_EQ(h.at(13, 25, 31), "Loan Amount?   " + spaces(6) + "100,000.00");
  EXPECT_EQ(h.at(23, 24, 35), "Input: Interest rate as an interger");
  h.type("10\r");
  EXPECT_EQ(h.at(14, 25, 31), "Interest?  " + spaces(13) + "10.000%");
  EXPECT_EQ(h.at(23, 26, 33), "Input: Term of contract in months");
  h.type("360\r");
  EXPECT_EQ(h.at(15, 25, 31), "Term (mos)?  " + spaces(15) + "360");
  EXPECT_EQ(h.at(23, 19, 45), "  Press 'C' to make changes or 'A' to accept ");
  EXPECT_EQ(h.at(19, 27, 30), "<C>hange, <A>ccept or <Esc>ape");
  EXPECT_EQ(h.attr(19, 27), colours(11, 0));
  // Keys other than those offered must leave the question unchanged and must not count as an
  // acceptance.
  h.type("xq");  // ignored
  EXPECT_EQ(h.at(19, 27, 30), "<C>hange, <A>ccept or <Esc>ape");
  h.type("a");
  EXPECT_EQ(h.at(19, 27, 30), spaces(30));
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
  EXPECT_EQ(h.at(23, 18, 46), "  Default date = 03/15/94 / (apostrophe = yes)");
}

TEST_F(SetUpTest, EnterEverywhereOnTheFirstPassAsksAgainUntilNotZero) {
  h.type("\r\r");
  EXPECT_EQ(h.at(11, 35, 25), spaces(25));
  EXPECT_EQ(h.at(12, 35, 24), spaces(24));
  h.type("\r");
  EXPECT_EQ(h.at(13, 25, 16), "Loan Amount?    ");
  // The cursor row is the evidence of a refusal: an accepted amount would have moved the cursor on
  // to row 14.
  EXPECT_EQ(h.screen().row(), 13);  // asked again at the same place
  h.type("0\r");
  EXPECT_EQ(h.screen().row(), 13);
  // 5000 is taken as the amount, and the second Enter is an empty rate, which is refused in row
  // 14.
  h.type("5000\r\r");
  EXPECT_EQ(h.at(14, 25, 11), "Interest?  ");
  EXPECT_EQ(h.screen().row(), 14);
  h.type("8\r\r0\r");
  EXPECT_EQ(h.at(15, 25, 13), "Term (mos)?  ");
  EXPECT_EQ(h.screen().row(), 15);
  EXPECT_TRUE(hintRowClear());  // the term's hint is shown once
  h.type("12\r");
  EXPECT_EQ(h.at(19, 27, 30), "<C>hange, <A>ccept or <Esc>ape");
}

TEST_F(SetUpTest, ChangeKeepsAllFiveValues) {
  h.type("John Smith\rFirst Bank\r100000\r10\r360\r");
  h.type("c");
  EXPECT_EQ(h.at(19, 25, 33), spaces(33));
  EXPECT_EQ(h.at(11, 25, 10), "Borrower? ");
  h.type("\r\r\r\r\r");
  EXPECT_EQ(h.at(11, 35, 10), "John Smith");
  EXPECT_EQ(h.at(12, 35, 10), "First Bank");
  EXPECT_EQ(h.at(13, 40, 16), spaces(6) + "100,000.00");
  EXPECT_EQ(h.at(14, 45, 11), spaces(4) + "10.000%");
  EXPECT_EQ(h.at(15, 45, 11), spaces(8) + "360");
  // The keys are counted by field: two Enters keep the names, 50000 replaces the amount, and the
  // last two Enters keep the rate and the term.
  h.type("c\r\r50000\r\r\r");  // one value changed, the others kept
  h.type("a\r\ry");
  // Amounts are stored as plain numbers with a blank on either side, without the comma and
  // decimals of the screen: 50,000.00 is written as 50000.
  EXPECT_EQ(h.file("LOAN.DAT"), "John Smith\r\nFirst Bank\r\n 50000 \r\n 10 \r\n 360 \r\n");
}

TEST_F(SetUpTest, NegativeRateBecomesNegligibleAndTheRememberedRateStaysNegative) {
  h.type("A\rB\r12000\r-5\r12\r");
  EXPECT_EQ(h.at(14, 45, 11), spaces(5) + "0.000%");
  // Keeping the typed value means the replacement has to be repeated on every pass; done only
  // once, the second pass would bring the -5 back.
  h.type("c\r\r\r\r\r");  // the fallback is the -5 typed, replaced again
  EXPECT_EQ(h.at(14, 45, 11), spaces(5) + "0.000%");
  h.type("a\r");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:        999.50  ");
  h.type("\ry");
  // The file receives the replaced rate, not the -5, so a loan read back later has a positive
  // rate.
  EXPECT_EQ(h.file("LOAN.DAT"), "A\r\nB\r\n 12000 \r\n .0000000000001 \r\n 12 \r\n");
}

TEST_F(SetUpTest, EscLeavesNoFilesAndEmptiesTheLastFile) {
  h.type("A\rB\r1000\r5\r12\r");
  // Esc comes at the accept question, when all five values are already typed, and still nothing of
  // the loan reaches the disk.
  h.type("\x1b");
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  EXPECT_FALSE(h.hasFile("LOAN.DAT"));
  EXPECT_FALSE(h.hasFile("LOAN.BAL"));
  EXPECT_FALSE(h.hasFile("LOAN.LOG"));
  // The screen is back at the choice of a file name, with an empty field of eight places.
  EXPECT_EQ(h.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
}

TEST_F(SetUpTest, QuotesAndCommasInNamesComeBackWhole) {
  h.type("Smith, \"Jack\"\r  First Bank\r1000\r5\r12\ra\r\ry");
  // The lender has no comma, yet its two leading blanks are enough to bring the quotes.
  EXPECT_EQ(h.file("LOAN.DAT"),
            "\"Smith, 'Jack'\"\r\n\"  First Bank\"\r\n 1000 \r\n 5 \r\n 12 \r\n");
  h.type("n");  // after-posting question: back to the file screen
  h.type("'");
  EXPECT_EQ(h.at(1, 3, 25), "Mortgagee: Smith, 'Jack' ");
  // Three blanks follow the colon: one belongs to the label and two to the name.
  EXPECT_EQ(h.at(2, 3, 24), "Mortgagor:   First Bank ");
  EXPECT_EQ(h.at(3, 3, 28), "Principal:" + spaces(10) + "1,000.00");
}

}  // namespace
}  // namespace kt::test
