#pragma once
// The amortization schedule of ktmain: a screen loop that returns where to go next.
#include "console/console.h"
#include "main/ktmain_state.h"

Next runAmortization(console::Console& con, MainState& st);
