/*
 * Runs the set-up screens as a program of their own, with the command line dealt with before
 * runExisting gets the console.
 */
#include "existing/existing.h"
#include "platform/program.h"
#include "suite/program_start.h"

namespace {

constexpr const char* kUsage =
    "Usage: existing\n"
    "   or: existing --help | --version\n"
    "Sets up a mortgage already under way in the terminal, so that the payment log carries on\n"
    "with its next payment.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The data directory is KT_DATA, or the current directory when it is not set; prepare one\n"
    "with ktsetup. An installed suite has it on the PATH as kt-existing.\n"
    "See kt-existing(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // Tests whether a status is there, not its value: a status of 0 ends the run here too.
  if (auto end = suite::startScreenProgram("existing", kUsage, argc, argv)) return *end;
  return platform::runOnTerminal("existing", &existing::runExisting);
}
