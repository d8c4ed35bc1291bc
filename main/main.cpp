#include "main/ktmain.h"
#include "console/program.h"

int main() { return console::runOnTerminal("ktmain", &ktmain::runKtmain); }
