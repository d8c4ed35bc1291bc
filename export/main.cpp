// ktexport: the loan suite's figures as CSV, TSV and plain-text accounting journals.
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "export/ktexport.h"
#include "platform/system_io.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  ::localtime_r(&now, &today);
  const ktexport::ExportResult r =
      ktexport::runExport(args, today.tm_year + 1900, today.tm_mon + 1);
  if (const int err = platform::writeAll(platform::kStandardOutput, r.out)) {
    platform::writeAll(platform::kStandardError,
                       std::string("ktexport: standard output: ") + std::strerror(err) + "\n");
    return 1;
  }
  platform::writeAll(platform::kStandardError, r.err);
  return r.status;
}
