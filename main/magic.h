#pragma once
// Mortgage 'Magic' from the main menu: one visit, loan after loan, until Quit.
#include "console/console.h"
#include "main/ktmain_state.h"

namespace magic {

// Analyses of one loan after another; New starts the whole program's state over, Quit goes
// back to the main menu.
ktmain::Next run(console::Console& con, ktmain::MainState& st);

}  // namespace magic
