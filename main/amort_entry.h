#pragma once
// The client's name and the loan, the first payment month and year, the payment and the
// questions of a schedule, on the screen the preparer header left.
#include <string_view>

#include "console/console.h"
#include "main/ktmain_state.h"

namespace amortization {

void enterScheduleParameters(console::Console& con, ktmain::MainState& st);

// Month number of a typed first payment month: a leading number, or the month whose first
// three letters open the text (only the forms "Jan", "JAN" and "jan").
float monthOfText(std::string_view text);
// Two-digit year of a typed first payment year, from the number its last two characters begin
// with; "00", "100" and "2000" give 0.
float yearOfText(std::string_view text);

}  // namespace amortization
