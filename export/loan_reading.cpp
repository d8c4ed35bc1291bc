#include "export/loan_reading.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "console/failure.h"
#include "console/file_lock.h"
#include "console/number_text.h"
#include "export/export_error.h"

namespace ktexport {
namespace {

using console::Failure;
using console::Files;

constexpr int kLockTries = 10;
constexpr auto kLockWait = std::chrono::milliseconds(100);
constexpr char kEndOfFile = 26;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The name on disk of `name` + `extension`, as the suite resolves it.
std::string diskName(const Files& files, std::string_view name, std::string_view extension) {
  return files.resolve(std::string(name) + std::string(extension)).filename().string();
}

// The items of one line, read as the suite's item reader reads them; every failure names the
// file and the line.
class LineItems {
 public:
  LineItems(const std::string& file, int line, std::string_view text)
      : file_(file), line_(line), text_(text) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw dataError(file_ + " line " + std::to_string(line_) + ": " + what);
  }

  // A number item ends at a blank or a comma.
  template <class T>
  T number() {
    skipBlanks();
    if (pos_ >= text_.size()) fail(console::failure::kPastEnd);
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_]) && text_[pos_] != ',') ++pos_;
    const std::string item(text_.substr(start, pos_ - start));
    T value{};
    if (item.find_first_of("0123456789") == std::string::npos ||
        !console::parseEntryNumber(item, value))
      fail("'" + item + "' is not a number");
    finishItem();
    return value;
  }

  // A text item: between double quotes, or up to a comma with its outer blanks trimmed.
  std::string text() {
    skipBlanks();
    std::string item;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      const std::size_t close = text_.find('"', pos_ + 1);
      const std::size_t end = close == std::string_view::npos ? text_.size() : close;
      item = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = close == std::string_view::npos ? end : close + 1;
    } else {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && text_[pos_] != ',') ++pos_;
      std::size_t end = pos_;
      while (end > start && isBlank(text_[end - 1])) --end;
      item = std::string(text_.substr(start, end - start));
    }
    finishItem();
    return item;
  }

  void end() {
    skipBlanks();
    if (pos_ < text_.size()) fail("more items than the line should hold");
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  }
  void finishItem() {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
  }

  const std::string& file_;
  int line_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A file's lines (CR LF, a lone LF or CR), up to a code 26; blank lines at the end dropped.
struct FileLines {
  std::string file;
  std::vector<std::string> lines;

  // Line n (from 1), "" past the end.
  std::string_view at(int n) const {
    return n <= static_cast<int>(lines.size()) ? std::string_view(lines[n - 1]) : "";
  }
  int count() const { return static_cast<int>(lines.size()); }
  LineItems items(int n) const {
    if (n > count()) LineItems(file, n, "").fail(console::failure::kPastEnd);
    return LineItems(file, n, at(n));
  }
  void noLinesAfter(int n) const {
    if (count() > n) LineItems(file, n + 1, "").fail("more lines than the file should hold");
  }
};

FileLines linesOf(const std::string& file, std::string bytes) {
  if (const std::size_t eof = bytes.find(kEndOfFile); eof != std::string::npos) bytes.resize(eof);
  FileLines f{file, {}};
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    f.lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
      ++start;
  }
  while (!f.lines.empty() && std::all_of(f.lines.back().begin(), f.lines.back().end(), isBlank))
    f.lines.pop_back();
  return f;
}

std::string readFile(const Files& files, const std::string& file) {
  try {
    return files.read(file);
  } catch (const Failure& f) {
    throw dataError(file + ": " + f.text());
  }
}

// One item alone on each line, as the terms and balance files hold them.
std::string textLine(const FileLines& f, int n) {
  LineItems items = f.items(n);
  std::string text = items.text();
  items.end();
  return text;
}
template <class T>
T numberLine(const FileLines& f, int n) {
  LineItems items = f.items(n);
  const T value = items.template number<T>();
  items.end();
  return value;
}

paylog::LoanTerms termsOf(const FileLines& f) {
  paylog::LoanTerms t;
  t.borrower = textLine(f, 1);
  t.lender = textLine(f, 2);
  t.loanAmount = numberLine<double>(f, 3);
  t.interestRate = numberLine<double>(f, 4);
  t.contractMonths = numberLine<float>(f, 5);
  f.noLinesAfter(5);
  return t;
}

// existing writes the first three lines only.
paylog::LoanBalance balanceOf(const FileLines& f) {
  paylog::LoanBalance b;
  b.nextPaymentNumber = numberLine<float>(f, 1);
  b.currentBalance = numberLine<double>(f, 2);
  b.lastPaymentDate = textLine(f, 3);
  if (f.count() >= 4) b.lastPaymentAmount = numberLine<double>(f, 4);
  f.noLinesAfter(4);
  return b;
}

std::vector<LoggedPayment> paymentsOf(const FileLines& f) {
  std::vector<LoggedPayment> payments;
  payments.reserve(f.lines.size());
  for (int n = 1; n <= f.count(); ++n) {
    LineItems items = f.items(n);
    LoggedPayment p;
    p.line = n;
    paylog::PaymentRecord& r = p.record;
    r.paymentNumber = items.number<float>();
    r.dateNumber = items.number<float>();
    r.recordRate = items.number<double>();
    r.paymentAmount = items.number<double>();
    r.interestApplied = items.number<double>();
    r.principalApplied = items.number<double>();
    r.newBalance = items.number<double>();
    r.dateText = items.text();
    if (r.dateText.empty()) items.fail(console::failure::kPastEnd);
    items.end();
    payments.push_back(std::move(p));
  }
  return payments;
}

// The reader's lock: a writer finishing a posting is waited for, a writer that stays is not.
console::FileLock readerLock(const Files& files, std::string_view name) {
  for (int attempt = 1;; ++attempt) {
    std::optional<console::FileLock> lock;
    try {
      lock = console::FileLock::tryTake(files.dir(), name, console::FileLock::Mode::Shared,
                                        console::FileLock::Hold::Files);
    } catch (const Failure& f) {
      throw dataError("loan " + std::string(name) + ": " + f.text());
    }
    if (lock) return std::move(*lock);
    if (attempt == kLockTries) throw dataError("loan " + std::string(name) + " is in use");
    std::this_thread::sleep_for(kLockWait);
  }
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
    const std::string la = lower(a), lb = lower(b);
    return la != lb ? la < lb : a < b;
  });
  // Names that differ only in case are one loan to the suite.
  names.erase(
      std::unique(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return lower(a) == lower(b); }),
      names.end());
  return names;
}

LoanOnFile readLoan(const Files& files, std::string_view name) {
  if (!Files::validName(name))
    throw dataError("no loan " + std::string(name) + ": " + console::failure::kBadFileName);
  LoanOnFile loan;
  loan.termsFile = diskName(files, name, ".DAT");
  loan.balanceFile = diskName(files, name, ".BAL");
  loan.logFile = diskName(files, name, ".LOG");
  // An unknown name leaves nothing behind, not even a lock file.
  if (!files.exists(loan.termsFile) && !files.exists(loan.balanceFile) &&
      !files.exists(loan.logFile))
    throw dataError("no loan " + std::string(name) + " in " + files.dir().string());
  std::string terms, balance, log;
  {
    const console::FileLock lock = readerLock(files, name);
    terms = readFile(files, loan.termsFile);
    balance = readFile(files, loan.balanceFile);
    log = readFile(files, loan.logFile);
  }
  loan.name = loan.logFile.substr(0, loan.logFile.size() - 4);
  loan.terms = termsOf(linesOf(loan.termsFile, std::move(terms)));
  loan.balance = balanceOf(linesOf(loan.balanceFile, std::move(balance)));
  loan.payments = paymentsOf(linesOf(loan.logFile, std::move(log)));
  return loan;
}

}  // namespace ktexport
