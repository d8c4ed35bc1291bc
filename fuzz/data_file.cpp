#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/ascii.h"
#include "console/datafile.h"
#include "console/failure.h"
#include "platform/disk_files.h"
#include "fuzz/inputs.h"
#include "records/loan_files.h"

namespace fuzz {
namespace {

using console::DataReader;
using console::Failure;

constexpr const char* kName = "FUZZ";

// The disk stand-in: one file holding the input. The readers may not write anything; a
// record written back (writable) replaces the file.
class OneFile : public platform::DiskFiles {
 public:
  OneFile(std::string name, std::string_view bytes, bool writable = false)
      : DiskFiles("/nonexistent-fuzz-dir"), name_(std::move(name)), bytes_(bytes),
        writable_(writable) {}
  bool exists(std::string_view name) const override { return console::equalIgnoringCase(name, name_); }
  std::string read(std::string_view name) const override {
    if (!console::equalIgnoringCase(name, name_)) throw Failure(console::failure::kFileNotFound);
    return bytes_;
  }
  void replace(std::string_view name, std::string_view bytes) override {
    if (!writable_ || !console::equalIgnoringCase(name, name_)) throw Finding("reader replaced");
    bytes_ = bytes;
  }
  void append(std::string_view, std::string_view) override { throw Finding("reader appended"); }
  void remove(std::string_view) override { throw Finding("reader removed"); }

 private:
  std::string name_;
  std::string bytes_;
  bool writable_;
};

// A read may fail only with "Input past end of file", and then nothing is left to read.
template <class Read>
bool tryRead(DataReader& r, Read read) {
  const bool endBefore = r.atEnd();
  try {
    read();
  } catch (const Failure& f) {
    require(f.text() == console::failure::kPastEnd, "read failed with '" + f.text() + "'");
    require(r.atEnd(), "failed read left characters to read");
    return false;
  }
  require(!endBefore, "read at the end gave an item");
  return true;
}

void checkNumber(double v) { require(std::isfinite(v), "item reader gave a number that is not finite"); }

void checkText(const std::string& s, std::size_t fileSize) {
  require(s.size() <= fileSize, "text item longer than its file");
  require(s.find('\x1a') == std::string::npos, "text item past the end mark");
}

// The reads of the input's last bytes, two bits each, cycled until the reader fails or the
// end test says the file is done. Each item takes at least one character, so the number of
// successful reads is bounded by the size.
void readerSequence(std::string_view bytes) {
  std::vector<int> ops;
  for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) {
    const auto b = static_cast<unsigned char>(bytes[bytes.size() - 1 - i]);
    for (int pair = 0; pair < 4; ++pair) ops.push_back((b >> (2 * pair)) & 3);
  }
  ops.push_back(2);  // at least one read in every round, so each round moves on or fails

  DataReader r{std::string(bytes)};
  std::size_t items = 0;
  for (std::size_t step = 0;; ++step) {
    const int op = ops[step % ops.size()];
    if (op == 3) {
      if (r.atEnd()) break;  // the reader's own end test ends the file
      continue;
    }
    const bool ok =
        op == 0   ? tryRead(r, [&] { checkNumber(r.readDouble()); })
        : op == 1 ? tryRead(r, [&] { checkNumber(static_cast<double>(r.readFloat())); })
                  : tryRead(r, [&] { checkText(r.readString(), bytes.size()); });
    if (!ok) break;
    require(++items <= bytes.size(), "item reader gives items without taking characters");
  }
  // Once at the end, every kind of read fails the same way.
  require(!tryRead(r, [&] { r.readDouble(); }), "read after the end");
  require(!tryRead(r, [&] { r.readString(); }), "read after the end");
}

// A whole reader gives its record or refuses the file naming it, a line of its layout and one
// of the texts a line is refused with; nothing else escapes it.
template <class Read>
auto readWhole(const std::string& file, int lines, Read read) -> std::optional<decltype(read())> {
  try {
    return read();
  } catch (const records::FileFailure& f) {
    require(f.file() == file, file + " refused as " + f.file());
    require(f.line() >= 1 && f.line() <= lines, file + " refused at line " + std::to_string(f.line()));
    require(f.text() == console::failure::kPastEnd || f.text() == records::damage::kBadNumber ||
                f.text() == records::damage::kBadRecord,
            file + " refused with '" + f.text() + "'");
  }
  return std::nullopt;
}

// A text of a line: no line end, no end mark, and as the writer gives it back.
void checkLineText(const std::string& s, std::size_t fileSize) {
  checkText(s, fileSize);
  require(s.find_first_of("\r\n") == std::string::npos, "text item holds a line end");
}

std::string written(std::string s) {
  for (char& c : s)
    if (c == '"') c = '\'';
  return s;
}

// Whether a figure's number text is sure to read back: the writer keeps 16 (double) or 7
// (float) digits, so the largest of a width round up past it; the programs refuse those
// figures long before they write them.
bool writable(double v) { return std::fabs(v) < 1e300; }
bool writable(float v) { return std::fabs(v) < 3e38F; }

// Read back near enough: the number text keeps 16 digits of a double and 7 of a float.
void checkNear(double a, double b, double digits, const std::string& what) {
  require(std::fabs(a - b) <= std::fabs(a) * digits, what + " read back as another figure");
}

void termsFile(std::string_view bytes) {
  const std::string file = std::string(kName) + ".DAT";
  OneFile files(file, bytes, true);
  const auto terms = readWhole(file, 5, [&] { return records::readTermsWhole(files, kName); });
  if (!terms) return;
  checkLineText(terms->borrower, bytes.size());
  checkLineText(terms->lender, bytes.size());
  for (double v : {terms->loanAmount, terms->interestRate,
                   static_cast<double>(terms->contractMonths)})
    checkNumber(v);
  if (!writable(terms->loanAmount) || !writable(terms->interestRate) ||
      !writable(terms->contractMonths))
    return;
  // What kt777o writes of what it read, it reads back.
  records::writeTerms(files, kName, *terms);
  const auto back = readWhole(file, 5, [&] { return records::readTermsWhole(files, kName); });
  require(back.has_value(), "terms written back do not read");
  require(back->borrower == written(terms->borrower), "borrower written back reads otherwise");
  require(back->lender == written(terms->lender), "lender written back reads otherwise");
  checkNear(terms->loanAmount, back->loanAmount, 1e-15, "loan amount");
  checkNear(terms->interestRate, back->interestRate, 1e-15, "rate");
  checkNear(terms->contractMonths, back->contractMonths, 1e-6, "term");
}

void balanceFile(std::string_view bytes) {
  const std::string file = std::string(kName) + ".BAL";
  OneFile files(file, bytes, true);
  const auto balance = readWhole(file, 4, [&] { return records::readBalanceWhole(files, kName); });
  if (!balance) return;
  checkLineText(balance->lastPaymentDate, bytes.size());
  for (double v : {static_cast<double>(balance->nextPaymentNumber), balance->currentBalance,
                   balance->lastPaymentAmount})
    checkNumber(v);
  if (!writable(balance->nextPaymentNumber) || !writable(balance->currentBalance) ||
      !writable(balance->lastPaymentAmount))
    return;
  records::writeBalance(files, kName, *balance);
  const auto back = readWhole(file, 4, [&] { return records::readBalanceWhole(files, kName); });
  require(back.has_value(), "balance written back does not read");
  require(back->lastPaymentDate == written(balance->lastPaymentDate),
          "date written back reads otherwise");
  checkNear(balance->nextPaymentNumber, back->nextPaymentNumber, 1e-6, "next payment number");
  checkNear(balance->currentBalance, back->currentBalance, 1e-15, "balance");
  checkNear(balance->lastPaymentAmount, back->lastPaymentAmount, 1e-15, "last amount");
}

// The opening's and the export's loop: every line once, each read or refused naming it, the
// reader going on past a refused line.
void paymentLog(std::string_view bytes) {
  const std::string file = std::string(kName) + ".LOG";
  OneFile files(file, bytes);
  records::PaymentLogReader log(files, kName);
  require(log.size() == bytes.size(), "log size is not its bytes");
  int expectedLine = 1;
  while (!log.atEnd()) {
    require(log.lineNumber() == expectedLine, "log skipped or repeated a line");
    require(static_cast<std::size_t>(expectedLine) <= bytes.size(), "more log lines than bytes");
    const auto record = readWhole(file, expectedLine, [&] { return log.next(); });
    ++expectedLine;
    if (!record) continue;
    const double figures[] = {record->paymentNumber,  record->dateNumber,
                              record->recordRate,      record->paymentAmount,
                              record->interestApplied, record->principalApplied,
                              record->newBalance};
    for (double v : figures) checkNumber(v);
    checkLineText(record->dateText, bytes.size());
    require(!record->dateText.empty() && record->dateText.find_first_of(" \t") == std::string::npos,
            "date text is not one item");
    // A line as a posting writes it reads back as one line.
    if (!std::all_of(std::begin(figures), std::end(figures), [](double v) { return writable(v); }))
      continue;
    const std::string line = records::paymentRecordBytes(*record);
    OneFile again(file, line);
    records::PaymentLogReader back(again, kName);
    require(!back.atEnd(), "a written log line reads as none");
    const auto read = readWhole(file, 1, [&] { return back.next(); });
    require(read.has_value() && back.atEnd(), "a written log line does not read back whole");
    require(read->dateText == record->dateText, "date text written back reads otherwise");
    checkNear(record->newBalance, read->newBalance, 1e-15, "new balance");
  }
  require(readWhole(file, expectedLine, [&] { return log.next(); }) == std::nullopt,
          "log read past its end");
}

void lastFileWorked(std::string_view bytes) {
  OneFile files("kt1036.cxx", bytes);
  try {
    checkText(records::readLastFileWorked(files), bytes.size());
  } catch (const Failure& f) {
    require(f.text() == console::failure::kPastEnd, "last file failed with '" + f.text() + "'");
  }
}

}  // namespace

void dataFile(std::string_view bytes) {
  readerSequence(bytes);
  termsFile(bytes);
  balanceFile(bytes);
  paymentLog(bytes);
  lastFileWorked(bytes);
}

}  // namespace fuzz
