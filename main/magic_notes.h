#pragma once
// The pieces around an analysis: the summary box, the savings note and the Noted Results.
#include "console/console.h"
#include "main/ktmain_state.h"

namespace magic {

// The box on rows 11-15 that the pay-off, reduction and yield lines are written into.
void drawSummaryBox(console::Console& con);

// The advice under the first analysis of a visit, once (noteShown).
void showSavingsNote(console::Console& con, ktmain::MainState& st);

// Writes the result just shown into the next row of the table (rows 18-21 in turn).
void noteResult(console::Console& con, ktmain::MainState& st);

}  // namespace magic
