#include "records/loan_posting.h"

#include <chrono>
#include <cmath>
#include <optional>


#include "console/cents.h"
#include "platform/ending_signals.h"
#include "console/failure.h"
#include "records/log_dates.h"
#include "figures/payment_figures.h"

namespace records {

namespace {

using console::Failure;
using console::Files;
namespace failure = console::failure;

bool missing(const Failure& f) { return f.text() == failure::kFileNotFound; }

// mm/dd/yy from a log line's date number, as the date entry writes a typed date.
std::string dateOf(const PaymentRecord& record) {
  const PaymentLineDate d = splitPaymentDate(record.dateNumber, recordDateText(record.dateNumber));
  return d.month + "/" + d.day + "/" + d.year;
}

// Whether a balance file one posting behind holds what the balance was before the last line.
bool heldBefore(double balance, const PaymentRecord& last, const std::optional<PaymentRecord>& before) {
  if (before) return balance == before->newBalance;
  return std::fabs(console::centRound(balance) - figures::balanceBefore(last)) < 0.005;
}

void removeQuietly(Files& files, const std::string& file) {
  try {
    files.remove(file);
  } catch (const Failure&) {
    // What is left is a state a posting can leave anyway; the failure that stopped it is told.
  }
}

}  // namespace

std::optional<platform::FileLock> holdFilesForWriting(const Files& files, std::string_view name) {
  using namespace std::chrono_literals;
  std::optional<platform::FileLock> lock;
  try {
    lock = platform::FileLock::takeWithin(files.dir(), name, platform::FileLock::Mode::Exclusive,
                                          platform::FileLock::Hold::Files, 2s, 50ms);
  } catch (const Failure&) {
    return std::nullopt;
  }
  if (!lock) throw Failure(kInUse);
  return lock;
}

OpenedLoan openLoanFiles(Files& files, std::string_view name) {
  const std::string dat = termsFile(name), bal = balanceFile(name), log = logFile(name);
  for (const std::string& file : {dat, bal}) {
    try {
      files.removeTempsOf(file);
    } catch (const Failure&) {
      // Hidden and never read: one that cannot go now goes at a later opening.
    }
  }
  OpenedLoan loan;
  loan.terms = readTermsWhole(files, name);
  if (!figures::storableLoan(loan.terms, loan.terms.loanAmount))
    throw FileFailure(dat, 3, damage::kOverflow);

  std::optional<LoanBalance> balance;
  try {
    balance = readBalanceWhole(files, name);
  } catch (const FileFailure& f) {
    if (f.line() != 0 || !missing(f)) throw;
  }

  // Lines that do not read are the report's to name; the last one must read, it is what the
  // balance follows.
  PaymentLogReader reader(files, name);
  std::optional<PaymentRecord> last, before;
  while (!reader.atEnd()) {
    try {
      PaymentRecord r = reader.next();
      before = last;
      last = r;
    } catch (const FileFailure&) {
      if (reader.atEnd()) throw;
      last.reset();
    }
  }

  if (!last) {
    if (!balance) throw FileFailure(bal, 0, failure::kFileNotFound);
  } else if (balance && balance->nextPaymentNumber == last->paymentNumber + 1) {
    if (balance->currentBalance != last->newBalance)
      throw FileFailure(bal, 2, disagreement::kOtherBalance);
  } else if (!balance || balance->nextPaymentNumber == last->paymentNumber) {
    if (balance && !heldBefore(balance->currentBalance, *last, before))
      throw FileFailure(bal, 2, disagreement::kOtherBalance);
    balance = LoanBalance{last->paymentNumber + 1, last->newBalance, dateOf(*last),
                          last->paymentAmount};
    const auto held = holdFilesForWriting(files, name);
    writeBalance(files, name, *balance);
    loan.rolledForward = true;
  } else if (balance->nextPaymentNumber > last->paymentNumber) {
    throw FileFailure(bal, 1, disagreement::kBalanceAhead);
  } else {
    throw FileFailure(bal, 1, disagreement::kBalanceBehind);
  }
  if (!figures::storableLoan(loan.terms, balance->currentBalance) ||
      !figures::storableAmount(balance->lastPaymentAmount))
    throw FileFailure(bal, 2, damage::kOverflow);
  loan.balance = *balance;
  return loan;
}

PostingResult postPayment(Files& files, const Posting& p) {
  // An ending signal that comes meanwhile ends the program once every file of the posting is
  // in place.
  const platform::EndingSignalsHeld held;
  const std::string dat = termsFile(p.name), bal = balanceFile(p.name), log = logFile(p.name);
  std::optional<platform::FileLock> filesHeld;
  try {
    filesHeld = holdFilesForWriting(files, p.name);
  } catch (const Failure& f) {
    return PostingResult{PostingOutcome::NotPosted, p.name, f.text()};
  }
  // A new loan set up under a name on file replaces its terms: the old ones go back if the
  // posting does not go through, so the files on disk keep agreeing with each other.
  std::optional<std::string> oldTerms;
  auto notPosted = [&](const std::string& file, const std::string& text) {
    if (p.writeTerms) {
      if (!oldTerms) {
        removeQuietly(files, dat);
      } else {
        try {
          files.replace(dat, *oldTerms);
        } catch (const Failure&) {
          // The old terms could not go back either: the failed step's message stands.
        }
      }
    }
    return PostingResult{PostingOutcome::NotPosted, file, text};
  };

  if (p.writeTerms) {
    try {
      oldTerms = files.read(dat);
    } catch (const Failure& f) {
      if (!missing(f)) return PostingResult{PostingOutcome::NotPosted, dat, f.text()};
    }
    try {
      writeTerms(files, p.name, p.terms);
    } catch (const FileFailure& f) {
      return notPosted(f.file(), f.text());
    }
  }

  std::optional<std::uintmax_t> logSize;  // none: no log yet
  try {
    logSize = files.read(log).size();
  } catch (const Failure& f) {
    if (!missing(f)) return notPosted(log, f.text());
  }
  // The log back as it was; false when that cannot be known.
  auto takeBack = [&] {
    if (!logSize) {
      removeQuietly(files, log);
      return !files.exists(log);
    }
    try {
      files.truncate(log, *logSize);
      return true;
    } catch (const Failure&) {
      try {
        return files.read(log).size() == *logSize;
      } catch (const Failure&) {
        return false;
      }
    }
  };

  try {
    appendPaymentRecord(files, p.name, p.record);
  } catch (const FileFailure& f) {
    if (!takeBack()) return {PostingOutcome::InLogOnly, f.file(), f.text()};
    return notPosted(f.file(), f.text());
  }

  try {
    writeBalance(files, p.name, p.balanceAfter);
  } catch (const FileFailure& f) {
    // Put in place, only not known to be on the disk: the posting stands.
    std::string now;
    try {
      now = files.read(bal);
    } catch (const Failure&) {
    }
    if (now == balanceBytes(p.balanceAfter)) return {PostingOutcome::Unconfirmed, f.file(), f.text()};
    if (!takeBack()) return {PostingOutcome::InLogOnly, f.file(), f.text()};
    return notPosted(f.file(), f.text());
  }
  return {};
}

}  // namespace records
