#pragma once
#include "console/console.h"

// The payment-log program.
void runKt777o(console::Console& console);
