/*
 * Draws what surrounds an analysis: the summary box, the savings note and the table of noted
 * results. The note and the table share rows 18-21, so the note must be off the screen before
 * noteResult first runs. noteResult takes its figures from st.magic, so it has to run before the
 * next payment entry resets them.
 */
#include "main/magic_notes.h"

#include "console/screen_writes.h"
#include "figures/magic_figures.h"

namespace magic {

using console::Console;
using console::at;
using console::chr;
using console::formattedAt;
using console::rep;
using figures::magic::singleCopy;

void drawSummaryBox(Console& con) {
  con.colour(14, 0);
  at(con, 11, 16, "SUMMARY");  // the word stands for the top-left corner
  at(con, 11, 24, rep(40, 205) + chr(187));
  for (int row = 12; row <= 14; ++row) at(con, row, 64, chr(186));
  at(con, 15, 16, chr(200) + rep(47, 205) + chr(188));
  for (int row = 12; row <= 14; ++row) at(con, row, 16, chr(186));
  con.colour(11, 0);
}

void showSavingsNote(Console& con, ktmain::MainState& st) {
  // Without this test a second analysis would write the note over the results already noted on the
  // same rows.
  if (st.noteShown == 1) return;
  at(con, 18, 3, "NOTE:  Before placing your savings in a bank, investigate the");
  con.colour(15, 0);
  at(con, 18, 64, " EXCESS OF PAY-");
  at(con, 19, 3, "MENTS ANNUAL percentage YIELD.");
  con.colour(11, 0);
  at(con, 19, 33, "  Savings invested here may pay a much greater");
  at(con, 20, 3, "interest equivalent!  After your mortgage is paid off, assault other commit-");
  at(con, 21, 3, "ments similarly, highest interest first... Refrain from NEW credit spending!");
  st.noteShown = 1;
}

void noteResult(Console& con, ktmain::MainState& st) {
  MagicLoan& m = st.magic;
  con.colour(3, 0);
  at(con, 17, 34, "Payment");
  at(con, 17, 46, "Term");
  at(con, 17, 71, "EOPAY");
  at(con, 17, 60, "Savings");
  at(con, 18, 6, "Noted Results:");
  at(con, 17, 24, "Sample");

  con.colour(3, 0);
  at(con, 16, 4, chr(218) + rep(73, 196) + chr(191));
  for (int row = 17; row <= 21; ++row) at(con, row, 4, chr(179));
  for (int row = 17; row <= 21; ++row) at(con, row, 78, chr(179));
  at(con, 22, 4, chr(192) + rep(73, 196) + chr(217));

  m.sampleCount += 1;
  m.notedPayment = singleCopy(m.proposedPayment);
  m.notedTerm = singleCopy(m.payoffMonths);
  m.notedSavings = singleCopy(m.regularInterest - m.payoffInterest);
  m.notedRow += 1;
  // Table row 5 wraps to 1, so a fifth result overwrites the first on screen row 18 while its
  // sample number still reads 5.
  if (m.notedRow == 5) m.notedRow = 1;

  con.colour(3, 0);
  formattedAt(con, 17 + static_cast<int>(m.notedRow), 23,
              "   ##     #,###.##      ###       ###,###.##  ####.##%",
              {m.sampleCount, m.notedPayment, m.notedTerm, m.notedSavings, m.excessYield});
}

}  // namespace magic
