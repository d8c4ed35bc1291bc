// The real ktmain in a terminal: What-If from the main menu, a loan in both interest modes,
// the hand-over through the loan-analyzer sub-menu, the handed-over loan printed as a
// schedule, back to the main menu, and the exit with the terminal restored.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/e2e/e2e_checks.h"

namespace {

using e2e::TmuxSession;

// Today's date as the programs write it (mm-dd-yyyy).
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[11];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

std::vector<std::string> printedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(bytes.substr(from, at - from));
  if (from < bytes.size()) lines.push_back(bytes.substr(from));
  return lines;
}

TEST(WhatIfJourney, LoanInBothModesHandedOverAndPrinted) {
  SKIP_WITHOUT_TMUX();
  // An empty KT_PRINTER: the printer is LPT1.PRN in the data directory.
  TmuxSession s(e2e::startCommand(), e2e::SessionOptions{.env = {{"KT_PRINTER", ""}}});
  ASSERT_TRUE(s.started());
  e2e::Journey t(s);
  ASSERT_TRUE(t.restart("ktmain"));

  t.send("w");
  auto d = t.screen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(d.text(5, 34, 31), "(Continuous Loop Loan Analyzer)");
  EXPECT_EQ(d.text(10, 6, 16), "→  Principal =  ");
  EXPECT_EQ(d.border, 12);
  EXPECT_EQ(d.row, 10);
  EXPECT_EQ(d.col, 21);
  EXPECT_TRUE(d.cursorShown);

  t.sendLine("100000");
  t.sendLine("10");
  t.sendLine("360");
  d = t.screen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(10, 9, 64),
            "Principal =      100,000.00  │  Monthly Payments =        877.57");
  EXPECT_EQ(d.text(12, 41, 32), "Total Interest =      215,925.77");
  EXPECT_EQ(d.text(16, 9, 27), "Payback ratio =   3.16:1.00");
  EXPECT_EQ(d.text(18, 19, 42), "  True `annual' interest is  7.198 percent");
  EXPECT_EQ(d.text(3, 3, 76), "╔" + [] {
    std::string line;
    for (int i = 0; i < 74; ++i) line += "═";
    return line;
  }() + "╗");
  EXPECT_EQ(d.text(9, 38, 1), "┬");
  EXPECT_EQ(d.text(11, 38, 1), "┼");
  e2e::expectPaneShows(s, d);

  t.sendLine("s");  // simple interest: redrawn at once, the banner blinks
  d = t.screen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(10, 59, 14), "      1,111.11");
  EXPECT_EQ(d.text(16, 59, 14), "    400,000.00");
  EXPECT_EQ(d.text(18, 47, 7), "10.000 ");
  EXPECT_EQ(d.text(22, 34, 15), "SIMPLE INTEREST");
  EXPECT_EQ(d.attr(22, 34), e2e::attr(30, 0));
  e2e::expectPaneShows(s, d);

  t.sendLine("");  // the rate kept; a term typed (three empty entries would leave)
  t.sendLine("360");
  t.sendLine("c");  // compounded again
  d = t.screen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(10, 59, 14), "        877.57");
  EXPECT_EQ(d.text(22, 1, 80).find("SIMPLE"), std::string::npos);

  t.sendLine("");    // the rate kept
  t.sendLine("-1");  // a negative term: the sub-menu in its form B
  d = t.screen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(11, 26, 31), "┌── SELECT CHOICE: ───────────┐");
  EXPECT_EQ(d.text(13, 26, 31), "│      <W> - What-If?         │");
  EXPECT_EQ(d.text(15, 26, 31), "│      <A> - Amortization     │");
  EXPECT_EQ(d.text(17, 26, 31), "│      <X> - eXit to DOS      │");
  EXPECT_EQ(d.text(19, 26, 31), "└─────────────────────────────┘");
  EXPECT_EQ(d.text(10, 1, 80), std::string(80, ' '));
  e2e::expectPaneShows(s, d);

  t.send("a");
  d = t.screen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d.border, 0);
  t.send("c");  // the schedule, at its preparer screen
  d = t.screen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(11, 28, 27), "Change name? (Y/N) or <Esc>");

  t.send("y");
  t.sendLine("Acme Bank");
  t.sendLine("");  // no street: the address stays as it is
  t.sendLine("Jones");
  d = t.screen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(7, 17, 26), "Amortization by: Acme Bank");
  EXPECT_EQ(d.text(9, 17, 21), "Schedule for:   Jones");
  EXPECT_EQ(d.text(11, 32, 14), "    100,000.00");
  EXPECT_EQ(d.text(12, 32, 13), "    10.00 %  ");
  EXPECT_EQ(d.text(13, 17, 29), "How many months?   360 months");
  EXPECT_EQ(d.row, 14);  // the loan is not asked: the first payment month is
  EXPECT_EQ(d.col, 38);
  e2e::expectPaneShows(s, d);

  const std::string dayBefore = today();
  t.sendLine("jan");
  t.sendLine("1995");
  t.sendLine("");   // the calculated payment is O.K.
  t.sendLine("");   // no shorter term
  t.sendLine("");   // no February 29ths
  t.send("y");  // to the printer
  d = t.screen({.row = 23, .col = 5, .text = "Another Schedule? (Y/N)"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(2, 2, 58), "Repaying      100,000.00 at 10.00% interest for 360 months");
  EXPECT_EQ(d.text(22, 39, 37), "Total Interest Paid =      215,929.23");
  e2e::expectPaneShows(s, d);

  const auto printed = s.readFile("LPT1.PRN");
  ASSERT_TRUE(printed);
  const std::vector<std::string> lines = printedLines(*printed);
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], "\x1bN");
  EXPECT_EQ(lines[1], "   Amortization Schedule prepared by:  Acme Bank");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "   For: Jones");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "   Repaying  100,000.00 at 10.00% interest amortized over 360 months.");
  const std::string paymentLine = "   Monthly payment = $ 877.57                                Date: ";
  EXPECT_TRUE(lines[6] == paymentLine + dayBefore || lines[6] == paymentLine + today())
      << lines[6];
  EXPECT_EQ(lines[7], "   " + std::string(75, '='));
  EXPECT_EQ(lines[9], "   Pmt.                        Interest                 Principal");
  EXPECT_EQ(lines[10],
            "   No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE");
  EXPECT_EQ(lines[11], "   " + std::string(75, '-'));
  EXPECT_EQ(lines[12],
            "     1    1/95     833.33        833.33      44.24         44.24     99,955.76");
  EXPECT_EQ(printed->substr(printed->size() - 8), "\x1bN6\r\n\f\r\n");

  t.send("n");  // no more schedules: the main menu
  d = t.screen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(10, 36, 7), "M E N U");
  EXPECT_EQ(d.text(13, 26, 28), "   Select choice: _         ");
  EXPECT_EQ(d.text(17, 26, 28), "  <W> - <W>hat-if           ");
  e2e::expectPaneShows(s, d);

  t.send("x");
  e2e::expectModesRestored(s);
  EXPECT_EQ(s.readFile("KT1034.CXX"), " 2 \r\n");
  EXPECT_EQ(s.readFile("KT1031.CXX"), "Acme Bank\r\n");
  EXPECT_FALSE(s.readFile("KT1033.CXX"));
}

}  // namespace
