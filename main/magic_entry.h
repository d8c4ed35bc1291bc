#pragma once
// The loan entry of Mortgage 'Magic': principal, rate and term, then the level payment.
#include "console/console.h"
#include "main/ktmain_state.h"

namespace magic {

// Asks for the loan into st.factors, computes st.magic.regularPayment and shows it.
void enterLoan(console::Console& con, ktmain::MainState& st);

}  // namespace magic
