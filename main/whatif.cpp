// The What-If analyzer: principal, rate and term (or a payment) in a loop, the results
// recomputed after every change, and the hand-over of the loan to the schedule.
#include "main/whatif.h"

#include <algorithm>
#include <limits>

#include "console/number_text.h"
#include "console/screen_writes.h"
#include "main/whatif_results.h"

namespace whatif {
namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::formattedAt;

enum class Step { Principal, Rate, TermHints, TermEntry, Payment, Result, Leave };

struct Visit {
  Console& con;
  ktmain::MainState& st;
  WhatIfState& w;
  ktmain::LoanFactors& f;
  ktmain::Next exit = ktmain::Next::MainMenu;  // where to go once the visit leaves
};

std::string arrow() { return console::chr(26); }

// Entries are read as text so that letters can be keys; their number goes through a
// 32-bit item (a letter, an empty entry or any other text without a number gives 0).
std::string readEntry(Console& con, int row, int col, float& entry) {
  con.position(row, col);
  std::string text = con.enterString("");
  // Beyond the 32-bit range the entry takes the largest value of its sign.
  const double largest = std::numeric_limits<float>::max();
  entry = static_cast<float>(std::clamp(console::textToNumber(text), -largest, largest));
  return text;
}

// The hand-over to the schedule: the factors stay in LoanFactors as they are now.
Step handOver(Visit& v, const char* mark, ktmain::Next exit) {
  v.st.factorsSaved = 1;
  v.con.clearScreen();
  v.st.scheduleMark = mark;
  v.st.analyzerReturn = 1;
  v.exit = exit;
  return Step::Leave;
}

void switchMode(Visit& v, bool simple) {
  Console& con = v.con;
  v.w.simpleInterest = simple;
  blanksAt(con, 10, 21, 15);
  if (simple) {
    con.colour(30, 0);
    at(con, 22, 8, "                          SIMPLE INTEREST                        ");
    blanksAt(con, 20, 11, 65);
    con.colour(15, 0);
  } else {
    blanksAt(con, 22, 8, 64);
    blanksAt(con, 20, 11, 65);
    con.colour(14, 0);
  }
  showResults(con, v.st);
}

// A positive entry is taken, a negative one brings back the last accepted value; either
// way the results are redrawn. An empty entry changes nothing.
bool updateFactor(float entry, double& factor, float& kept) {
  if (entry == 0) return false;
  if (entry > 0) factor = entry;
  else if (kept > 0) factor = kept;
  kept = static_cast<float>(factor);
  return true;
}

Step principalStep(Visit& v) {
  Console& con = v.con;
  WhatIfState& w = v.w;
  con.colour(11, 0);
  at(con, 10, 6, arrow());
  con.colour(14, 0);
  w.passCount = w.passCount + 1;
  if (w.passCount >= 2) drawFrame(con);
  const std::string text = readEntry(con, 10, 21, w.principalEntry);
  if (text == "S" || text == "s") {
    switchMode(v, true);
  } else if (text == "C" || text == "c" || text == "N" || text == "n") {
    switchMode(v, false);
  }
  if (!w.simpleInterest) blanksAt(con, 22, 11, 65);
  else blanksAt(con, 20, 11, 65);
  if (w.rateEntry > 0 || w.keptRate > 0) {
    con.colour(14, 0);
    at(con, 21, 11, "  at Principal = prompt, select <S>imple/<C>ompound mode");
  }
  if (!w.simpleInterest && v.f.principal > 0 && v.f.ratePercent > 0 && v.f.termMonths > 0) {
    con.colour(14, 0);
    at(con, 22, 10, "       or Enter <A> to SAVE FACTORS for Amortization       ");
  }
  at(con, 10, 6, " ");
  con.colour(14, 0);
  at(con, 12, 9, "Interest % =");
  if ((text == "A" || text == "a") && !w.simpleInterest) {
    const Step leave = handOver(v, "A", ktmain::Next::Amortization);
    con.colour(14, 0);
    return leave;
  }
  if (updateFactor(w.principalEntry, v.f.principal, w.keptPrincipal)) showResults(con, v.st);
  return Step::Rate;
}

Step rateStep(Visit& v) {
  Console& con = v.con;
  WhatIfState& w = v.w;
  con.colour(3, 0);
  at(con, 12, 6, arrow());
  con.colour(14, 0);
  const std::string text = readEntry(con, 12, 22, w.rateEntry);
  if (v.f.ratePercent > 0 && v.f.principal > 0) {
    if (w.termHintShown == 1 && !w.simpleInterest) {
      con.colour(14, 0);
      at(con, 22, 4, "                       To input Payments - enter 'P'                   ");
    }
    if (w.simpleInterest) {
      con.colour(11, 0);
      at(con, 21, 4, "                      To input Payments - enter `P'                    ");
    }
  }
  con.colour(14, 0);
  at(con, 14, 9, "Term (mo's) =");
  if (text == "A" && !w.simpleInterest) return handOver(v, "A", ktmain::Next::SubMenu);
  at(con, 12, 6, " ");
  if (updateFactor(w.rateEntry, v.f.ratePercent, w.keptRate)) showResults(con, v.st);
  con.colour(11, 0);
  at(con, 14, 6, arrow());
  con.colour(14, 0);
  if (v.f.principal > 0 && v.f.ratePercent > 0 && w.termEntry == 0) return Step::TermHints;
  return Step::TermEntry;
}

Step termHints(Visit& v) {
  Console& con = v.con;
  WhatIfState& w = v.w;
  w.termHintCount = w.termHintCount + 1;
  if (!w.simpleInterest && (w.rateEntry > 0 || (w.termHintCount >= 2 && w.principalEntry > 0))) {
    con.colour(14, 0);
    at(con, 22, 4, "                        To caculate Term - enter 'P'                    ");
  }
  con.colour(14, 0);
  if (w.termHintCount == 1) {
    w.termHintShown = 1;
    if (!w.simpleInterest)
      at(con, 22, 16, "            To find Term - press <Enter>             ");
  }
  return Step::TermEntry;
}

Step termEntry(Visit& v) {
  Console& con = v.con;
  WhatIfState& w = v.w;
  const std::string text = readEntry(con, 14, 23, w.termEntry);
  at(con, 14, 6, " ");
  blanksAt(con, 14, 23, 3);
  blanksAt(con, 21, 9, 58);
  if (text == "P" || text == "p") return Step::Payment;
  at(con, 14, 6, " ");
  // First pass with principal and rate typed and the term left empty: find the term.
  if (w.termHintCount < 2 && w.principalEntry > 0 && w.rateEntry > 0 && w.termEntry == 0)
    return Step::Payment;
  if (w.termEntry < 0) return handOver(v, "Y", ktmain::Next::SubMenu);
  if (w.principalEntry == 0 && w.rateEntry == 0 && w.termEntry == 0) {
    con.clearScreen();
    v.f = ktmain::LoanFactors{};
    clearKeptValues(v.st);
    con.colour(11, 0);
    v.exit = ktmain::Next::MainMenu;
    return Step::Leave;
  }
  w.termHintCount = w.termHintCount + 1;
  con.colour(11, 0);
  at(con, 21, 9, "         Depress <ENTER> three times to return to menu            ");
  if (!w.simpleInterest) {
    con.colour(14, 0);
    at(con, 22, 10, "         Enter <A> to SAVE FACTORS for Amortization        ");
  }
  if (w.termEntry > 0) v.f.termMonths = w.termEntry;
  else if (w.keptTerm > 0) v.f.termMonths = w.keptTerm;
  return Step::Result;
}

// The term is the number of payments before the one that brings the balance to 0 or below;
// false when the payment cannot pay the loan off within 480 months. A failed search leaves
// the term as it was: the count it gave up at is no term, and the way back from the payment
// entry must not show it or hand it over.
bool searchTerm(Visit& v) {
  ktmain::LoanFactors& f = v.f;
  const double termBefore = f.termMonths;
  f.termMonths = 0;
  double balance = f.principal;
  do {
    f.termMonths = f.termMonths + 1;
    if (f.termMonths > 480) {
      f.termMonths = termBefore;
      return false;
    }
    const double interest = balance * f.ratePercent / 1200;
    balance = balance - (v.w.monthlyPayment - interest);
  } while (balance / 1.75 > 0);
  // A payment that clears the loan at once still takes one month: a term of 0 would stop
  // the results short and leave the last loan's figures beside it.
  f.termMonths = std::max(f.termMonths - 1, 1.0);
  return true;
}

Step paymentStep(Visit& v) {
  Console& con = v.con;
  WhatIfState& w = v.w;
  for (;;) {
    con.colour(11, 0);
    at(con, 10, 39, arrow());
    con.colour(14, 0);
    at(con, 10, 41, "Monthly Payments =");
    if (!w.simpleInterest) {
      con.colour(14, 0);
      at(con, 22, 9, "                       Enter amount of payment                     ");
    }
    con.position(10, 60);
    w.paymentEntry = con.enterFloat("");
    w.paymentEntry = w.paymentEntry + (-0.01f);
    if (!w.simpleInterest) blanksAt(con, 22, 9, 65);
    // A typed cent is the way back to the term entry. The typed cent goes as well, as a
    // payment too low does: left there it would read as a payment of .01.
    if (w.paymentEntry == 0) {
      blanksAt(con, 10, 39, 22);
      blanksAt(con, 10, 60, 13);
      return Step::TermEntry;
    }
    if (w.paymentEntry > 0) w.monthlyPayment = w.paymentEntry;
    con.colour(30, 0);
    at(con, 14, 22, "  computing...");
    con.colour(14, 0);
    if (searchTerm(v)) break;
    at(con, 14, 22, "    ....to low");
    at(con, 10, 60, "             ");
  }
  formattedAt(con, 14, 22, "    ### months", {v.f.termMonths});
  con.colour(11, 0);
  at(con, 21, 11, "       Depress <ENTER> three times to return to menu          ");
  con.colour(14, 0);
  if (!w.simpleInterest)
    at(con, 22, 10, "          Enter <A> to SAVE FACTORS for Amortization        ");
  return Step::Result;
}

Step resultStep(Visit& v) {
  Console& con = v.con;
  WhatIfState& w = v.w;
  w.keptTerm = static_cast<float>(v.f.termMonths);
  at(con, 10, 39, " ");
  con.colour(11, 0);
  at(con, 8, 42, "THEN");
  con.colour(14, 0);
  at(con, 10, 41, "Monthly Payments =");
  at(con, 20, 12,
     w.simpleInterest ? "To return to Compounded Interest Mode - press `C' <Enter>"
                      : "      (Interest & Total of Payments: +/- 0.000001%)        ");
  at(con, 12, 41, "Total Interest =");
  at(con, 14, 41, "Total Principal =");
  at(con, 16, 41, "Total of Payments  ");
  showResults(con, v.st);
  w.resultCount = w.resultCount + 1;
  if (w.resultCount < 2) drawGrid(con);
  return Step::Principal;
}

void enter(Visit& v) {
  Console& con = v.con;
  WhatIfState& w = v.w;
  con.colour(14, 0, 12);
  con.clearScreen();
  at(con, 5, 12, "W H A T   I F ?");
  con.colour(11, 0);
  at(con, 5, 34, "(Continuous Loop Loan Analyzer)");
  at(con, 6, 9, Console::repeatChar(64, 196));
  at(con, 8, 12, "IF");
  w.resultCount = 0;
  w.passCount = 0;
  w.termHintCount = 0;
  clearKeptValues(v.st);
  v.f = ktmain::LoanFactors{};
  con.colour(14, 0);
  at(con, 10, 9, "Principal =");
}

}  // namespace

void clearKeptValues(ktmain::MainState& st) {
  st.whatIf.keptPrincipal = 0;
  st.whatIf.keptRate = 0;
  st.whatIf.keptTerm = 0;
}

ktmain::Next run(Console& con, ktmain::MainState& st) {
  Visit v{con, st, st.whatIf, st.factors};
  enter(v);
  Step step = Step::Principal;
  while (step != Step::Leave) {
    switch (step) {
      case Step::Principal: step = principalStep(v); break;
      case Step::Rate: step = rateStep(v); break;
      case Step::TermHints: step = termHints(v); break;
      case Step::TermEntry: step = termEntry(v); break;
      case Step::Payment: step = paymentStep(v); break;
      case Step::Result: step = resultStep(v); break;
      case Step::Leave: break;
    }
  }
  return v.exit;
}

}  // namespace whatif
