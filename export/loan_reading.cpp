#include "export/loan_reading.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "console/ascii.h"
#include "console/datafile.h"
#include "console/failure.h"
#include "platform/file_lock.h"
#include "export/export_error.h"
#include "export/figures.h"

namespace ktexport {
namespace {

using console::Failure;
using console::Files;

constexpr auto kLockWait = std::chrono::milliseconds(1000);
constexpr auto kLockRetry = std::chrono::milliseconds(100);
constexpr int kTermsLines = 5;
constexpr int kBalanceLines = 4;
constexpr const char* kMoreItems = "more items than the line should hold";


// The name on disk of `name` + `extension`, as the suite resolves it.
std::string spelledOnDisk(const Files& files, std::string_view name, std::string_view extension) {
  return files.resolve(std::string(name) + std::string(extension)).filename().string();
}

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  throw dataError(line > 0 ? file + " line " + std::to_string(line) + ": " + what
                           : file + ": " + what);
}

// A failure of the suite's readers, in ktexport's words, naming the file as it is on disk.
[[noreturn]] void failed(const std::string& file, const records::FileFailure& f) {
  const std::string text = f.text();
  if (text == records::damage::kBadNumber) fail(file, f.line(), "an item that is not a number");
  if (text == records::damage::kBadRecord) fail(file, f.line(), kMoreItems);
  fail(file, f.line(), text);
}

template <class Read>
auto readOf(const std::string& file, Read read) {
  try {
    return read();
  } catch (const records::FileFailure& f) {
    failed(file, f);
  } catch (const Failure& f) {
    fail(file, 0, f.text());
  }
}

// kt777o reads a name line whole; the item reader would end an unquoted name at a comma, or a
// quoted one at its closing quote, and take the rest for the next item, shifting every figure
// after it. ktexport vouches only for a name line that is one item to both.
void oneItem(const records::LoanFileLines& f, int n) {
  console::DataReader items(f.line(n));
  try {
    items.readString();
  } catch (const Failure&) {
    return;  // blanks alone: an empty text
  }
  if (!items.atEnd()) fail(f.file(), n, kMoreItems);
}

// The suite writes its layout and no more; lines past it were put there by another hand.
void noLinesAfter(const records::LoanFileLines& f, int n) {
  if (f.count() > n) fail(f.file(), n + 1, "more lines than the file should hold");
}

// The three files as they are while no posting is under way.
struct FilesRead {
  records::LoanFileLines terms, balance;
  LogFile log;
};

// The reader's lock: a writer finishing a posting is waited for, a writer that stays is not.
platform::FileLock readerLock(const Files& files, std::string_view diskName,
                              const std::string& shown) {
  std::optional<platform::FileLock> lock;
  try {
    lock = platform::FileLock::takeWithin(files.dir(), diskName, platform::FileLock::Mode::Shared,
                                          platform::FileLock::Hold::Files, kLockWait, kLockRetry,
                                          files.resolve(records::logFile(diskName)));
  } catch (const Failure& f) {
    throw dataError("loan " + shown + ": " + f.text());
  }
  if (!lock) throw dataError("loan " + shown + " is in use");
  return std::move(*lock);
}

}  // namespace

std::vector<std::string> loanNames(const Files& files) {
  std::vector<std::string> names;
  try {
    for (const console::DirEntry& e : files.list("*.log"))
      if (!e.directory && e.name.size() > 4) names.push_back(e.name.substr(0, e.name.size() - 4));
  } catch (const Failure& f) {
    throw dataError(files.dir().string() + ": " + f.text());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = console::asciiLowered(a), lb = console::asciiLowered(b);
    return la != lb ? la < lb : a < b;
  });
  // Names that differ only in case are one loan to the suite.
  names.erase(
      std::unique(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return console::equalIgnoringCase(a, b); }),
      names.end());
  return names;
}

namespace {

bool onFile(const Files& files, std::string_view name) {
  for (const char* extension : {".DAT", ".BAL", ".LOG"})
    if (files.exists(std::string(name) + extension)) return true;
  return false;
}

// `name`: as typed, for the messages.
LoanOnFile readAs(const Files& files, std::string_view diskName, std::string_view name) {
  if (!Files::validName(diskName))
    throw dataError("no loan " + std::string(name) + ": " + console::failure::kBadFileName);
  // An unknown name leaves nothing behind, not even a lock file.
  if (!onFile(files, diskName))
    throw dataError("no loan " + std::string(name) + " in " + files.dir().string());
  const std::string termsOnDisk = spelledOnDisk(files, diskName, ".DAT");
  const std::string balanceOnDisk = spelledOnDisk(files, diskName, ".BAL");
  const std::string logOnDisk = spelledOnDisk(files, diskName, ".LOG");
  const std::string logName = logOnDisk.substr(0, logOnDisk.size() - 4);
  LoanOnFile loan;
  loan.termsFile = utf8Text(termsOnDisk);
  loan.balanceFile = utf8Text(balanceOnDisk);
  loan.logFile = utf8Text(logOnDisk);
  loan.name = utf8Text(logName);
  FilesRead read = [&] {
    const platform::FileLock lock = readerLock(files, diskName, std::string(name));
    return FilesRead{
        readOf(loan.termsFile, [&] { return records::LoanFileLines(files, termsOnDisk); }),
        readOf(loan.balanceFile, [&] { return records::LoanFileLines(files, balanceOnDisk); }),
        readOf(loan.logFile, [&] {
          // The suite finds its loans by their logs; kt777o takes a missing one for nothing
          // posted, but ktexport does not export a log that is not there.
          if (!files.exists(logOnDisk)) fail(loan.logFile, 0, console::failure::kFileNotFound);
          return LogFile(files.dir() / logOnDisk);
        })};
  }();
  // The suite's readers first, then what ktexport asks on top of them.
  loan.terms = readOf(loan.termsFile, [&] {
    const figures::LoanTerms terms = records::termsOf(read.terms);
    oneItem(read.terms, 1);
    oneItem(read.terms, 2);
    noLinesAfter(read.terms, kTermsLines);
    return terms;
  });
  loan.balance = readOf(loan.balanceFile, [&] {
    const figures::LoanBalance balance = records::balanceOf(read.balance);
    oneItem(read.balance, 3);
    noLinesAfter(read.balance, kBalanceLines);
    return balance;
  });
  loan.logOnDisk = logName;
  loan.log = std::move(read.log);
  return loan;
}

}  // namespace

bool LoanLogLines::next(LoggedPayment& payment) {
  return readOf(file_, [&] { return lines_.next(payment); });
}

LoanOnFile readLoan(const Files& files, std::string_view name) {
  // The suite's names are code page 437 on disk; one typed in UTF-8 is looked for so first.
  const std::optional<std::string> cp437 = cp437Text(name);
  if (cp437 && *cp437 != name && Files::validName(*cp437) && onFile(files, *cp437))
    return readAs(files, *cp437, name);
  return readAs(files, name, name);
}

LoanOnFile readLoanOnDisk(const Files& files, std::string_view diskName) {
  return readAs(files, diskName, utf8Text(diskName));
}

}  // namespace ktexport
