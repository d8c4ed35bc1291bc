#pragma once
// The schedule on the screen: headers, detail rows, the page pause and the totals.
#include "console/console.h"
#include "main/amortization_state.h"

namespace amortization {

// Rows 1-7 (and the February note of row 25); the cursor is then at 8, 1.
void showScheduleHeaders(console::Console& con, AmortSchedule& s);
// The month just computed, at the cursor, in the colour of a charged leap February or not.
void showDetailRow(console::Console& con, const AmortSchedule& s, bool leapFebruary);
// After every twelfth row but the last: clears the rows, waiting for a key when not printing.
// False when the user abandons the schedule with Esc.
bool pageBreak(console::Console& con, const AmortSchedule& s);
// Rows 21-23 at the end of the run.
void showTotals(console::Console& con, const AmortSchedule& s);

}  // namespace amortization
