#include <cmath>
#include <cstring>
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
using figures::LoanBalance;
using figures::LoanTerms;
using figures::PaymentRecord;
using records::PaymentRecordReader;

constexpr const char* kName = "FUZZ";

// The disk stand-in: one file holding the input; the readers may not write anything.
class OneFile : public platform::DiskFiles {
 public:
  OneFile(std::string name, std::string_view bytes)
      : DiskFiles("/nonexistent-fuzz-dir"), name_(std::move(name)), bytes_(bytes) {}
  bool exists(std::string_view name) const override { return console::equalIgnoringCase(name, name_); }
  std::string read(std::string_view name) const override {
    if (!console::equalIgnoringCase(name, name_)) throw Failure(console::failure::kFileNotFound);
    return bytes_;
  }
  void replace(std::string_view, std::string_view) override { throw Finding("reader replaced"); }
  void append(std::string_view, std::string_view) override { throw Finding("reader appended"); }
  void remove(std::string_view) override { throw Finding("reader removed"); }

 private:
  std::string name_;
  std::string bytes_;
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

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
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

// The loan readers store item by item: the items read before a failure, none after. The
// expected record is the same reads done one by one on the item reader.
template <class Record, class Reference, class LoanRead>
void checkLoanRead(std::string_view bytes, const std::string& file, Record sentinel,
                   Reference reference, LoanRead loanRead) {
  Record expected = sentinel;
  {
    DataReader r{std::string(bytes)};
    reference(r, expected);
  }
  Record got = sentinel;
  OneFile files(file, bytes);
  try {
    loanRead(files, got);
  } catch (const Failure& f) {
    require(f.text() == console::failure::kPastEnd, file + " failed with '" + f.text() + "'");
  }
  require(got == expected, file + " read differs from its items");
}

// Each step reads one item into the record; the first failure stops the rest.
template <class... Steps>
void readItems(DataReader& r, Steps... steps) {
  try {
    (steps(r), ...);
  } catch (const Failure&) {
  }
}

struct TermsView {
  LoanTerms t;
  bool operator==(const TermsView& o) const {
    return t.borrower == o.t.borrower && t.lender == o.t.lender &&
           sameBits(t.loanAmount, o.t.loanAmount) && sameBits(t.interestRate, o.t.interestRate) &&
           sameBits(t.contractMonths, o.t.contractMonths);
  }
};

struct BalanceView {
  LoanBalance b;
  bool operator==(const BalanceView& o) const {
    return sameBits(b.nextPaymentNumber, o.b.nextPaymentNumber) &&
           sameBits(b.currentBalance, o.b.currentBalance) &&
           b.lastPaymentDate == o.b.lastPaymentDate &&
           sameBits(b.lastPaymentAmount, o.b.lastPaymentAmount);
  }
};

void termsFile(std::string_view bytes) {
  const TermsView sentinel{{"borrower held", "lender held", -1.5, -2.5, -3.5f}};
  checkLoanRead(
      bytes, std::string(kName) + ".DAT", sentinel,
      [](DataReader& r, TermsView& v) {
        if (r.atEnd()) return;  // an empty terms file is read as nothing
        readItems(
            r, [&](DataReader& x) { v.t.borrower = x.readString(); },
            [&](DataReader& x) { v.t.lender = x.readString(); },
            [&](DataReader& x) { v.t.loanAmount = x.readDouble(); },
            [&](DataReader& x) { v.t.interestRate = x.readDouble(); },
            [&](DataReader& x) { v.t.contractMonths = x.readFloat(); });
      },
      [](console::Files& files, TermsView& v) { records::readTerms(files, kName, v.t); });
}

void balanceFile(std::string_view bytes) {
  const BalanceView sentinel{{-1.5f, -2.5, "date held", -3.5}};
  checkLoanRead(
      bytes, std::string(kName) + ".BAL", sentinel,
      [](DataReader& r, BalanceView& v) {
        readItems(
            r, [&](DataReader& x) { v.b.nextPaymentNumber = x.readFloat(); },
            [&](DataReader& x) { v.b.currentBalance = x.readDouble(); },
            [&](DataReader& x) { v.b.lastPaymentDate = x.readString(); },
            [&](DataReader& x) { v.b.lastPaymentAmount = x.readDouble(); });
      },
      [](console::Files& files, BalanceView& v) { records::readBalance(files, kName, v.b); });
}

// The log report's loop: a record per line until the end test, bounded by the size.
void paymentLog(std::string_view bytes) {
  OneFile files(std::string(kName) + ".LOG", bytes);
  PaymentRecordReader log(files, kName);
  std::size_t records = 0;
  while (!log.atEnd()) {
    PaymentRecord record;
    try {
      log.next(record);
    } catch (const Failure& f) {
      require(f.text() == console::failure::kPastEnd, "log failed with '" + f.text() + "'");
      require(log.atEnd(), "failed log read left characters");
      break;
    }
    for (double v : {static_cast<double>(record.paymentNumber),
                     static_cast<double>(record.dateNumber), record.recordRate,
                     record.paymentAmount, record.interestApplied, record.principalApplied,
                     record.newBalance})
      checkNumber(v);
    checkText(record.dateText, bytes.size());
    require(++records <= bytes.size(), "log gives records without taking characters");
  }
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
