// The real ktmain in a terminal: a fresh installation, the amortization schedule with a new
// preparer, a schedule printed to the printer file, another schedule paged through on the
// screen and left with Esc, then the exit with the terminal restored.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/e2e/e2e_checks.h"

namespace {

using e2e::TmuxSession;

std::string printedTotal(const std::string& label, const std::string& figure) {
  return std::string(42, ' ') + label + std::string(36 - label.size() - figure.size(), ' ') +
         figure + "\r\n";
}

bool isDate(const std::string& t) {
  if (t.size() != 10 || t[2] != '-' || t[5] != '-') return false;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  return true;
}

TEST(AmortizationJourney, PrintedScheduleThenAScreenSchedulePagedAndLeft) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand());
  ASSERT_TRUE(s.started());
  e2e::Journey k(s);
  ASSERT_TRUE(k.restart("ktmain"));

  // The preparer screen, and a new preparer with a complete address.
  k.send("A");
  auto d = k.screen({.row = 11, .col = 28, .text = "Change name? (Y/N) or <Esc>"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(4, 12, 57), "K A N T R E L L O   A M O R T I Z A T I O N   S Y S T E M");
  EXPECT_EQ(d.text(22, 22, 37), "Bank, Title or Mortgage Company, etc.");
  EXPECT_EQ(d.border, 12);
  e2e::expectPaneShows(s, d);

  k.send("y");
  k.sendLine("Acme Bank");
  k.sendLine("1 Main St");
  k.sendLine("Dayton");
  k.sendLine("OH");
  k.sendLine("45402");
  d = k.screen({.row = 9, .col = 17, .text = "Client's Name? "});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(7, 17, 26), "Amortization by: Acme Bank");
  EXPECT_EQ(s.readFile("KT1031.CXX"), "Acme Bank\r\n");
  EXPECT_EQ(s.readFile("KT1030.CXX"), "1 Main St Dayton OH 45402\r\n");

  // The worked example, printed.
  for (const char* answer : {"John Smith", "100000", "10", "360", "jan", "1995"}) k.sendLine(answer);
  d = k.screen({.row = 16, .col = 17, .text = "Calculated payment =     877.57"});
  ASSERT_TRUE(d);
  k.press("Enter");  // the calculated payment
  k.press("Enter");  // no shorter term
  k.press("Enter");  // no February 29ths
  k.send("y");     // to the printer
  d = k.screen({.row = 23, .col = 5, .text = "Another Schedule? (Y/N)"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(6, 2, 75),
            "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE");
  EXPECT_EQ(d.text(19, 1, 76),
            " 360   12/24       7.29        549.29     874.25    100,000.00          0.00");
  EXPECT_EQ(d.text(22, 39, 37), "Total Interest Paid =      215,929.23");
  e2e::expectPaneShows(s, d);

  const auto printed = s.readFile("LPT1.PRN");
  ASSERT_TRUE(printed);
  const std::string head =
      "\x1bN\r\n"
      "   Amortization Schedule prepared by:  Acme Bank\r\n"
      "   1 Main St Dayton OH 45402\r\n"
      "\r\n"
      "   For: John Smith\r\n"
      "\r\n"
      "   Repaying  100,000.00 at 10.00% interest amortized over 360 months.\r\n"
      "   Monthly payment = $ 877.57 " +
      std::string(31, ' ') + "Date: ";
  ASSERT_GE(printed->size(), head.size() + 12);
  EXPECT_EQ(printed->substr(0, head.size()), head);
  EXPECT_TRUE(isDate(printed->substr(head.size(), 10))) << printed->substr(head.size(), 10);
  EXPECT_EQ(printed->substr(head.size() + 10, 2), "\r\n");
  std::string tail =
      "   360   12/24       7.29        549.29     874.25    100,000.00          0.00\r\n"
      "   " + std::string(75, '-') + "\r\n\r\n"
      "   " + std::string(75, '=') + "\r\n\r\n" +
      printedTotal("Final payment =", "881.54") +
      printedTotal("Total interest paid =", "215,929.23") +
      printedTotal("Total unpaid balance =", "0.00");
  for (int i = 0; i < 9; ++i) tail += "\r\n";
  tail += "\x1bN6\r\n\x0c\r\n";
  ASSERT_GE(printed->size(), tail.size());
  EXPECT_EQ(printed->substr(printed->size() - tail.size()), tail);
  const std::size_t printedSize = printed->size();

  // Another schedule, on the screen only: the first page, a key, the second page, Esc.
  k.send("y");
  d = k.screen({.row = 11, .col = 28, .text = "Change name? (Y/N) or <Esc>"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(9, 32, 9), "Acme Bank");
  k.send("n");
  for (const char* answer : {"", "100000", "10", "360", "jan", "1995"}) k.sendLine(answer);
  k.press("Enter");  // the calculated payment
  k.press("Enter");  // no shorter term; another schedule asks nothing about February 29ths
  d = k.screen({.row = 21, .col = 17, .text = "Output to Printer (Y/N)? "});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(20, 17, 27), std::string(27, ' '));
  k.press("Enter");  // the screen only
  d = k.screen({.row = 21, .col = 23, .text = "Any key to continue, <Esc> to quit..."});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(6, 2, 75),
            "No.   Mo/Yr   INTEREST      to Date    PRINCIPAL      to Date       BALANCE");
  EXPECT_EQ(d.text(8, 1, 76),
            "   1    1/95     833.33        833.33      44.24         44.24     99,955.76");
  EXPECT_EQ(d.text(19, 1, 12), "  12   12/95");
  EXPECT_EQ(d.text(20, 2, 3), "═══");
  e2e::expectPaneShows(s, d);

  k.press("Space");
  d = k.screen({.row = 8, .col = 1, .text = "  13    1/96"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(19, 1, 12), "  24   12/96");
  EXPECT_EQ(d.text(21, 23, 37), "Any key to continue, <Esc> to quit...");
  e2e::expectPaneShows(s, d);

  k.press("Escape");
  d = k.screen({.row = 13, .col = 29, .text = "Select choice:"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(10, 36, 7), "M E N U");
  e2e::expectPaneShows(s, d);
  EXPECT_EQ(s.readFile("LPT1.PRN")->size(), printedSize);  // nothing more was printed

  k.send("x");
  e2e::expectModesRestored(s);
}

}  // namespace
