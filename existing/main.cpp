#include "existing/existing.h"
#include "platform/program.h"

int main() { return platform::runOnTerminal("existing", &existing::runExisting); }
