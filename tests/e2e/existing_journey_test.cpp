// The real existing, ktmain and kt777o in one terminal: a loan already under way set up by
// existing and its files checked byte by byte; then ktmain -> P, the loan opened, its next
// payment posted, the log printed to the printer file and shown on the screen before the next
// posting, back to ktmain and the exit with the terminal restored after each program.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_checks.h"

namespace {

using e2e::ScreenDump;
using e2e::TmuxSession;
using e2e::Journey;
using e2e::logLine;
using e2e::blanks;

// existing on its own in the data directory, then the payment log through ktmain, as a user
// would start them one after the other.
std::string startCommand() {
  const e2e::StartOptions bare{.modeCheck = false};
  return TmuxSession::withModeCheck(e2e::startCommand("existing", bare) +
                                    "; echo $? > existing.status; stty -g > stty.between; " +
                                    e2e::startCommand("ktmain", bare));
}

// The report's separator line: three blanks and 74 double bars.
std::string separator() {
  std::string out = blanks(3);
  for (int i = 0; i < 74; ++i) out += "═";
  return out;
}

TEST(ExistingJourney, LoanUnderWaySetUpThenPostedPrintedAndShown) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand(), e2e::SessionOptions{80, 25, {{"KT_PRINTER", "printed.prn"}}});
  ASSERT_TRUE(s.started());
  Journey j(s);
  ScreenDump d = j.restart("existing");
  ASSERT_EQ(d.program, "existing");
  EXPECT_EQ(d.text(3, 20, 34), "Existing Mortgage Setup Utility...");
  EXPECT_EQ(d.text(15, 10, 50), "press any key to continue...  or <ESC>ape to quit!");
  EXPECT_EQ(d.attr(3, 20), 0x10 | 11);
  EXPECT_EQ(d.attr(24, 80), 0x10 | 11);
  e2e::expectPaneShows(s, d);

  d = j.text("x");
  EXPECT_EQ(d.text(12, 10, 60), blanks(60));
  d = j.line("JOHN SMITH");
  d = j.line("FIRST BANK");
  d = j.line("100000");
  d = j.line("9.5");
  d = j.line("360");
  d = j.line("24");
  EXPECT_EQ(d.text(13, 10, 27), "Last payment date? __-__-__");
  EXPECT_EQ(d.text(23, 30, 20), "mm-dd-yy or mm/dd/yy");
  e2e::expectPaneShows(s, d);
  d = j.line("06-01-94");
  d = j.line("95432.17");
  EXPECT_EQ(d.text(23, 20, 44), "data file name (8 characters or less prefix)");
  d = j.line("../SMITH");  // would leave the data directory: asked again
  EXPECT_EQ(d.text(15, 10, 20), "File name? " + blanks(9));
  EXPECT_FALSE(s.readFile("SMITH.DAT"));
  d = j.line("SMITH");
  EXPECT_EQ(d.text(7, 10, 26), "Borrowers name? JOHN SMITH");
  EXPECT_EQ(d.text(13, 10, 27), "Last payment date? 06-01-94");
  EXPECT_EQ(d.text(14, 10, 27), "Balance remaining? 95432.17");
  EXPECT_EQ(d.text(15, 10, 16), "File name? SMITH");
  EXPECT_EQ(d.text(18, 30, 20), "<A>nother, or <Q>uit");
  EXPECT_EQ(d.text(23, 1, 80), blanks(80));
  e2e::expectPaneShows(s, d);
  const std::string terms = "JOHN SMITH\r\nFIRST BANK\r\n 100000 \r\n 9.5 \r\n 360 \r\n";
  EXPECT_EQ(s.readFile("SMITH.DAT"), terms);
  EXPECT_EQ(s.readFile("SMITH.BAL"), " 25 \r\n 95432.17 \r\n06 01 94\r\n");
  EXPECT_EQ(s.readFile("SMITH.LOG"), "");

  // Q ends existing; the terminal is the user's again before ktmain takes it.
  j.send("q");
  EXPECT_EQ(s.waitForFile("existing.status"), "0\n");
  const auto between = s.waitForFile("stty.between");
  ASSERT_TRUE(between && s.modesBefore());
  EXPECT_EQ(*between, *s.modesBefore());

  d = j.restart("ktmain");
  EXPECT_EQ(d.text(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
  d = j.text("p", {.program = "kt777o"});
  ASSERT_EQ(d.program, "kt777o");
  EXPECT_NE(d.text(2, 1, 80).find("SMITH   .LOG"), std::string::npos);
  d = j.line("SMITH");
  EXPECT_EQ(d.text(11, 44, 11), "[SMITH.log]");
  d = j.text("e");
  EXPECT_EQ(d.text(1, 1, 31), "║ Mortgagee: JOHN SMITH ...... ");
  EXPECT_EQ(d.text(2, 1, 31), "║ Mortgagor: FIRST BANK ...... ");
  EXPECT_EQ(d.text(4, 3, 28), "Interest:" + blanks(13) + "9.500%");
  EXPECT_EQ(d.text(6, 3, 28), "Balance:" + blanks(11) + "95,432.17");
  EXPECT_EQ(d.text(7, 3, 28), "Last payment date:  06 01 94");
  EXPECT_EQ(d.text(13, 25, 27), "Change date? (Y/N) or <Esc>");
  e2e::expectPaneShows(s, d);

  // The date typed, so the files do not depend on the clock; Enter at the delete question is
  // Express to the posting screen, where Enter takes the minimum payment.
  d = j.text("y");
  d = j.text("071594");
  d = j.key("Enter");
  EXPECT_EQ(d.text(14, 25, 30), "Delete file (SMITH.log)? (Y/N)");
  EXPECT_EQ(d.text(16, 29, 25), "  <Enter> for Express    ");
  d = j.key("Enter");
  EXPECT_EQ(d.text(9, 23, 34), "  This payment date:      07/15/94");
  EXPECT_EQ(d.text(10, 25, 34), "Amortized payment:" + blanks(8) + "840.85  ");
  EXPECT_EQ(d.text(23, 27, 27), "  Default = minimum payment");
  d = j.key("Enter");
  EXPECT_EQ(d.text(12, 25, 32), "Applied to interest:      755.50");
  EXPECT_EQ(d.text(13, 25, 32), "Applied to principal:      85.35");
  EXPECT_EQ(d.text(14, 25, 32), "Previous balance:      95,432.17");
  EXPECT_EQ(d.text(15, 25, 32), "New balance:           95,346.82");
  d = j.text("y");
  EXPECT_EQ(d.text(12, 29, 24), "Print payment log? (Y/N)");
  EXPECT_EQ(s.readFile("kt1036.cxx"), "SMITH\r\n");
  EXPECT_EQ(s.readFile("SMITH.DAT"), terms);
  EXPECT_EQ(s.readFile("SMITH.BAL"), " 26 \r\n 95346.81999999999 \r\n07/15/94\r\n 0 \r\n");
  const std::string posted =
      logLine({" 25", " 71594", " 9.5", " 840.8542071787481", " 755.5046791666666",
               " 85.35000000000002", " 95346.81999999999"},
              " 71594");
  EXPECT_EQ(s.readFile("SMITH.LOG"), posted);

  // The log to the printer: the loan heading and the one payment, nothing else.
  d = j.text("y");
  EXPECT_EQ(d.text(14, 29, 22), "<S>creen or <P>rinter?");
  d = j.text("p");
  EXPECT_EQ(d.text(11, 25, 29), "Name of Data file? [........]");
  EXPECT_EQ(d.text(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  EXPECT_EQ(s.readFile("printed.prn"),
            "   JOHN SMITH, Mortgagee\r\n"
            "   FIRST BANK, Mortgagor\r\n"
            "   Principal:   100,000.00   Term:  360 months   Interest:  9.500%\r\n"
            "\r\n"
            "   Pmt                      Amount of    Applied      Applied\r\n"
            "   Num  Date      Int(%)    Payment      to Int.      to Prin.       Balance\r\n"
            "\r\n"
            "   25  07/15/94   9.500%     840.85      755.50        85.35       95,346.82\r\n");
  EXPECT_FALSE(s.readFile("LPT1.PRN"));

  // The last file again, and the log on the screen from the questions before a posting.
  d = j.text("'");
  EXPECT_EQ(d.text(6, 3, 28), "Balance:" + blanks(11) + "95,346.82");
  d = j.text("n");  // today
  d = j.text("n");  // not deleted
  EXPECT_EQ(d.text(15, 25, 27), "Change interest rate? (Y/N)");
  d = j.text("n");  // the same rate
  EXPECT_EQ(d.text(16, 25, 24), "Print payment log? (Y/N)");
  d = j.text("y");
  d = j.text("s");
  EXPECT_EQ(d.text(1, 1, 80),
            "   Pmt                       Amount of   Applied      Applied           New     ");
  EXPECT_EQ(d.text(2, 1, 80),
            "   Num   Date      Int(%)    Payments    to Int.      to Prin.        Balance   ");
  EXPECT_EQ(d.text(3, 1, 77), separator());
  EXPECT_EQ(d.text(4, 1, 77),
            "    25  07/15/94   9.500%     840.85      755.50        85.35       95,346.82");
  EXPECT_EQ(d.text(5, 1, 77), separator());
  EXPECT_EQ(d.text(6, 1, 77),
            "   +++  1st year /1994        840.85      755.50        85.35       95,346.82");
  EXPECT_EQ(d.text(7, 1, 77), separator());
  EXPECT_EQ(d.text(8, 1, 80), blanks(80));
  EXPECT_EQ(d.text(25, 22, 39), "  (SMITH.log) / any key to continue..  ");
  EXPECT_EQ(d.attr(1, 4), 14);
  EXPECT_EQ(d.attr(4, 5), 11);
  EXPECT_EQ(d.attr(6, 5), 10);
  e2e::expectPaneShows(s, d);
  EXPECT_EQ(s.readFile("SMITH.BAL"), " 26 \r\n 95346.81999999999 \r\n07/15/94\r\n 0 \r\n");

  // A key ends the report; Enter at the name entry goes back to ktmain, and X ends it.
  d = j.text(" ");
  EXPECT_EQ(d.text(11, 25, 29), "Name of Data file? [........]");
  d = j.key("Enter", {.program = "ktmain"});
  ASSERT_EQ(d.program, "ktmain");
  EXPECT_EQ(d.text(13, 26, 28), "   Select choice: _         ");
  e2e::expectPaneShows(s, d);
  j.send("x");
  e2e::expectModesRestored(s);
  EXPECT_EQ(s.readFile("SMITH.LOG"), posted);
}

}  // namespace
