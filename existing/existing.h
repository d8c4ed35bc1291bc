#pragma once
// The existing-mortgage set-up program.
#include "console/console.h"

namespace existing {

void runExisting(console::Console& console);

}  // namespace existing
