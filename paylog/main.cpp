#include "paylog/kt777o.h"
#include "platform/program.h"

int main() { return platform::runOnTerminal("kt777o", &paylog::runKt777o); }
