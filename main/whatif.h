#pragma once
// The What-If analyzer as a feature of ktmain.
#include "console/console.h"
#include "main/ktmain_state.h"

ktmain::Next runWhatIf(console::Console& con, ktmain::MainState& st);

// Clears What-If's kept principal, rate and term (the end of a schedule drops the hand-over).
void clearWhatIfKeptValues(ktmain::MainState& st);
