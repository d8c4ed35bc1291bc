/*
 * Runs the spooler program to its end and turns the outcome into a plain return or a one-line
 * PrintError drawn from its captured error output.
 */
#include "print/spool.h"

#include <cstring>

#include "platform/system_io.h"
#include "print/pdf.h"

namespace print {

namespace {

// The last line of a message with text on it, without its line end.
std::string lastLine(const std::string& text) {
  std::size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return "";
  // Searching back from the last visible character skips trailing blank lines: in "a\nb \n" end is
  // 2 and start 1, which gives "b".
  const std::size_t start = text.find_last_of('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end + 1 - (start == std::string::npos ? 0 : start + 1));
}

}  // namespace

void spool(const std::vector<std::string>& options, const std::string& file, const std::string& program) {
  std::vector<std::string> args{program};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(file);
  const platform::ProgramRun run = platform::runCatchingErrors(args);
  if (run.startError != 0) throw PrintError("cannot run " + program + ": " + std::strerror(run.startError));
  if (run.exited && run.status == 0) {
    platform::writeAll(platform::kStandardError, run.errorOutput);
    return;
  }
  std::string message = lastLine(run.errorOutput);
  // A program that failed without a word still needs a message; status holds the exit code if it
  // exited, otherwise the signal number.
  if (message.empty())
    message = run.exited ? program + " ended with status " + std::to_string(run.status)
                         : program + " was stopped by signal " + std::to_string(run.status);
  throw PrintError(message);
}

}  // namespace print
