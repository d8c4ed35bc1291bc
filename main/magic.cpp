// Mortgage 'Magic': one visit from the main menu, analyses of one loan after another until
// New starts a fresh loan or Quit goes back to the menu.
#include "main/features.h"
#include "main/magic_analysis.h"
#include "main/magic_entry.h"
#include "main/magic_notes.h"
#include "main/magic_screen.h"

namespace {

using console::Console;

enum class Choice { Another, New, Quit };

Choice askChoice(Console& con) {
  con.colour(11, 0);
  magic::at(con, 23, 23, "Select: < >nother, < >ew, or < >uit ");
  con.colour(15, 0);
  magic::at(con, 23, 32, "A");
  magic::at(con, 23, 43, "N");
  magic::at(con, 23, 53, "Q");
  con.colour(14, 0, 12);
  for (;;) {
    const std::string key = con.waitKey();
    if (key == "a" || key == "A" || key == "\r") return Choice::Another;
    if (key == "n" || key == "N" || key == "+") return Choice::New;
    if (key == "q" || key == "Q" || key == "\x1b" || key == "-") return Choice::Quit;
  }
}

// Notes the result, then puts the next suggestions where the summary box was.
void startAnother(Console& con, MainState& st) {
  magic::clearForAnother(con, st);
  magic::noteResult(con, st);
  for (int row : {11, 12, 15}) magic::at(con, row, 15, magic::rep(50, 255));
  magic::showSuggestions(con, st, true);
}

}  // namespace

Next runMagic(Console& con, MainState& st) {
  for (;;) {  // one loan
    magic::enterLoan(con, st);
    magic::showSuggestions(con, st, false);
    Choice choice = Choice::Another;
    while (choice == Choice::Another) {
      magic::enterProposedPayment(con, st);
      magic::showAnalysis(con, st);
      choice = askChoice(con);
      if (choice == Choice::Another) startAnother(con, st);
    }
    if (choice == Choice::Quit) {
      con.clearScreen();
      st.magic.notedRow = 0;
      st.magic.sampleCount = 0;
      return Next::MainMenu;
    }
    // New: everything of ktmain back to its start, the menu's flags and hand-over included.
    st = MainState{};
    con.clearScreen();
    st.magic.notedRow = 0;
    st.firstPass = 1;
  }
}
