#include "records/sound_loan.h"

#include <cmath>
#include <optional>

#include "console/cents.h"
#include "console/failure.h"
#include "figures/payment_figures.h"
#include "records/loan_files.h"
#include "records/log_dates.h"

namespace records {

namespace {

using console::Files;

constexpr int kTermsLines = 5;
constexpr int kBalanceLines = 4;

// A figure in whole cents, by the rounding a posting splits a payment with; none beyond any
// amount the suite can hold.
std::optional<long long> centsOf(double value) {
  if (!figures::storableAmount(value) || std::fabs(value) >= 1e15) return std::nullopt;
  return std::llround(console::centRound(value) * 100);
}

long long centsOn(const std::string& file, int line, double value) {
  const std::optional<long long> c = centsOf(value);
  if (!c) throw FileFailure(file, line, damage::kOverflow);
  return *c;
}

// The last line that holds more than blanks ends with its line end (a cut one does not), and
// no line stands past the layout. Blank lines after the last are no lines.
void checkLayout(const LoanFileLines& f, int layoutLines) {
  if (f.count() > 0 && !f.lineEnded(f.count()))
    throw FileFailure(f.file(), f.count(), unsound::kNoLineEnd);
  if (f.count() > layoutLines) throw FileFailure(f.file(), layoutLines + 1, unsound::kExtraLine);
}

// The file's lines, or none when it is missing.
std::optional<LoanFileLines> linesIfAny(const Files& files, const std::string& file) {
  try {
    return LoanFileLines(files, file);
  } catch (const FileFailure& f) {
    if (f.line() != 0 || f.text() != console::failure::kFileNotFound) throw;
  }
  return std::nullopt;
}

}  // namespace

BalanceStanding standingOf(const figures::LoanBalance& balance, const figures::PaymentRecord& last) {
  using Next = BalanceStanding::Next;
  BalanceStanding s;
  s.sameBalance = balance.currentBalance == last.newBalance;
  // As the log line's date was made from the date text: through its 32-bit number.
  s.sameDate = recordDateText(dateNumberOf(balance.lastPaymentDate)) ==
               recordDateText(last.dateNumber);
  // Payment numbers are 32-bit figures: the one after the last is worked in that width.
  const float after = last.paymentNumber + 1.0F;
  if (balance.nextPaymentNumber == after)
    s.next = Next::AfterLast;
  else if (balance.nextPaymentNumber == last.paymentNumber)
    s.next = Next::Last;
  else if (balance.nextPaymentNumber > last.paymentNumber)
    s.next = Next::Ahead;
  else
    s.next = Next::Behind;
  return s;
}

void checkLogLine(const std::string& file, int line, const figures::PaymentRecord* previous,
                  const figures::PaymentRecord& r) {
  if (previous && r.paymentNumber != static_cast<float>(previous->paymentNumber + 1.0F))
    throw FileFailure(file, line, unsound::kOutOfSequence);
  const long long principal = centsOn(file, line, r.principalApplied);
  const long long balance = centsOn(file, line, r.newBalance);
  if (previous && balance != centsOn(file, line - 1, previous->newBalance) - principal)
    throw FileFailure(file, line, unsound::kBadBalance);
}

LoanOnDisk readLoanOnDisk(const Files& files, std::string_view name) {
  LoanOnDisk loan;
  const LoanFileLines terms(files, termsFile(name));
  checkLayout(terms, kTermsLines);
  loan.terms = termsOf(terms);

  if (const std::optional<LoanFileLines> balance = linesIfAny(files, balanceFile(name))) {
    checkLayout(*balance, kBalanceLines);
    loan.balance = balanceOf(*balance);
  }

  if (const std::optional<LoanFileLines> log = linesIfAny(files, logFile(name))) {
    if (log->count() > 0 && !log->lineEnded(log->count()))
      throw FileFailure(log->file(), log->count(), unsound::kNoLineEnd);
    loan.log.reserve(static_cast<std::size_t>(log->count()));
    for (int n = 1; n <= log->count(); ++n) {
      const figures::PaymentRecord r = recordOn(*log, n);
      checkLogLine(log->file(), n, loan.log.empty() ? nullptr : &loan.log.back(), r);
      loan.log.push_back(r);
    }
    loan.logEnd = log->endOf(log->count());
    loan.logSize = log->size();
  }
  return loan;
}

Presence presenceOf(const Files& files, std::string_view name) {
  const std::string log = logFile(name);
  const bool terms = files.exists(termsFile(name));
  bool logged = files.exists(log);
  if (files.exists(balanceFile(name))) return Presence::OnFile;
  if (logged) {
    try {
      if (!files.read(log).empty()) return Presence::OnFile;
    } catch (const console::Failure& f) {
      if (f.text() != console::failure::kFileNotFound) throw;
      logged = false;
    }
  }
  return terms || logged ? Presence::HalfMade : Presence::Absent;
}

}  // namespace records
