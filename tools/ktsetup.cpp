// Prepares a data directory as a delivered installation: the control files the programs need,
// created where missing, existing ones left as they are.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/failure.h"
#include "platform/data_directory.h"
#include "platform/disk_files.h"
#include "suite/command_line.h"
#include "suite/data_directory.h"

namespace {

constexpr const char* kUsage =
    "Usage: ktsetup [DIR]\n"
    "   or: ktsetup --help | --version\n"
    "Prepares DIR as a data directory of the loan suite: the control files the programs need,\n"
    "created where missing (DIR too), those there left as they are. Without DIR it is\n"
    "KT_DATA, or the current directory when that is not set.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See ktsetup(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // With argc 0 the offset is 0, so the range is empty rather than starting past its end; with
  // argc 2 it holds just argv[1].
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const suite::CommandLineAnswer answer = suite::readCommandLine("ktsetup", kUsage, args, 1);
  // Tests whether a status is present, not its value, so a status of 0 also ends the run here,
  // before the disk is touched.
  if (answer.exitStatus) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return *answer.exitStatus;
  }
  std::string dir = answer.operands.empty() ? platform::namedDataDirectory() : answer.operands[0];
  // Catches an empty operand as well as an empty name from namedDataDirectory().
  if (dir.empty()) dir = ".";
  std::error_code ec;
  // Makes missing parents too. A directory already there sets no error, so a second run gets past
  // this step.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "ktsetup: %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // Comes after the directory exists; a Failure here leaves that directory in place and ends with
  // status 1.
  try {
    platform::DiskFiles files(dir);
    suite::installDataDirectory(files);
  } catch (const console::Failure& f) {
    std::fprintf(stderr, "ktsetup: %s: %s\n", dir.c_str(), f.text().c_str());
    return 1;
  }
  return 0;
}
