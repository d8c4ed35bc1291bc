/*
 * Takes a program through its command line and then its data directory, stopping at the first step
 * that ends it. The lines are written here, and the status goes back for the caller to end with;
 * an empty result means go on.
 */
#include "suite/program_start.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_directory.h"
#include "platform/disk_files.h"
#include "suite/command_line.h"
#include "suite/data_directory.h"
#include "suite/suite.h"

namespace suite {

namespace {

constexpr int kNoDataDirectoryStatus = 1;

void say(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
}

}  // namespace

std::optional<int> startScreenProgram(std::string_view program, std::string_view usage,
                                      int argc, const char* const* argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLineAnswer answer = readCommandLine(program, usage, args);
  if (answer.exitStatus) {
    say(stdout, answer.out);
    say(stderr, answer.err);
    return answer.exitStatus;
  }
  // A program started by a switch skips the directory steps below, but its command line has been
  // read by now.
  if (platform::startedBySwitch()) return std::nullopt;
  const std::string name(program);
  if (auto failed = platform::enterDataDirectory()) {
    say(stderr, name + ": " + *failed + "\n");
    return kNoDataDirectoryStatus;
  }
  if (!isDataDirectory(platform::DiskFiles("."))) {
    // With an error code, a failure to name the current directory leaves the name empty instead of
    // throwing past the message.
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    say(stderr, name + ": " + notADataDirectory(here) + "\n");
    return kNoDataDirectoryStatus;
  }
  return std::nullopt;
}

}  // namespace suite
