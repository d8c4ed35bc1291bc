// ktexport: the loan suite's figures as CSV, TSV and plain-text accounting journals.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "export/ktexport.h"

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  ::localtime_r(&now, &today);
  const ktexport::ExportResult r =
      ktexport::runExport(args, today.tm_year + 1900, today.tm_mon + 1);
  if (!writeAll(STDOUT_FILENO, r.out)) {
    writeAll(STDERR_FILENO,
             std::string("ktexport: standard output: ") + std::strerror(errno) + "\n");
    return 1;
  }
  writeAll(STDERR_FILENO, r.err);
  return r.status;
}
