#pragma once
// What-If screen pieces: the results routine with its ratio lines, the grid and the frame.
#include "console/console.h"
#include "main/ktmain_state.h"

namespace whatif {

// Shows the three factors and, when all are set, the payment, the totals and the ratios.
void showResults(console::Console& con, ktmain::MainState& st);
// The lines between the figures, drawn after the first result of a visit.
void drawGrid(console::Console& con);
// The double frame drawn from the second pass on.
void drawFrame(console::Console& con);

}  // namespace whatif
