#include "records/loan_files.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "console/datafile.h"
#include "console/failure.h"
#include "console/number_text.h"
#include "suite/suite.h"
#include <optional>

namespace records {

namespace {

using console::DataReader;
using console::DataWriter;
using console::Failure;
using console::Files;

// The name is the user's: refuse anything that is not a plain name of this directory before
// an extension is put on it (an empty name would otherwise make the hidden file ".DAT").
std::string fileOf(std::string_view name, std::string_view extension) {
  if (!Files::validName(name)) throw Failure(console::failure::kBadFileName);
  return std::string(name) + std::string(extension);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A text item the item reader gives back whole. The reader ends an unquoted item at a comma
// and trims its blanks, and takes a leading double quote as an opening quote; so a double
// quote becomes an apostrophe, and a text with a comma or outer blanks goes between quotes.
// Texts without any of these are written as they are, in the old layout.
std::string textItem(std::string_view text) {
  std::string item(text);
  for (char& c : item)
    if (c == '"') c = '\'';
  const bool needsQuotes = item.find(',') != std::string::npos ||
                           (!item.empty() && (isBlank(item.front()) || isBlank(item.back())));
  return needsQuotes ? '"' + item + '"' : item;
}

// Runs a file operation; its failure names the file.
template <class Operation>
auto onFile(const std::string& file, Operation operation) {
  try {
    return operation();
  } catch (const FileFailure&) {
    throw;
  } catch (const Failure& f) {
    throw FileFailure(file, 0, f.text());
  }
}

// A missing file is already deleted; any other failure is the first one kept.
void checkedRemove(Files& files, const std::string& file, std::optional<FileFailure>& first) {
  try {
    files.remove(file);
  } catch (const Failure& f) {
    if (f.text() != console::failure::kFileNotFound && !first) first.emplace(file, 0, f.text());
  }
}

// The lines of a file's text: CR LF, a lone CR or a lone LF end a line; code 26 ends the file.
// `ends` gets the offset after each line's line end (its text's end when it has none).
std::vector<std::string> linesOf(std::string_view bytes, std::vector<std::size_t>* ends = nullptr) {
  const std::size_t eof = bytes.find('\x1a');
  if (eof != std::string::npos) bytes = bytes.substr(0, eof);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
      ++end;
    start = end + 1;
    if (ends) ends->push_back(std::min(start, bytes.size()));
  }
  return lines;
}

std::string trimmed(std::string_view s) {
  std::size_t from = 0, to = s.size();
  while (from < to && isBlank(s[from])) ++from;
  while (to > from && isBlank(s[to - 1])) --to;
  return std::string(s.substr(from, to - from));
}

// One number item as the writer makes it: it holds a digit (a sign or a point alone is no
// number, though the entry rules read it as 0) and is finite in its width.
template <class T>
bool numberItem(std::string_view item, T& out) {
  if (item.find_first_of("0123456789") == std::string_view::npos) return false;
  T value{};
  if (!console::parseEntryNumber(item, value) || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// A text line: the whole line, without the double quotes it was written between.
std::string textOn(const LoanFileLines& f, int line) {
  const std::string item = trimmed(f.line(line));
  if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
    return item.substr(1, item.size() - 2);
  return item;
}

// The item reader ends a number at a blank or a comma and reads what follows as the next
// item: "100 000" is two items to it, not 100000. After the number only blanks and one comma
// may stand.
template <class T>
T numberOn(const LoanFileLines& f, int line) {
  const std::string& text = f.line(line);
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  const std::size_t start = i;
  while (i < text.size() && !isBlank(text[i]) && text[i] != ',') ++i;
  T value{};
  if (!numberItem(std::string_view(text).substr(start, i - start), value))
    throw FileFailure(f.file(), line, damage::kBadNumber);
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i < text.size() && text[i] == ',') ++i;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i < text.size()) throw FileFailure(f.file(), line, damage::kBadRecord);
  return value;
}

DataWriter recordWriter(const PaymentRecord& record) {
  DataWriter w;
  w.number(record.paymentNumber).zone();
  w.number(record.dateNumber).zone();
  w.number(record.recordRate).zone();
  w.number(record.paymentAmount).zone();
  w.number(record.interestApplied).zone();
  w.number(record.principalApplied).zone();
  w.number(record.newBalance).zone();
  w.text(record.dateText).endLine();
  return w;
}

// The blank-separated items of a log line: seven numbers and the date text.
PaymentRecord recordOf(const std::string& file, int lineNumber, const std::string& line) {
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) items.push_back(line.substr(start, i - start));
  }
  if (items.size() < 8) throw FileFailure(file, lineNumber, console::failure::kPastEnd);
  if (items.size() > 8) throw FileFailure(file, lineNumber, damage::kBadRecord);
  PaymentRecord r;
  const bool numbers = numberItem(items[0], r.paymentNumber) && numberItem(items[1], r.dateNumber) &&
                       numberItem(items[2], r.recordRate) && numberItem(items[3], r.paymentAmount) &&
                       numberItem(items[4], r.interestApplied) &&
                       numberItem(items[5], r.principalApplied) && numberItem(items[6], r.newBalance);
  if (!numbers) throw FileFailure(file, lineNumber, damage::kBadNumber);
  r.dateText = items[7];
  return r;
}

}  // namespace

void writeTerms(Files& files, std::string_view name, const LoanTerms& terms,
                FigureWidth rateWidth) {
  DataWriter w;
  w.text(textItem(terms.borrower)).endLine();
  w.text(textItem(terms.lender)).endLine();
  w.number(terms.loanAmount).endLine();
  if (rateWidth == FigureWidth::Single)
    w.number(static_cast<float>(terms.interestRate)).endLine();
  else
    w.number(terms.interestRate).endLine();
  w.number(terms.contractMonths).endLine();
  const std::string file = fileOf(name, ".DAT");
  onFile(file, [&] { files.replace(file, w.bytes()); });
}

std::string balanceBytes(const LoanBalance& balance) {
  DataWriter w;
  w.number(balance.nextPaymentNumber).endLine();
  w.number(balance.currentBalance).endLine();
  w.text(textItem(balance.lastPaymentDate)).endLine();
  w.number(balance.lastPaymentAmount).endLine();
  return w.bytes();
}

void writeBalance(Files& files, std::string_view name, const LoanBalance& balance) {
  const std::string file = fileOf(name, ".BAL");
  onFile(file, [&] { files.replace(file, balanceBytes(balance)); });
}

void writeExistingBalance(Files& files, std::string_view name, float nextPaymentNumber,
                          float currentBalance, std::string_view lastPaymentDate) {
  DataWriter w;
  w.number(nextPaymentNumber).endLine();
  w.number(currentBalance).endLine();
  w.text(textItem(lastPaymentDate)).endLine();
  const std::string file = fileOf(name, ".BAL");
  onFile(file, [&] { files.replace(file, w.bytes()); });
}

// One statement: the eight items with a zone between each and the next. The date text is the
// number text of the date number, written as it is (its leading blank is the reader's to skip).
std::string paymentRecordBytes(const PaymentRecord& record) { return recordWriter(record).bytes(); }

void appendPaymentRecord(Files& files, std::string_view name, const PaymentRecord& record) {
  const std::string file = fileOf(name, ".LOG");
  onFile(file, [&] { files.append(file, paymentRecordBytes(record)); });
}

void touchPaymentLog(Files& files, std::string_view name) {
  const std::string file = fileOf(name, ".LOG");
  onFile(file, [&] { files.append(file, ""); });
}

// Each file is its own step: a missing one is already gone and does not keep the others. The
// first other failure is reported, naming its file, once all three were tried.
void deleteLoanFiles(Files& files, std::string_view name) {
  std::optional<FileFailure> first;
  checkedRemove(files, fileOf(name, ".BAL"), first);
  checkedRemove(files, fileOf(name, ".LOG"), first);
  checkedRemove(files, fileOf(name, ".dat"), first);
  if (first) throw *first;
}

std::string FileFailure::where() const {
  return line_ > 0 ? file_ + " line " + std::to_string(line_) : file_;
}

std::string termsFile(std::string_view name) { return fileOf(name, ".DAT"); }
std::string balanceFile(std::string_view name) { return fileOf(name, ".BAL"); }
std::string logFile(std::string_view name) { return fileOf(name, ".LOG"); }

LoanFileLines::LoanFileLines(const Files& files, std::string file)
    : LoanFileLines(file, onFile(file, [&] { return files.read(file); })) {}

LoanFileLines::LoanFileLines(std::string file, std::string_view bytes) : file_(std::move(file)) {
  size_ = bytes.size();
  lines_ = linesOf(bytes, &ends_);
  count_ = static_cast<int>(lines_.size());
  while (count_ > 0 && trimmed(lines_[static_cast<std::size_t>(count_) - 1]).empty()) --count_;
}

std::uintmax_t LoanFileLines::endOf(int n) const {
  return n < 1 ? 0 : ends_.at(static_cast<std::size_t>(n) - 1);
}

bool LoanFileLines::lineEnded(int n) const {
  if (n < 1) return true;
  const std::size_t start = n == 1 ? 0 : ends_.at(static_cast<std::size_t>(n) - 2);
  return endOf(n) > start + line(n).size();
}

const std::string& LoanFileLines::line(int n) const {
  if (n < 1 || static_cast<std::size_t>(n) > lines_.size())
    throw FileFailure(file_, n, console::failure::kPastEnd);
  return lines_[static_cast<std::size_t>(n) - 1];
}

LoanTerms termsOf(const LoanFileLines& f) {
  LoanTerms t;
  t.borrower = textOn(f, 1);
  t.lender = textOn(f, 2);
  t.loanAmount = numberOn<double>(f, 3);
  t.interestRate = numberOn<double>(f, 4);
  t.contractMonths = numberOn<float>(f, 5);
  return t;
}

LoanBalance balanceOf(const LoanFileLines& f) {
  LoanBalance b;
  b.nextPaymentNumber = numberOn<float>(f, 1);
  b.currentBalance = numberOn<double>(f, 2);
  b.lastPaymentDate = textOn(f, 3);
  b.lastPaymentAmount = f.count() >= 4 ? numberOn<double>(f, 4) : 0;
  return b;
}

LoanTerms readTermsWhole(const Files& files, std::string_view name) {
  return termsOf(LoanFileLines(files, termsFile(name)));
}

LoanBalance readBalanceWhole(const Files& files, std::string_view name) {
  return balanceOf(LoanFileLines(files, balanceFile(name)));
}

PaymentLogReader::PaymentLogReader(const Files& files, std::string_view name) : file_(logFile(name)) {
  std::string bytes;
  try {
    bytes = files.read(file_);
  } catch (const Failure& f) {
    if (f.text() == console::failure::kFileNotFound) return;  // no payment posted yet
    throw FileFailure(file_, 0, f.text());
  }
  size_ = bytes.size();
  lines_ = linesOf(std::move(bytes));
  while (!lines_.empty() && trimmed(lines_.back()).empty()) lines_.pop_back();
}

PaymentRecord recordOn(const LoanFileLines& log, int n) {
  return recordOf(log.file(), n, log.line(n));
}

PaymentRecord PaymentLogReader::next() {
  const int number = lineNumber();
  if (atEnd()) throw FileFailure(file_, number, console::failure::kPastEnd);
  return recordOf(file_, number, lines_[next_++]);
}

std::string readLastFileWorked(Files& files) {
  return DataReader(files.read(suite::kLastFileWorked)).readString();
}

void writeLastFileWorked(Files& files, std::string_view name) {
  files.replace(suite::kLastFileWorked, DataWriter().text(textItem(name)).endLine().bytes());
}

float dateNumberOf(std::string_view date) {
  auto part = [&](std::size_t from, std::size_t count) {
    return from < date.size() ? date.substr(from, count) : std::string_view{};
  };
  const std::size_t yearAt = date.size() >= 2 ? date.size() - 2 : 0;
  const std::string mmddyy = std::string(part(0, 2)) + std::string(part(3, 2)) +
                             std::string(part(yearAt, 2));
  // Six characters that are no date can read as a number past the 32-bit range ("1E/05/00");
  // such a number is held as the largest float of its sign, as any conversion does here.
  const double number = console::textToNumber(mmddyy);
  constexpr double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(number, -kLargest, kLargest));
}

}  // namespace records
