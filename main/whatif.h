#pragma once
// The What-If analyzer: one visit from the menu or the sub-menu, and its hand-over of the
// loan to the schedule.
#include "console/console.h"
#include "main/ktmain_state.h"

namespace whatif {

// Principal, rate and term (or a payment) in a loop until three empty entries or a hand-over.
ktmain::Next run(console::Console& con, ktmain::MainState& st);

// Clears the kept principal, rate and term (the end of a schedule drops the hand-over).
void clearKeptValues(ktmain::MainState& st);

}  // namespace whatif
