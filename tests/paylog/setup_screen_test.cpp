// The set-up of a new loan: its rows and hints, the refusals of 0, the fallback to the values
// typed before, a negative rate, Esc, and names that come back whole.
#include "tests/paylog/paylog_fixture.h"

namespace kt::test {
namespace {

// Tests call openSetUp themselves, which leaves room to set the clock or choose another loan name
// before starting, as the last test does.
class SetUpScreenTest : public PaylogTest {
 protected:
  // A new loan LOAN chosen after an older one: at the borrower's entry.
  void openSetUp() {
    start("OLD");
    h.type("LOAN\r");
    h.type("n");
  }
};

// Each Enter closes one field, redraws it in its final form and puts the next field's hint in row
// 23.
TEST_F(SetUpScreenTest, ScreenAndHints) {
  openSetUp();
  EXPECT_EQ(h.at(9, 24, 33), "    Payment Computation Setup    ");
  EXPECT_EQ(h.at(11, 25, 10), "Borrower? ");
  EXPECT_EQ(h.at(23, 23, 38), "Input: Person responsible for payments");
  EXPECT_EQ(h.attr(23, 23), attr(7, 0));
  for (int row = 12; row <= 16; ++row) EXPECT_EQ(h.at(row, 25, 34), blanks(34)) << row;
  h.type("John Smith\r");
  EXPECT_EQ(h.at(11, 25, 31), "Borrower? John Smith" + blanks(11));
  EXPECT_EQ(h.at(23, 22, 44), "Input: Bank or individual receiving payments");
  h.type("First Bank\r");
  EXPECT_EQ(h.at(12, 25, 20), "Lender?   First Bank");
  EXPECT_EQ(h.at(23, 26, 32), "Input: The total amount financed");
  h.type("100000\r");
  // The three numbers are right-aligned to column 55, whatever the length of their labels: 25 + 31
  // - 1 = 55.
  EXPECT_EQ(h.at(13, 25, 31), "Loan Amount?   " + blanks(6) + "100,000.00");
  EXPECT_EQ(h.at(23, 24, 35), "Input: Interest rate as an interger");
  h.type("10\r");
  EXPECT_EQ(h.at(14, 25, 31), "Interest?  " + blanks(13) + "10.000%");
  EXPECT_EQ(h.at(23, 26, 33), "Input: Term of contract in months");
  h.type("360\r");
  EXPECT_EQ(h.at(15, 25, 31), "Term (mos)?  " + blanks(15) + "360");
  EXPECT_EQ(h.at(23, 19, 45), "  Press 'C' to make changes or 'A' to accept ");
  EXPECT_EQ(h.at(19, 27, 30), "<C>hange, <A>ccept or <Esc>ape");
  EXPECT_EQ(h.attr(19, 27), attr(11, 0));
  h.type("xq");  // ignored
  EXPECT_EQ(h.at(19, 27, 30), "<C>hange, <A>ccept or <Esc>ape");
  h.type("a");
  EXPECT_EQ(h.at(19, 27, 30), blanks(30));
  // The date question takes row 13, where the loan amount stood, so accepting replaces the set-up
  // rows.
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
  EXPECT_EQ(h.at(23, 18, 46), "  Default date = 03/15/94 / (apostrophe = yes)");
}

// Empty names are accepted, but the three numbers may not be 0. On the first pass a bare Enter
// counts as 0, since there is no earlier value to fall back on.
TEST_F(SetUpScreenTest, EnterEverywhereOnTheFirstPassAsksAgainUntilNotZero) {
  openSetUp();
  h.type("\r\r");
  EXPECT_EQ(h.at(11, 35, 25), blanks(25));
  EXPECT_EQ(h.at(12, 35, 24), blanks(24));
  h.type("\r");
  EXPECT_EQ(h.at(13, 25, 16), "Loan Amount?    ");
  EXPECT_EQ(h.screen().row(), 13);  // asked again at the same place
  h.type("0\r");
  EXPECT_EQ(h.screen().row(), 13);
  h.type("5000\r\r");
  EXPECT_EQ(h.at(14, 25, 11), "Interest?  ");
  EXPECT_EQ(h.screen().row(), 14);
  // The 8 settles the rate; the bare Enter and the 0 after it are both refused for the term.
  h.type("8\r\r0\r");
  EXPECT_EQ(h.at(15, 25, 13), "Term (mos)?  ");
  EXPECT_EQ(h.screen().row(), 15);
  EXPECT_TRUE(hintRowClear());  // the term's hint is shown once
  h.type("12\r");
  EXPECT_EQ(h.at(19, 27, 30), "<C>hange, <A>ccept or <Esc>ape");
}

TEST_F(SetUpScreenTest, ChangeKeepsAllFiveValues) {
  openSetUp();
  h.type("John Smith\rFirst Bank\r100000\r10\r360\r");
  h.type("c");
  EXPECT_EQ(h.at(19, 25, 33), blanks(33));
  EXPECT_EQ(h.at(11, 25, 10), "Borrower? ");
  // One Enter for each of the five fields; here a bare Enter on a number is not refused, because
  // the value typed before stands in for it.
  h.type("\r\r\r\r\r");
  EXPECT_EQ(h.at(11, 35, 10), "John Smith");
  EXPECT_EQ(h.at(12, 35, 10), "First Bank");
  EXPECT_EQ(h.at(13, 40, 16), blanks(6) + "100,000.00");
  EXPECT_EQ(h.at(14, 45, 11), blanks(4) + "10.000%");
  EXPECT_EQ(h.at(15, 45, 11), blanks(8) + "360");
  h.type("c\r\r50000\r\r\r");  // one value changed, the others kept
  // The keys accept the set-up, pass the date question and the payment with Enter, and confirm
  // with y; LOAN.DAT is read only after that.
  h.type("a\r\ry");
  EXPECT_EQ(h.file("LOAN.DAT"), "John Smith\r\nFirst Bank\r\n 50000 \r\n 10 \r\n 360 \r\n");
}

// The typed -5 and the rate in use are kept apart: the screen shows 0.000% and the file gets
// .0000000000001.
TEST_F(SetUpScreenTest, NegativeRateBecomesNegligibleAndTheRememberedRateStaysNegative) {
  openSetUp();
  h.type("A\rB\r12000\r-5\r12\r");
  EXPECT_EQ(h.at(14, 45, 11), blanks(5) + "0.000%");
  h.type("c\r\r\r\r\r");  // the fallback is the -5 typed, replaced again
  EXPECT_EQ(h.at(14, 45, 11), blanks(5) + "0.000%");
  h.type("a\r");
  // The tiny rate still goes through the payment calculation, which gives 999.50 and not the
  // 1,000.00 of 12,000 / 12.
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:        999.50  ");
  h.type("\ry");
  EXPECT_EQ(h.file("LOAN.DAT"), "A\r\nB\r\n 12000 \r\n .0000000000001 \r\n 12 \r\n");
}

TEST_F(SetUpScreenTest, EscLeavesNoFilesAndEmptiesTheLastFile) {
  openSetUp();
  h.type("A\rB\r1000\r5\r12\r");
  h.type("\x1b");
  // The file is not deleted but reduced to one empty line.
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  EXPECT_FALSE(h.hasFile("LOAN.DAT"));
  EXPECT_FALSE(h.hasFile("LOAN.BAL"));
  EXPECT_FALSE(h.hasFile("LOAN.LOG"));
  EXPECT_EQ(h.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
}

// A name holding a comma or leading blanks is stored in double quotes, so double quotes typed
// inside it become single ones. A plain name such as John Smith is stored bare.
TEST_F(SetUpScreenTest, QuotesAndCommasInNamesComeBackWhole) {
  openSetUp();
  h.type("Smith, \"Jack\"\r  First Bank\r1000\r5\r12\ra\r\ry");
  EXPECT_EQ(h.file("LOAN.DAT"),
            "\"Smith, 'Jack'\"\r\n\"  First Bank\"\r\n 1000 \r\n 5 \r\n 12 \r\n");
  h.type("n");  // after-posting question: back to the file screen
  // The apostrophe opens the loan just saved, so the rows below show names read back from the
  // file, with the two leading blanks of the lender intact.
  h.type("'");
  EXPECT_EQ(h.at(1, 3, 25), "Mortgagee: Smith, 'Jack' ");
  EXPECT_EQ(h.at(2, 3, 24), "Mortgagor:   First Bank ");
  EXPECT_EQ(h.at(3, 3, 28), "Principal:" + blanks(10) + "1,000.00");
}

// The set-up screen as each entry leaves it; refusals of 0, a negative rate, C with Enter
// everywhere keeping the values typed before.
TEST_F(SetUpScreenTest, SetUpRowsRefusalsAndChange) {
  // The clock is set before the start because the default date offered later, 12/15/95, comes from
  // it.
  h.setDate(1995, 12, 15);
  start();
  h.type("SET\rn");
  EXPECT_EQ(h.at(9, 24, 33), "    Payment Computation Setup    ");
  EXPECT_EQ(h.at(23, 23, 38), "Input: Person responsible for payments");
  EXPECT_EQ(h.attr(23, 23), attr(7, 0));
  h.type("Ann Lee\r");
  EXPECT_EQ(h.at(23, 22, 44), "Input: Bank or individual receiving payments");
  h.type("Coastal Bank\r");
  EXPECT_EQ(h.at(23, 26, 32), "Input: The total amount financed");
  h.type("0\r");  // refused: asked again at once
  EXPECT_EQ(h.at(13, 25, 34), "Loan Amount?    " + blanks(18));
  EXPECT_EQ(h.at(23, 26, 32), "Input: The total amount financed");
  h.type("\r55000\r");
  EXPECT_EQ(h.at(23, 24, 35), "Input: Interest rate as an interger");
  // The bare Enter is refused as 0, but -2 is not: only 0 is turned away, and a negative rate is
  // replaced.
  h.type("\r-2\r");
  EXPECT_EQ(h.at(23, 26, 33), "Input: Term of contract in months");
  h.type("0\r");
  // The cleared hint row holds characters of code 255, not ordinary blanks, so a comparison with
  // blanks would fail.
  EXPECT_EQ(h.at(23, 26, 33), rep(33, 255));  // the term's hint is shown once only
  h.type("180\r");
  EXPECT_EQ(h.at(11, 25, 35), "Borrower? Ann Lee" + blanks(18));
  EXPECT_EQ(h.at(12, 25, 35), "Lender?   Coastal Bank" + blanks(13));
  EXPECT_EQ(h.at(13, 25, 34), "Loan Amount?          55,000.00   ");
  EXPECT_EQ(h.at(14, 25, 31), "Interest?" + blanks(16) + "0.000%");
  EXPECT_EQ(h.at(15, 25, 31), "Term (mos)?" + blanks(17) + "180");
  EXPECT_EQ(h.at(23, 19, 45), "  Press 'C' to make changes or 'A' to accept ");
  EXPECT_EQ(h.at(19, 27, 30), "<C>hange, <A>ccept or <Esc>ape");
  EXPECT_EQ(h.attr(19, 27), attr(11, 0));
  h.type("c");
  EXPECT_EQ(h.at(19, 25, 33), blanks(33));
  // The earlier name is not shown while the field is open; it returns only once Enter has kept it.
  EXPECT_EQ(h.at(11, 25, 31), "Borrower? " + blanks(21));  // asked again, blank
  // Five entries again, with only the fourth, the rate, retyped: 7.375 replaces the -2.
  h.type("\r\r\r7.375\r\r");
  EXPECT_EQ(h.at(11, 25, 35), "Borrower? Ann Lee" + blanks(18));
  EXPECT_EQ(h.at(13, 25, 34), "Loan Amount?          55,000.00   ");
  EXPECT_EQ(h.at(14, 25, 31), "Interest?" + blanks(16) + "7.375%");
  EXPECT_EQ(h.at(15, 25, 31), "Term (mos)?" + blanks(17) + "180");
  h.type("\r");  // Enter accepts
  EXPECT_EQ(h.at(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
  EXPECT_EQ(h.at(23, 18, 46), "  Default date = 12/15/95 / (apostrophe = yes)");
  // A bare Enter keeps the default date and leads to the payment: 55,000 at 7.375 % over 180
  // months is 505.96.
  h.type("\r");
  EXPECT_EQ(h.at(10, 25, 34), "Amortized payment:        505.96  ");
}

}  // namespace
}  // namespace kt::test
