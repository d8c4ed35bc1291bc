#pragma once
// What the Mortgage 'Magic' tests share: ktmain started at the loan entry, the loan keys, the
// suggestion labels, and the savings note and Noted Results frame every analysis ends with.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

namespace kt::test {

// The label rows of the three suggestion sets (row 13 from column 5).
inline const char* const kFirstSet =
    "   Suggestions:    1/12 of 13 Pmts     1/12 of 14 Pmts     1/12 of 15 Pmts";
inline const char* const kSecondSet =
    "   Suggestions:    1/12 of 16 Pmts     1/12 of 17 Pmts     1/12 of 18 Pmts";
inline const char* const kThirdSet =
    "   Suggestions:    1/12 of 19 Pmts     1/12 of 20 Pmts     1/12 of 21 Pmts";

// The choice line under an analysis (row 23 from column 23).
inline const char* const kChoiceLine = "Select: <A>nother, <N>ew, or <Q>uit ";

// A row of the summary box once Another has covered it: code 255 over columns 15-64.
inline std::string coveredBoxRow() { return blanks(14) + rep(50, 255) + blanks(16); }

// ktmain started and 'Magic' chosen: the principal is asked.
class MagicFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    h.installControlFiles();
    h.start();
    h.type("m");
  }
  void loan(const std::string& principal, const std::string& rate, const std::string& term) {
    h.type(principal + "\r" + rate + "\r" + term + "\r");
  }
  void pay(const std::string& amount) { h.type(amount + "\r"); }
  // The classic loan and the payment of 1,000.
  void classicAnalysis() {
    loan("100000", "10", "360");
    pay("1000");
  }
  void expectCursor(int row, int col) {
    EXPECT_EQ(h.screen().row(), row);
    EXPECT_EQ(h.screen().col(), col);
  }
  void expectNoNotANumber() {
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(h.row(row).find("NAN"), std::string::npos) << row;
  }
  void expectSavingsNote() {
    EXPECT_EQ(h.at(18, 3, 76),
              "NOTE:  Before placing your savings in a bank, investigate the EXCESS OF PAY-");
    EXPECT_EQ(h.at(19, 3, 76),
              "MENTS ANNUAL percentage YIELD.  Savings invested here may pay a much greater");
    EXPECT_EQ(h.at(20, 3, 76),
              "interest equivalent!  After your mortgage is paid off, assault other commit-");
    EXPECT_EQ(h.at(21, 3, 76),
              "ments similarly, highest interest first... Refrain from NEW credit spending!");
    EXPECT_EQ(h.attr(18, 3), attr(11, 0));
    EXPECT_EQ(h.attr(18, 63), attr(11, 0));
    EXPECT_EQ(h.attr(18, 64), attr(15, 0));
    EXPECT_EQ(h.attr(18, 78), attr(15, 0));
    EXPECT_EQ(h.attr(19, 3), attr(15, 0));
    EXPECT_EQ(h.attr(19, 32), attr(15, 0));
    EXPECT_EQ(h.attr(19, 33), attr(11, 0));
    EXPECT_EQ(h.attr(21, 78), attr(11, 0));
  }
  // The table's frame and headings, colour 3 on 0.
  void expectNotedTable() {
    EXPECT_EQ(h.at(16, 4, 75), chr(218) + rep(73, 196) + chr(191));
    EXPECT_EQ(h.at(22, 4, 75), chr(192) + rep(73, 196) + chr(217));
    for (int row = 17; row <= 21; ++row) {
      EXPECT_EQ(h.at(row, 4, 1), chr(179)) << row;
      EXPECT_EQ(h.at(row, 78, 1), chr(179)) << row;
    }
    EXPECT_EQ(h.at(17, 24, 52), "Sample    Payment     Term          Savings    EOPAY");
    EXPECT_EQ(h.at(18, 6, 14), "Noted Results:");
    for (auto [row, col] : {std::pair{16, 4}, {17, 24}, {17, 71}, {18, 6}, {21, 78}})
      EXPECT_EQ(h.attr(row, col), attr(3, 0)) << row << "," << col;
  }
  // One noted row from column 23: sample, payment, term, savings, yield.
  std::string notedRow(int row) { return h.at(row, 23, 54); }

  Harness h;
};

}  // namespace kt::test
