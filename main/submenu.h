#pragma once
// The loan-analyzer sub-menu through which What-If hands its loan to the schedule.
#include "console/console.h"
#include "main/ktmain_state.h"

namespace ktmain {

// With `dispatchP` only the key dispatch of "P" (another schedule), without the box.
Next runSubMenu(console::Console& con, MainState& st, bool dispatchP);

}  // namespace ktmain
