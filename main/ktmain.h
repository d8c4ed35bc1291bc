#pragma once
#include "console/console.h"

namespace ktmain {

// The main program: start-up, menus and the features of the main menu.
void runKtmain(console::Console& console);

}  // namespace ktmain
