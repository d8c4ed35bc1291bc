// The real ktmain and kt777o in a terminal: a new loan set up in the payment log, two postings
// (the second to the loan opened again with the apostrophe), the loan files byte by byte after
// each, back to ktmain and the exit with the terminal restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_checks.h"

namespace {

using e2e::ScreenDump;
using e2e::TmuxSession;
using e2e::Journey;
using e2e::logLine;
using e2e::blanks;

// The first dump after P is the finished file screen: its blinking mark and the cursor after
// it come with the first draw, and the screen it settles to is the same.
TEST(PaylogJourney, FirstDumpAfterPIsTheSettledFileScreen) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand());
  ASSERT_TRUE(s.started());
  Journey j(s, false);
  ASSERT_TRUE(j.restart("ktmain"));
  const ScreenDump first = j.text("p", {.program = "kt777o"});
  ASSERT_EQ(first.program, "kt777o");
  EXPECT_EQ(first.text(11, 25, 29), "Name of Data file? [........]");
  EXPECT_EQ(first.attr(11, 45), 0x80 | 0x10 | 11);
  EXPECT_EQ(first.row, 11);
  EXPECT_EQ(first.col, 46);
  const auto settled = e2e::settledDump(s);
  ASSERT_TRUE(settled);
  EXPECT_EQ(settled->keys, first.keys);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(settled->text(row), first.text(row)) << "row " << row;
    for (int col = 1; col <= 80; ++col)
      EXPECT_EQ(settled->attr(row, col), first.attr(row, col)) << row << "," << col;
  }
  EXPECT_EQ(settled->row, first.row);
  EXPECT_EQ(settled->col, first.col);
  EXPECT_EQ(settled->cursorShown, first.cursorShown);
}

// The logs a file screen lists, as "NAME.EXT" in the order shown.
std::vector<std::string> listedLogs(const ScreenDump& d) {
  std::vector<std::string> names;
  for (int row = 2; row <= 9; ++row) {
    for (int col = 1; col + 17 <= 80; col += 18) {
      const std::string cell = d.text(row, col, 18);
      if (cell[8] != '.') return names;
      auto trimmed = [](std::string t) { return t.erase(t.find_last_not_of(' ') + 1); };
      names.push_back(trimmed(cell.substr(0, 8)) + "." + trimmed(cell.substr(9, 3)));
    }
  }
  return names;
}

// The logs in the data directory, in its order.
std::vector<std::string> logsOnDisk(const TmuxSession& s) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(s.dataDir())) {
    const std::string n = e.path().filename().string();
    if (n.size() > 4 && n.substr(n.size() - 4) == ".LOG") names.push_back(n);
  }
  return names;
}

// The file screen lists the logs as they are when it shows, whatever became of them while
// ktmain waited at its menu: made, removed, renamed into a log, or another file made beside.
TEST(PaylogJourney, TheFileScreenListsTheLogsAsTheyAreAfterChangesAtTheMenu) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand());
  ASSERT_TRUE(s.started());
  Journey j(s, false);
  auto put = [&](const std::string& name) { std::ofstream(s.dataDir() / name) << "\r\n"; };
  for (const char* name : {"OLD.LOG", "KEEP.LOG", "NOTES.TXT"}) put(name);
  ASSERT_TRUE(j.restart("ktmain"));
  ScreenDump d = j.text("p", {.program = "kt777o"});
  EXPECT_EQ(listedLogs(d), logsOnDisk(s));
  EXPECT_EQ(listedLogs(d).size(), 2u);
  d = j.key("Enter", {.program = "ktmain"});
  ASSERT_EQ(d.program, "ktmain");

  std::filesystem::remove(s.dataDir() / "OLD.LOG");
  std::filesystem::rename(s.dataDir() / "NOTES.TXT", s.dataDir() / "NEW.LOG");
  put("ADDED.LOG");
  put("OTHER.TXT");
  d = j.text("p", {.program = "kt777o"});
  EXPECT_EQ(listedLogs(d), logsOnDisk(s));
  EXPECT_EQ(listedLogs(d).size(), 3u);
}

TEST(PaylogJourney, NewLoanTwoPostingsAndBackToMain) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand());
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("ktmain"));

  // The payment log from the title screen's menu.
  ScreenDump d = j.text("p", {.program = "kt777o"});
  ASSERT_EQ(d.program, "kt777o");
  EXPECT_EQ(d.text(9, 20, 41), "║   PAYMENT LOG / (Post Amortization)   ║");
  EXPECT_EQ(d.text(11, 25, 29), "Name of Data file? [........]");
  EXPECT_EQ(d.text(2, 2, 17), "No files found...");
  EXPECT_EQ(d.text(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  EXPECT_EQ(d.attr(11, 45), 0x80 | 0x10 | 11);  // the blinking mark, light cyan on blue
  e2e::expectPaneShows(s, d);

  d = j.line("HOME");
  EXPECT_EQ(d.text(11, 44, 10), "[HOME.log]");
  EXPECT_EQ(d.text(12, 25, 28), "Select; <N>ew, or <E>xisting");
  EXPECT_EQ(d.text(23, 23, 34), "Choose: <N>ew, <E>xisting or <Esc>");

  d = j.text("n");
  EXPECT_EQ(d.text(9, 24, 33), "    Payment Computation Setup    ");
  EXPECT_EQ(d.text(11, 25, 10), "Borrower? ");
  d = j.line("Ann Lee");
  d = j.line("City Bank");
  d = j.line("100,000");  // refused: digit grouping; asked again on the next lines
  EXPECT_EQ(d.text(14, 1, 15), "Redo from start");
  EXPECT_EQ(d.text(15, 1, 16), "Loan Amount?    ");
  d = j.line("100000");
  d = j.line("10");
  d = j.line("360");
  EXPECT_EQ(d.text(11, 25, 17), "Borrower? Ann Lee");
  EXPECT_EQ(d.text(12, 25, 19), "Lender?   City Bank");
  EXPECT_EQ(d.text(14, 25, 31), "Interest?  " + blanks(13) + "10.000%");
  EXPECT_EQ(d.text(15, 25, 31), "Term (mos)?  " + blanks(15) + "360");
  EXPECT_EQ(d.text(19, 27, 30), "<C>hange, <A>ccept or <Esc>ape");
  EXPECT_EQ(d.text(23, 19, 45), "  Press 'C' to make changes or 'A' to accept ");
  e2e::expectPaneShows(s, d);

  // Accepted: the date question offers today.
  d = j.text("a");
  EXPECT_EQ(d.text(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
  EXPECT_EQ(d.text(16, 29, 25), "  <Enter> for Express    ");
  const std::string offered = d.text(23, 18, 46);
  EXPECT_EQ(offered.substr(0, 17), "  Default date = ");
  EXPECT_EQ(offered.substr(19, 1) + offered.substr(22, 1), "//");
  EXPECT_EQ(offered.substr(25), " / (apostrophe = yes)");
  EXPECT_FALSE(s.readFile("HOME.DAT") || s.readFile("HOME.BAL") || s.readFile("HOME.LOG"));

  // The date typed into the mask, so the files do not depend on the clock.
  d = j.text("y");
  EXPECT_EQ(d.text(13, 25, 31), "Enter date: (mm/dd/yy) ../../..");
  EXPECT_EQ(d.attr(13, 48), 0x80 | 0x10 | 11);
  e2e::expectPaneShows(s, d);
  d = j.text("031594");
  EXPECT_EQ(d.text(13, 48, 8), "03/15/94");

  // Enter after the date is Express past the questions: the posting screen, where Enter
  // takes the level payment.
  d = j.key("Enter");
  d = j.key("Enter");
  EXPECT_EQ(d.text(9, 23, 34), "  This payment date:      03/15/94");
  EXPECT_EQ(d.text(10, 25, 34), "Amortized payment:" + blanks(8) + "877.57  ");
  EXPECT_EQ(d.text(11, 25, 32), "Actual payment?   " + blanks(8) + "877.57");
  EXPECT_EQ(d.text(23, 27, 27), "  Default = minimum payment");
  d = j.key("Enter");
  EXPECT_EQ(d.text(11, 25, 32), "Actual payment:" + blanks(11) + "877.57");
  EXPECT_EQ(d.text(12, 25, 32), "Applied to interest:      833.33");
  EXPECT_EQ(d.text(13, 25, 32), "Applied to principal:      44.24");
  EXPECT_EQ(d.text(14, 25, 32), "Previous balance:     100,000.00");
  EXPECT_EQ(d.text(15, 25, 32), "New balance:           99,955.76");
  EXPECT_EQ(d.text(21, 28, 26), "Is this ok? (Y/N) or <Esc>");
  EXPECT_EQ(d.text(23, 21, 40), "Selecting (Y)es will write data to file!");
  e2e::expectPaneShows(s, d);
  EXPECT_FALSE(s.readFile("HOME.BAL"));

  d = j.text("y");
  EXPECT_EQ(d.text(12, 29, 24), "Print payment log? (Y/N)");
  const std::string terms = "Ann Lee\r\nCity Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
  const std::string first = logLine({" 1", " 31594", " 10", " 877.5715700887988",
                                     " 833.3333333333334", " 44.24000000000001",
                                     " 99955.75999999999"},
                                    " 31594");
  EXPECT_EQ(s.readFile("kt1036.cxx"), "HOME\r\n");
  EXPECT_EQ(s.readFile("HOME.DAT"), terms);
  EXPECT_EQ(s.readFile("HOME.BAL"), " 2 \r\n 99955.75999999999 \r\n03/15/94\r\n 0 \r\n");
  EXPECT_EQ(s.readFile("HOME.LOG"), first);

  // N: back to the file screen, which now offers the loan as the last file.
  d = j.text("n");
  EXPECT_EQ(d.text(11, 44, 10), "[........]");
  EXPECT_EQ(d.text(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  EXPECT_NE(d.text(2, 1, 80).find("HOME    .LOG"), std::string::npos);
  e2e::expectPaneShows(s, d);

  // The apostrophe opens it as an existing loan without asking.
  d = j.text("'");
  EXPECT_EQ(d.text(11, 44, 10), "[HOME.log]");
  EXPECT_EQ(d.text(1, 1, 31), "║ Mortgagee: Ann Lee ......... ");
  EXPECT_EQ(d.text(2, 1, 31), "║ Mortgagor: City Bank ....... ");
  EXPECT_EQ(d.text(3, 3, 28), "Principal:" + blanks(8) + "100,000.00");
  EXPECT_EQ(d.text(6, 3, 28), "Balance:" + blanks(11) + "99,955.76");
  EXPECT_EQ(d.text(7, 3, 28), "Last payment date:  03/15/94");
  EXPECT_EQ(d.text(13, 25, 27), "Change date? (Y/N) or <Esc>");
  e2e::expectPaneShows(s, d);

  d = j.text("y");
  d = j.text("041594");
  d = j.key("Enter");
  d = j.key("Enter");
  EXPECT_EQ(d.text(9, 23, 34), "  This payment date:      04/15/94");
  EXPECT_EQ(d.text(11, 42, 15), blanks(9) + "877.57");  // the stored default was 0
  d = j.line("900");
  EXPECT_EQ(d.text(11, 25, 32), "Actual payment:" + blanks(11) + "900.00");
  EXPECT_EQ(d.text(12, 25, 32), "Applied to interest:      832.96");
  EXPECT_EQ(d.text(13, 25, 32), "Applied to principal:      67.04");
  EXPECT_EQ(d.text(15, 25, 32), "New balance:           99,888.72");
  d = j.text("y");
  EXPECT_EQ(d.text(12, 29, 24), "Print payment log? (Y/N)");
  EXPECT_EQ(s.readFile("kt1036.cxx"), "HOME\r\n");
  EXPECT_EQ(s.readFile("HOME.DAT"), terms);
  EXPECT_EQ(s.readFile("HOME.BAL"), " 3 \r\n 99888.72 \r\n04/15/94\r\n 900 \r\n");
  EXPECT_EQ(s.readFile("HOME.LOG"),
            first + logLine({" 2", " 41594", " 10", " 900", " 832.9646666666666",
                             " 67.03999999999996", " 99888.72"},
                            " 41594"));

  // N: no log this time; the payment log starts again at its file screen.
  d = j.text("N");
  EXPECT_EQ(d.text(11, 25, 29), "Name of Data file? [........]");

  // Enter at the first position: the main menu picture, then ktmain itself.
  d = j.key("Enter", {.program = "ktmain"});
  ASSERT_EQ(d.program, "ktmain");
  EXPECT_EQ(d.text(13, 26, 28), "   Select choice: _         ");
  EXPECT_EQ(d.text(19, 26, 28), "  <P> - <P>ayment Log       ");
  EXPECT_EQ(s.readFile("kt1036.cxx"), "HOME\r\n");
  EXPECT_EQ(s.readFile("KT1034.CXX"), " 1 \r\n");
  e2e::expectPaneShows(s, d);

  j.send("x");
  e2e::expectModesRestored(s);
  EXPECT_EQ(s.readFile("KT1034.CXX"), " 2 \r\n");
  EXPECT_FALSE(s.readFile("KT1033.CXX"));
  // The loan files stay as the second posting left them.
  EXPECT_EQ(s.readFile("HOME.BAL"), " 3 \r\n 99888.72 \r\n04/15/94\r\n 900 \r\n");
}

}  // namespace
