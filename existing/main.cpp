#include "existing/existing.h"
#include "console/program.h"

int main() { return console::runOnTerminal("existing", &existing::runExisting); }
