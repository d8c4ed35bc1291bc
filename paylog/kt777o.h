#pragma once
#include "console/console.h"

namespace paylog {

// The payment-log program.
void runKt777o(console::Console& console);

}  // namespace paylog
