#include "export/ktexport.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "console/ascii.h"
#include "console/failure.h"
#include "platform/data_directory.h"
#include "platform/disk_files.h"
#include "suite/data_directory.h"
#include "export/commands.h"
#include "export/export_error.h"
#include "export/options.h"
#include "suite/suite_files.h"

namespace ktexport {
namespace {

namespace fs = std::filesystem;

// The output never takes the place of one of the suite's own files, in any data directory;
// in the one read, of no file a loan or control file could be.
void checkOutputFile(const fs::path& file, const fs::path& dataDir) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const auto refuse = [&] { throw usageError("-o " + file.string() + " would replace a file of the loan suite"); };
  if (suite::isSuiteFile(file)) refuse();
  std::error_code ec;
  if (!fs::equivalent(dir, dataDir, ec) || ec) return;
  const std::string extension = console::asciiLowered(file.extension().string());
  for (const char* own : {".dat", ".bal", ".log", ".cxx", ".prn"})
    if (extension == own) refuse();
}

void writeOutput(const std::string& file, const std::string& bytes) {
  const fs::path path(file);
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  try {
    platform::DiskFiles(dir).replace(path.filename().string(), bytes);
  } catch (const console::Failure& f) {
    throw dataError("cannot write " + file + ": " + f.text());
  }
}

Listing run(const Options& o, int todayYear, int todayMonth) {
  if (o.command == Command::Schedule)
    return {scheduleText(o.schedule, o.format, todayYear, todayMonth), {}};
  std::error_code ec;
  if (!fs::is_directory(o.dataDir, ec)) throw dataError(o.dataDir + " is not a directory");
  const platform::DiskFiles files(o.dataDir);
  if (!suite::isDataDirectory(files)) {
    // As the screen programs name it: in full, the current directory by its name.
    std::string shown = fs::absolute(o.dataDir, ec).lexically_normal().string();
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    throw dataError(suite::notADataDirectory(shown));
  }
  if (o.command == Command::Loans) return loansText(files, o.format);
  return {logText(files, o), {}};
}

}  // namespace

ExportResult runExport(const std::vector<std::string>& args, int todayYear, int todayMonth) {
  ExportResult r;
  try {
    Options o = parseOptions(args);
    if (o.command == Command::Help) {
      r.out = usageText();
      return r;
    }
    if (o.command == Command::Version) {
      r.out = versionText();
      return r;
    }
    if (o.dataDir.empty()) o.dataDir = platform::namedDataDirectory();
    if (o.dataDir.empty()) o.dataDir = ".";
    if (!o.outputFile.empty()) checkOutputFile(o.outputFile, o.dataDir);
    Listing listing = run(o, todayYear, todayMonth);
    if (o.outputFile.empty())
      r.out = std::move(listing.text);
    else
      writeOutput(o.outputFile, listing.text);
    // What was left out is told, and the output stands for the rest.
    for (const std::string& refused : listing.refused) r.err += "ktexport: " + refused + "\n";
    if (!listing.refused.empty()) r.status = kDataStatus;
  } catch (const ExportError& e) {
    r = {e.status(), "", "ktexport: " + std::string(e.what()) + "\n"};
  } catch (const console::Failure& f) {
    r = {kDataStatus, "", "ktexport: " + shownText(f.text()) + "\n"};
  } catch (const std::bad_alloc&) {
    r = {kDataStatus, "", "ktexport: out of memory\n"};
  }
  return r;
}

}  // namespace ktexport
