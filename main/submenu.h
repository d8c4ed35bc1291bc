#pragma once
// The loan-analyzer sub-menu through which What-If hands its loan to the schedule.
#include "console/console.h"
#include "main/ktmain_state.h"

namespace whatif {

// Draws the box and waits for its keys; with dispatchP it only starts another schedule in
// entry mode "P" ("Another Schedule?" comes back this way).
ktmain::Next runSubMenu(console::Console& con, ktmain::MainState& st, bool dispatchP);

}  // namespace whatif
