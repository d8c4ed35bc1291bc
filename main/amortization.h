#pragma once
// The amortization schedule as a feature of ktmain: preparer, parameters, the run on the screen
// and the printer, and "Another Schedule?".
#include "console/console.h"
#include "main/ktmain_state.h"

namespace amortization {

ktmain::Next runAmortization(console::Console& con, ktmain::MainState& st);

}  // namespace amortization
