#pragma once
#include "console/console.h"

// The existing-mortgage set-up program.
void runExisting(console::Console& console);
