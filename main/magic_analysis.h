#pragma once
// The accelerated-payment analysis: suggestions, the proposed payment, the comparison grid
// and the summary lines.
#include "console/console.h"
#include "main/ktmain_state.h"

namespace magic {

// The three suggested payments on rows 13-14. The first showing after the loan entry uses the
// first set; later ones (afterAnother) the set that sampleCount calls for.
void showSuggestions(console::Console& con, ktmain::MainState& st, bool afterAnother);

// Asks until a payment that pays the loan off earlier is typed and leaves its pay-off term
// (true). For a loan that no payment pays off earlier it returns false after the first
// refusal instead, so that the user can choose another way.
bool enterProposedPayment(console::Console& con, ktmain::MainState& st);

// Recomputes the payment for the pay-off term and shows the comparison and the summary.
void showAnalysis(console::Console& con, ktmain::MainState& st);

// The choice line: Another, New or Quit.
enum class Choice { Another, New, Quit };
Choice askChoice(console::Console& con);
// Removes the choice line.
void clearChoice(console::Console& con);

// Clears what the next analysis rewrites, keeping the loan's figures.
void clearForAnother(console::Console& con, ktmain::MainState& st);

}  // namespace magic
