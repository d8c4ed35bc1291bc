#include "main/ktmain.h"
#include "platform/program.h"

int main() { return platform::runOnTerminal("ktmain", &ktmain::runKtmain); }
