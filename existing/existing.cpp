#include "existing/existing.h"

void runExisting(console::Console&) {}
