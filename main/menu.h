#pragma once
// The shell of ktmain: start-up, title screen, main menu, information screen, hand-off, exit.
#include "console/console.h"
#include "main/ktmain_state.h"

namespace ktmain {

Next startUp(console::Console& con, MainState& st);
Next showTitleScreen(console::Console& con, MainState& st);
Next showMainMenu(console::Console& con, MainState& st);
Next paymentLogHandOff(console::Console& con);
[[noreturn]] void exitProgram(console::Console& con);

}  // namespace ktmain
