#include "export/log_rows.h"

#include <algorithm>
#include <cmath>

#include "export/export_error.h"
#include "records/log_dates.h"
#include "records/sound_loan.h"
#include "figures/payment_figures.h"

namespace ktexport {
namespace {

bool twoDigits(const std::string& s) {
  return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

}  // namespace

int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

namespace {

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  throw dataError(file + " line " + std::to_string(line) + ": " + what);
}

Cents cents(double value, const std::string& file, int line) {
  const std::optional<Cents> c = centsOf(value);
  if (!c) fail(file, line, "a figure beyond any amount of money");
  return *c;
}

bool blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

std::string storedDate(float dateNumber) {
  if (dateNumber >= 0 && dateNumber <= 999999 && std::floor(dateNumber) == dateNumber) {
    const std::string digits = std::to_string(static_cast<int>(dateNumber) + 1000000).substr(1);
    return digits.substr(0, 2) + "/" + digits.substr(2, 2) + "/" + digits.substr(4, 2);
  }
  std::string text = records::recordDateText(dateNumber);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::optional<std::string> isoDateOfNumber(float dateNumber) {
  if (!(dateNumber >= 10100 && dateNumber <= 123199) || std::floor(dateNumber) != dateNumber)
    return std::nullopt;
  const std::string text = records::recordDateText(dateNumber);
  const records::PaymentLineDate d = records::splitPaymentDate(dateNumber, text);
  if (!twoDigits(d.month) || !twoDigits(d.day) || !twoDigits(d.year)) return std::nullopt;
  const std::string year = records::fourDigitYear(text);
  const int month = std::stoi(d.month), day = std::stoi(d.day);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(month, std::stoi(year)))
    return std::nullopt;
  return year + "-" + d.month + "-" + d.day;
}

std::optional<std::string> isoDateOfText(std::string_view date) {
  return isoDateOfNumber(records::dateNumberOf(date));
}

namespace {

// Each posting numbers its line one on from the last. A new loan set up under a name on file
// starts again at 1 after the old loan's lines: that is two loans in one log, and which lines
// are whose cannot be told from the log alone.
void checkFollows(const std::string& file, const LoggedPayment& p,
                  const figures::PaymentRecord* previous) {
  const figures::PaymentRecord& r = p.record;
  if (previous && r.paymentNumber != static_cast<float>(previous->paymentNumber + 1.0F))
    fail(file, p.line,
         "payment " + plainNumber(r.paymentNumber) + " does not follow payment " +
             plainNumber(previous->paymentNumber));
}

// One log line in cents: the split adds up to the payment, and the new balance is the one
// before (the row before's, or for the first the one the report closes a year with) less the
// principal.
PaymentRow rowOf(const std::string& file, const LoggedPayment& p, const PaymentRow* previous,
                 bool texts) {
  const figures::PaymentRecord& r = p.record;
  PaymentRow row;
  row.line = p.line;
  if (texts) row.number = plainNumber(r.paymentNumber);
  const std::optional<std::string> date = isoDateOfNumber(r.dateNumber);
  row.dated = date.has_value();
  row.date = date ? *date : storedDate(r.dateNumber);
  if (texts) row.rate = plainNumber(r.recordRate);
  row.amount = cents(r.paymentAmount, file, p.line);
  row.interest = cents(r.interestApplied, file, p.line);
  row.principal = row.amount - row.interest;
  const Cents loggedPrincipal = cents(r.principalApplied, file, p.line);
  const Cents loggedBalance = cents(r.newBalance, file, p.line);
  if (row.principal != loggedPrincipal)
    fail(file, p.line,
         "the interest " + centsText(row.interest) + " and the principal " +
             centsText(loggedPrincipal) + " do not add up to the payment " +
             centsText(row.amount));
  const Cents before = previous ? previous->balance : cents(figures::balanceBefore(r), file, p.line);
  row.balance = before - row.principal;
  if (row.balance != loggedBalance)
    fail(file, p.line,
         "the new balance " + centsText(loggedBalance) + " is not the " + centsText(before) +
             " before it less the principal " + centsText(row.principal));
  return row;
}

// The balance file's figure and date, as the log's are checked.
void readBalanceSide(const LoanOnFile& loan, LoanLog& log) {
  const figures::LoanBalance& b = loan.balance;
  const std::optional<Cents> onFile = centsOf(b.currentBalance);
  if (!onFile) fail(loan.balanceFile, 2, "a figure beyond any amount of money");
  log.balanceOnFile = *onFile;
  if (blank(b.lastPaymentDate)) return;
  const std::optional<std::string> date = isoDateOfText(b.lastPaymentDate);
  log.lastPaymentDated = date.has_value();
  log.lastPaymentDate = date ? *date : utf8Text(b.lastPaymentDate);
}

// The balance file follows the log's last line, as kt777o opens a loan by.
void checkAgreement(const LoanOnFile& loan, const LoanLog& log, const figures::PaymentRecord& last,
                    const PaymentRow& lastRow) {
  const std::string& file = loan.logFile;
  const records::BalanceStanding standing = records::standingOf(loan.balance, last);
  if (!standing.sameBalance)
    fail(loan.balanceFile, 2,
         "the balance " + centsText(log.balanceOnFile) + " is not the " +
             centsText(lastRow.balance) + " that " + file + " ends with");
  if (standing.next != records::BalanceStanding::Next::AfterLast)
    fail(loan.balanceFile, 1,
         "the next payment number " + plainNumber(loan.balance.nextPaymentNumber) +
             " does not follow payment " + plainNumber(last.paymentNumber) + ", the last in " +
             file);
  // The same date as the log holds it, however the balance file spells it (kt777o 04/15/94,
  // existing 04 15 94), calendar date or not; one no six digits make is held to its 7 digits
  // in the log.
  if (blank(loan.balance.lastPaymentDate) ||
      storedDate(records::dateNumberOf(loan.balance.lastPaymentDate)) !=
          storedDate(last.dateNumber))
    fail(loan.balanceFile, 3,
         "the date of the last payment " +
             (log.lastPaymentDate.empty() ? std::string("(none)") : log.lastPaymentDate) +
             " is not the " + lastRow.date + " that " + file + " ends with");
}

// YYYYMMDD of an ISO date: the same order as the text's.
int dateKey(const std::string& iso) {
  return std::stoi(iso.substr(0, 4)) * 10000 + std::stoi(iso.substr(5, 2)) * 100 +
         std::stoi(iso.substr(8, 2));
}

}  // namespace

PaymentRow RowChain::add(const LoggedPayment& p) {
  checkFollows(file_, p, any_ ? &lastRecord_ : nullptr);
  PaymentRow row = rowOf(file_, p, any_ ? &lastRow_ : nullptr, texts_ == Texts::Written);
  lastRecord_ = p.record;
  lastRow_ = row;
  any_ = true;
  return row;
}

LoanLog loanLogOf(const LoanOnFile& loan) {
  LoanLog log;
  LoanLogLines lines(loan);
  RowChain chain(loan.logFile, RowChain::Texts::Unwritten);
  // Every line is read before the first that does not follow is refused, as a whole reading
  // would have it.
  std::optional<ExportError> broken;
  std::string earliest;
  int latest = 0;
  LoggedPayment p;
  while (lines.next(p)) {
    if (broken) continue;
    PaymentRow row;
    try {
      row = chain.add(p);
    } catch (const ExportError& e) {
      broken.emplace(e);
      continue;
    }
    if (log.rows++ == 0) log.opening = row.balance + row.principal;
    if (!row.dated && log.firstUndatedLine == 0) {
      log.firstUndatedLine = row.line;
      log.firstUndatedDate = row.date;
      log.earlier.clear();  // no journal is written of the log
    }
    if (log.firstUndatedLine != 0) continue;
    if (earliest.empty() || row.date < earliest) earliest = row.date;
    const int date = dateKey(row.date);
    if (date < latest) {
      // One dated no later and further down stands for any before it.
      while (!log.earlier.empty() && log.earlier.back().date >= date) log.earlier.pop_back();
      log.earlier.push_back({log.rows - 1, date});
    }
    latest = std::max(latest, date);
  }
  if (broken) throw *broken;
  log.digest = lines.digest();
  readBalanceSide(loan, log);
  if (log.rows == 0) {
    log.opening = log.balanceOnFile;
    if (log.lastPaymentDated) log.openingDate = log.lastPaymentDate;
    return log;
  }
  checkAgreement(loan, log, chain.lastRecord(), chain.lastRow());
  if (log.firstUndatedLine == 0) log.openingDate = earliest;
  return log;
}

LogRows::LogRows(const LoanOnFile& loan, const LoanLog& log)
    : loan_(loan), log_(log), lines_(loan), chain_(loan.logFile) {}

void LogRows::changed() const {
  throw dataError(loan_.logFile + ": changed while it was read");
}

bool LogRows::next(PaymentRow& row) {
  LoggedPayment p;
  if (!lines_.next(p)) {
    if (index_ != log_.rows || lines_.digest() != log_.digest) changed();
    return false;
  }
  if (index_ >= log_.rows) changed();
  row = chain_.add(p);
  checkable_ = false;
  if (log_.firstUndatedLine == 0) {
    const std::vector<LoanLog::Earlier>& earlier = log_.earlier;
    while (earlier_ < earlier.size() && earlier[earlier_].row <= index_) ++earlier_;
    latest_ = std::max(latest_, row.date);
    checkable_ = latest_ == row.date &&
                 !(earlier_ < earlier.size() && earlier[earlier_].date < dateKey(row.date));
  }
  ++index_;
  return true;
}

void requireCalendarDates(const LoanOnFile& loan, const LoanLog& log) {
  if (log.firstUndatedLine != 0)
    fail(loan.logFile, log.firstUndatedLine, log.firstUndatedDate + " is not a date");
  if (log.rows == 0 && !log.lastPaymentDated)
    fail(loan.balanceFile, 3, "'" + log.lastPaymentDate + "' is not a date");
}

}  // namespace ktexport
