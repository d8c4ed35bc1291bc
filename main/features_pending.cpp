// Features whose screens are not built yet go straight back to the redrawn main menu.
#include "main/features.h"

Next runMagic(console::Console&, MainState&) { return Next::MainMenu; }
Next runWhatIf(console::Console&, MainState&) { return Next::MainMenu; }
Next runSubMenu(console::Console&, MainState& st, bool dispatchP) {
  if (!dispatchP) return Next::MainMenu;
  st.entryMode = "P";  // "Another Schedule?" answered Y: straight back to the schedule
  return Next::Amortization;
}

// Stand-in until What-If lands with its kept principal, rate and term: its own definition,
// which sets the three to 0, replaces this one.
void clearWhatIfKeptValues(MainState&) {}
