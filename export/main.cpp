// ktexport: the loan suite's figures as CSV, TSV and plain-text accounting journals.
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
  ktexport::StandardOutput out;
  std::string err;
  const int status = ktexport::runExport(args, today.tm_year + 1900, today.tm_mon + 1, out, err);
  platform::writeAll(platform::kStandardError, err);
  return status;
}
