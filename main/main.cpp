/*
 * Starts the menu program: the shared start-up gets the command line and the usage text first, and
 * the terminal session around runKtmain begins only if that step does not end the program.
 */
#include "main/ktmain.h"
#include "platform/program.h"
#include "suite/program_start.h"

namespace {

constexpr const char* kUsage =
    "Usage: ktmain\n"
    "   or: ktmain --help | --version\n"
    "The loan suite's main menu in the terminal: Mortgage 'Magic', What-If, amortization\n"
    "schedules, and the payment log (P).\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The data directory is KT_DATA, or the current directory when it is not set; prepare one\n"
    "with ktsetup. Printouts go to KT_PRINTER, or to LPT1.PRN in the data directory.\n"
    "See ktmain(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // A result here is the exit code, returned before runKtmain is started.
  if (auto end = suite::startScreenProgram("ktmain", kUsage, argc, argv)) return *end;
  return platform::runOnTerminal("ktmain", &ktmain::runKtmain);
}
