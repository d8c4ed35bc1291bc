// The loan-analyzer sub-menu: the small box through which What-If hands its loan to the
// schedule, and the key dispatch that "Another Schedule?" goes back through.
#include "main/submenu.h"

#include <string>

#include "console/screen_writes.h"
#include "main/menu.h"

namespace whatif {
namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::chr;
using console::rep;

char keyOf(const std::string& key) { return key.size() == 1 ? key[0] : '\0'; }

void drawBox(Console& con, ktmain::MainState& st) {
  con.colour(14, 0);
  st.analyzerReturn = 0;
  at(con, 11, 27, "   SELECT CHOICE:  ");
  con.colour(11, 0);
  at(con, 11, 45, rep(11, 196));
  con.colour(11, 0);
  at(con, 11, 56, chr(191));
  at(con, 11, 26, chr(218));
  for (int row = 12; row <= 14; ++row) {
    at(con, row, 26, chr(179));
    at(con, row, 56, chr(179));
  }
  if (st.scheduleMark != "A") {
    st.subMenuVisits = st.subMenuVisits + 1;
    if (st.subMenuVisits != 1) {
      con.colour(14, 0);
      blanksAt(con, 6, 27, 29);
      blanksAt(con, 7, 27, 29);
      at(con, 8, 27, "          MAIN MENU          ");
      blanksAt(con, 16, 27, 29);
      blanksAt(con, 14, 27, 29);
    }
    con.colour(14, 0);
    at(con, 13, 27, "      <W> - What-If?         ");
    at(con, 15, 27, "      <A> - Amortization     ");
    at(con, 17, 27, "      <X> - eXit to DOS      ");
  }
  con.colour(11, 0);
  for (int row = 13; row <= 17; ++row) {
    at(con, row, 26, chr(179));
    at(con, row, 56, chr(179));
  }
  con.colour(11, 0);
  at(con, 11, 27, rep(2, 196));
  at(con, 19, 27, rep(29, 196));
  at(con, 19, 26, chr(192));
  at(con, 19, 56, chr(217));
}

// The key that starts the schedule becomes its entry mode ("P" skips some questions).
ktmain::Next startSchedule(ktmain::MainState& st, char key) {
  st.entryMode = std::string(1, key);
  return ktmain::Next::Amortization;
}

// Nothing on the screen names these keys; H and h have no meaning here and are ignored.
ktmain::Next scheduleChoice(Console& con, ktmain::MainState& st) {
  con.colour(14, 0, 0);
  blanksAt(con, 6, 26, 31);
  blanksAt(con, 7, 26, 31);
  blanksAt(con, 16, 28, 25);
  const ktmain::LoanFactors& f = st.factors;
  if (st.factorsSaved == 1 && (f.principal == 0 || f.ratePercent == 0 || f.termMonths == 0))
    st.factorsSaved = 0;  // an incomplete loan: the schedule asks for its figures itself
  for (;;) {
    const char k = keyOf(con.waitKey());
    if (k == 'C' || k == 'c' || k == 'P' || k == 'p') return startSchedule(st, k);
    if (k == 'R' || k == 'r') {
      st.scheduleMark = "";
      return ktmain::Next::MainMenu;
    }
  }
}

}  // namespace

ktmain::Next runSubMenu(Console& con, ktmain::MainState& st, bool dispatchP) {
  if (dispatchP) return startSchedule(st, 'P');
  drawBox(con, st);
  if (st.scheduleMark == "A") return scheduleChoice(con, st);
  for (;;) {
    const char k = keyOf(con.waitKey());
    if (k == 'W' || k == 'w') {
      st.whatIf.simpleInterest = false;
      return ktmain::Next::WhatIf;
    }
    if (k == 'A' || k == 'a') return scheduleChoice(con, st);
    if (k == 'X' || k == 'x') ktmain::exitProgram(con);
  }
}

}  // namespace whatif
