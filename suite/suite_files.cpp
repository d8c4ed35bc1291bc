/*
 * Decides whether a path would land on one of the suite's files, first by its name alone and then
 * by what else its directory holds. Lock and temporary names are settled at once; a control,
 * printer or loan name counts only when a neighbour shows that the directory belongs to the suite.
 */
#include "suite/suite_files.h"

#include <string>
#include <string_view>
#include <system_error>

#include "console/ascii.h"
#include "console/files.h"
#include "platform/file_lock.h"
#include "suite/suite.h"

namespace suite {

namespace {

namespace fs = std::filesystem;

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isControlFile(std::string_view leaf) {
  for (const char* name : {kAddressFile, kCompanyFile, kMenuFile, kMarkerFile, kReturnFlagFile,
                           kStartFile, kLastFileWorked})
    if (console::equalIgnoringCase(leaf, name)) return true;
  return false;
}

// The prefixes are compared with their letter case, unlike the control names.
bool isHiddenSuiteFile(std::string_view leaf) {
  return startsWith(leaf, platform::FileLock::kPrefix) || startsWith(leaf, console::Files::kTempPrefix);
}

// The loan a file of a loan belongs to (its name before .DAT, .BAL or .LOG), or empty.
std::string loanOf(const std::string& lowered) {
  for (std::string_view ext : {".dat", ".bal", ".log"})
    if (lowered.size() > ext.size() && lowered.ends_with(ext)) return lowered.substr(0, lowered.size() - ext.size());
  return {};
}

}  // namespace

bool isSuiteFile(const fs::path& path) {
  std::error_code ec;
  // Follows links and also accepts a path whose last parts do not exist yet; on an error the path
  // is judged as given.
  fs::path full = fs::weakly_canonical(path, ec);
  if (ec) full = path;
  const std::string leaf = full.filename().string();
  if (isHiddenSuiteFile(leaf)) return true;
  const std::string lowered = console::asciiLowered(leaf);
  const std::string loan = loanOf(lowered);
  const bool printerFile = lowered == "lpt1.prn";
  if (loan.empty() && !printerFile && !isControlFile(leaf)) return false;
  const fs::path dir = full.has_parent_path() ? full.parent_path() : fs::path(".");
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (isControlFile(entry) || startsWith(entry, platform::FileLock::kPrefix)) return true;
    const std::string other = console::asciiLowered(entry);
    // The file itself is no proof, hence the first comparison: smith.log counts beside smith.dat,
    // not when it stands alone.
    if (!loan.empty() && other != lowered && loanOf(other) == loan) return true;
  }
  return false;
}

}  // namespace suite
