#pragma once
// Mortgage 'Magic' as a feature of ktmain.
#include "console/console.h"
#include "main/ktmain_state.h"

ktmain::Next runMagic(console::Console& con, ktmain::MainState& st);
