// Features whose screens are not built yet go straight back to the redrawn main menu.
#include "main/features.h"

Next runWhatIf(console::Console&, MainState&) { return Next::MainMenu; }
Next runAmortization(console::Console&, MainState&) { return Next::MainMenu; }
Next runSubMenu(console::Console&, MainState& st, bool dispatchP) {
  if (!dispatchP) return Next::MainMenu;
  st.entryMode = "P";  // "Another Schedule?" answered Y: straight back to the schedule
  return Next::Amortization;
}
