#include "paylog/kt777o.h"
#include "console/program.h"

int main() { return console::runOnTerminal("kt777o", &paylog::runKt777o); }
