#pragma once
// The What-If analyzer's pieces that other parts of ktmain call.
#include "main/ktmain_state.h"

// The end of a schedule forgets the analyzer's last accepted factors.
void clearWhatIfKeptValues(MainState& st);
