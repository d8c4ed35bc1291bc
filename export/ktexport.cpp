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

// What was left out is told, and the output stands for the rest.
int refusals(const std::vector<std::string>& refused, std::string& err) {
  for (const std::string& loan : refused) err += "ktexport: " + loan + "\n";
  return refused.empty() ? 0 : kDataStatus;
}

// The refused loans of a listing; nothing for the other commands.
std::vector<std::string> run(const Options& o, int todayYear, int todayMonth, Output& out) {
  if (o.command == Command::Schedule) {
    out.write(scheduleText(o.schedule, o.format, todayYear, todayMonth));
    return {};
  }
  std::error_code ec;
  if (!fs::is_directory(o.dataDir, ec)) throw dataError(o.dataDir + " is not a directory");
  const platform::DiskFiles files(o.dataDir);
  if (!suite::isDataDirectory(files)) {
    // As the screen programs name it: in full, the current directory by its name.
    std::string shown = fs::absolute(o.dataDir, ec).lexically_normal().string();
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    throw dataError(suite::notADataDirectory(shown));
  }
  if (o.command == Command::Loans) {
    Listing listing = loansText(files, o.format);
    out.write(listing.text);
    return std::move(listing.refused);
  }
  writeLog(files, o, out);
  return {};
}

int runTo(const Options& o, int todayYear, int todayMonth, Output& out, std::string& err) {
  if (o.outputFile.empty()) {
    const std::vector<std::string> refused = run(o, todayYear, todayMonth, out);
    out.finish();
    return refusals(refused, err);
  }
  checkOutputFile(o.outputFile, o.dataDir);
  FileOutput file(o.outputFile);
  const std::vector<std::string> refused = run(o, todayYear, todayMonth, file);
  file.finish();
  return refusals(refused, err);
}

}  // namespace

int runExport(const std::vector<std::string>& args, int todayYear, int todayMonth, Output& out,
              std::string& err) {
  try {
    Options o = parseOptions(args);
    if (o.dataDir.empty()) o.dataDir = platform::namedDataDirectory();
    if (o.dataDir.empty()) o.dataDir = ".";
    if (o.command == Command::Help) {
      out.write(usageText());
    } else if (o.command == Command::Version) {
      out.write(versionText());
    } else {
      return runTo(o, todayYear, todayMonth, out, err);
    }
    out.finish();
    return 0;
  } catch (const ExportError& e) {
    out.abandon();
    err = "ktexport: " + std::string(e.what()) + "\n";
    return e.status();
  } catch (const console::Failure& f) {
    out.abandon();
    err = "ktexport: " + shownText(f.text()) + "\n";
  } catch (const std::bad_alloc&) {
    out.abandon();
    err = "ktexport: out of memory\n";
  }
  return kDataStatus;
}

ExportResult runExport(const std::vector<std::string>& args, int todayYear, int todayMonth) {
  TextOutput out;
  ExportResult r;
  r.status = runExport(args, todayYear, todayMonth, out, r.err);
  r.out = std::move(out.text());
  return r;
}

}  // namespace ktexport
