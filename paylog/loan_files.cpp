#include "paylog/loan_files.h"

#include <algorithm>
#include <limits>
#include <string>

#include "console/failure.h"
#include "console/number_text.h"
#include "suite/suite.h"

namespace paylog {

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

void checkedRemove(Files& files, const std::string& file, std::string& firstFailure) {
  try {
    files.remove(file);
  } catch (const Failure& f) {
    if (firstFailure.empty()) firstFailure = f.text();
  }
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
  files.replace(fileOf(name, ".DAT"), w.bytes());
}

void readTerms(Files& files, std::string_view name, LoanTerms& terms) {
  DataReader r(files.read(fileOf(name, ".DAT")));
  if (r.atEnd()) return;
  terms.borrower = r.readString();
  terms.lender = r.readString();
  terms.loanAmount = r.readDouble();
  terms.interestRate = r.readDouble();
  terms.contractMonths = r.readFloat();
}

void writeBalance(Files& files, std::string_view name, const LoanBalance& balance) {
  DataWriter w;
  w.number(balance.nextPaymentNumber).endLine();
  w.number(balance.currentBalance).endLine();
  w.text(textItem(balance.lastPaymentDate)).endLine();
  w.number(balance.lastPaymentAmount).endLine();
  files.replace(fileOf(name, ".BAL"), w.bytes());
}

void writeExistingBalance(Files& files, std::string_view name, float nextPaymentNumber,
                          float currentBalance, std::string_view lastPaymentDate) {
  DataWriter w;
  w.number(nextPaymentNumber).endLine();
  w.number(currentBalance).endLine();
  w.text(textItem(lastPaymentDate)).endLine();
  files.replace(fileOf(name, ".BAL"), w.bytes());
}

void readBalance(Files& files, std::string_view name, LoanBalance& balance) {
  DataReader r(files.read(fileOf(name, ".BAL")));
  balance.nextPaymentNumber = r.readFloat();
  balance.currentBalance = r.readDouble();
  balance.lastPaymentDate = r.readString();
  balance.lastPaymentAmount = r.readDouble();
}

// One statement: the eight items with a zone between each and the next. The date text is the
// number text of the date number, written as it is (its leading blank is the reader's to skip).
void appendPaymentRecord(Files& files, std::string_view name, const PaymentRecord& record) {
  DataWriter w;
  w.number(record.paymentNumber).zone();
  w.number(record.dateNumber).zone();
  w.number(record.recordRate).zone();
  w.number(record.paymentAmount).zone();
  w.number(record.interestApplied).zone();
  w.number(record.principalApplied).zone();
  w.number(record.newBalance).zone();
  w.text(record.dateText).endLine();
  files.append(fileOf(name, ".LOG"), w.bytes());
}

void touchPaymentLog(Files& files, std::string_view name) {
  files.append(fileOf(name, ".LOG"), "");
}

// Each file is its own step: a missing one does not keep the others. The first failure is
// reported once all three were tried.
void deleteLoanFiles(Files& files, std::string_view name) {
  std::string firstFailure;
  checkedRemove(files, fileOf(name, ".BAL"), firstFailure);
  checkedRemove(files, fileOf(name, ".LOG"), firstFailure);
  checkedRemove(files, fileOf(name, ".dat"), firstFailure);
  if (!firstFailure.empty()) throw Failure(firstFailure);
}

std::string readLastFileWorked(Files& files) {
  return DataReader(files.read(suite::kLastFileWorked)).readString();
}

void writeLastFileWorked(Files& files, std::string_view name) {
  files.replace(suite::kLastFileWorked, DataWriter().text(textItem(name)).endLine().bytes());
}

PaymentRecordReader::PaymentRecordReader(Files& files, std::string_view name)
    : reader_(files.read(fileOf(name, ".LOG"))) {}

bool PaymentRecordReader::atEnd() const { return reader_.atEnd(); }

void PaymentRecordReader::next(PaymentRecord& record) {
  record.paymentNumber = reader_.readFloat();
  record.dateNumber = reader_.readFloat();
  record.recordRate = reader_.readDouble();
  record.paymentAmount = reader_.readDouble();
  record.interestApplied = reader_.readDouble();
  record.principalApplied = reader_.readDouble();
  record.newBalance = reader_.readDouble();
  record.dateText = reader_.readString();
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

}  // namespace paylog
