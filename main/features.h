#pragma once
// The features of ktmain, each a screen loop that returns where to go next.
#include "console/console.h"
#include "main/ktmain_state.h"

Next runMagic(console::Console& con, MainState& st);
Next runWhatIf(console::Console& con, MainState& st);
Next runAmortization(console::Console& con, MainState& st);
Next runSubMenu(console::Console& con, MainState& st, bool dispatchP);

// Clears What-If's kept principal, rate and term (the end of a schedule drops the hand-over).
void clearWhatIfKeptValues(MainState& st);
