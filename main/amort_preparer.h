#pragma once
// The preparer screen that starts every schedule: the firm's name and address, kept in the
// company-name and company-address control files.
#include <string>
#include <string_view>

#include "console/console.h"
#include "main/amortization_state.h"

namespace amortization {

// False when the user leaves with Esc (nothing written); true to go on to the client's data.
bool showPreparer(console::Console& con, AmortSchedule& s);

// The text item as it is written to a control file: a text that the item reader would cut or
// trim (a comma, blanks at either end) goes between double quotes, its own quotes turned into
// apostrophes.
std::string controlTextItem(std::string_view text);

}  // namespace amortization
