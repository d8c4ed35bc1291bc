// Mortgage 'Magic': one visit from the main menu, analyses of one loan after another until
// New starts a fresh loan or Quit goes back to the menu.
#include "main/magic.h"

#include "console/screen_writes.h"
#include "main/magic_analysis.h"
#include "main/magic_entry.h"
#include "main/magic_notes.h"

namespace magic {
namespace {

using console::Console;

// Notes the result, then puts the next suggestions where the summary box was.
void startAnother(Console& con, ktmain::MainState& st) {
  clearForAnother(con, st);
  noteResult(con, st);
  for (int row : {11, 12, 15}) console::at(con, row, 15, console::rep(50, 255));
  showSuggestions(con, st, true);
}

}  // namespace

ktmain::Next run(Console& con, ktmain::MainState& st) {
  for (;;) {  // one loan
    enterLoan(con, st);
    showSuggestions(con, st, false);
    Choice choice = Choice::Another;
    while (choice == Choice::Another) {
      if (!enterProposedPayment(con, st)) {
        // No payment pays this loan off earlier: the choice without an analysis, and
        // Another just asks for a payment again (there is no result to note).
        choice = askChoice(con);
        if (choice == Choice::Another) clearChoice(con);
        continue;
      }
      showAnalysis(con, st);
      choice = askChoice(con);
      if (choice == Choice::Another) startAnother(con, st);
    }
    if (choice == Choice::Quit) {
      con.clearScreen();
      st.magic.notedRow = 0;
      st.magic.sampleCount = 0;
      return ktmain::Next::MainMenu;
    }
    // New: everything of ktmain back to its start, the menu's flags and hand-over included.
    st = ktmain::MainState{};
    con.clearScreen();
    st.magic.notedRow = 0;
    st.firstPass = 1;
  }
}

}  // namespace magic
