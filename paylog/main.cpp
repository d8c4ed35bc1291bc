#include <cstdio>

#include "console/failure.h"
#include "paylog/file_screen.h"
#include "paylog/kt777o.h"
#include "platform/data_directory.h"
#include "platform/disk_files.h"
#include "platform/program.h"
#include "suite/program_start.h"

namespace {

constexpr const char* kUsage =
    "Usage: kt777o\n"
    "   or: kt777o --help | --version\n"
    "The loan suite's payment log: loans on file and the payments made on them. It is started\n"
    "from ktmain (P at its main menu), in its place on the same screen.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The data directory is KT_DATA, or the current directory when it is not set.\n"
    "See kt777o(1).\n";

// Started by hand there is nothing to do; a marker that cannot be read is told on the screen,
// and a run ktmain switched to goes its way as it always has.
bool startedOnItsOwn() {
  if (platform::startedBySwitch()) return false;
  try {
    return !paylog::launchMarkerSet(platform::DiskFiles("."));
  } catch (const console::Failure&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (auto end = suite::startScreenProgram("kt777o", kUsage, argc, argv)) return *end;
  if (startedOnItsOwn()) {
    std::fputs("kt777o: the payment log is started from ktmain (P at its main menu); run ktmain\n",
               stderr);
    return 1;
  }
  return platform::runOnTerminal("kt777o", &paylog::runKt777o, paylog::kFileScreenListing);
}
