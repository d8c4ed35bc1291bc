#include "main/ktmain.h"

#include "main/amortization.h"
#include "main/magic.h"
#include "main/menu.h"
#include "main/submenu.h"
#include "main/whatif.h"

namespace ktmain {

// One dispatcher: every screen returns where to go next, so the stack stays flat however
// long the program runs.
void runKtmain(console::Console& con) {
  MainState st;
  Next next = startUp(con, st);
  for (;;) {
    try {
      switch (next) {
        case Next::MainMenu: next = showMainMenu(con, st); break;
        case Next::Magic: next = magic::run(con, st); break;
        case Next::WhatIf: next = whatif::run(con, st); break;
        case Next::Amortization: next = amortization::runAmortization(con, st); break;
        case Next::SubMenu: next = whatif::runSubMenu(con, st, false); break;
        case Next::ScheduleP: next = whatif::runSubMenu(con, st, true); break;
        case Next::PaymentLog: next = paymentLogHandOff(con); break;
        case Next::Exit: exitProgram(con);
      }
    } catch (const console::Failure& f) {
      // ktmain has no recovery: any failure not placed by its step is fatal here.
      con.fatalStop(f, "");
    }
  }
}

}  // namespace ktmain
