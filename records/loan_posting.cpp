#include "records/loan_posting.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <vector>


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

std::optional<platform::FileLock> takeLoan(const Files& files, std::string_view name) {
  return platform::FileLock::tryTake(files.dir(), name, platform::FileLock::Mode::Exclusive,
                                     platform::FileLock::Hold::Loan, files.resolve(logFile(name)));
}

std::optional<platform::FileLock> holdFilesForWriting(const Files& files, std::string_view name) {
  using namespace std::chrono_literals;
  // The loan this run holds may have lost its lock file to a delete or a replace meanwhile.
  if (!platform::FileLock::reaffirmLoan(files.dir(), name)) throw Failure(kInUse);
  std::optional<platform::FileLock> lock;
  try {
    lock = platform::FileLock::takeWithin(files.dir(), name, platform::FileLock::Mode::Exclusive,
                                          platform::FileLock::Hold::Files, 2s, 50ms,
                                          files.resolve(logFile(name)));
  } catch (const Failure&) {
    return std::nullopt;
  }
  if (!lock) throw Failure(kInUse);
  return lock;
}

namespace {

// Hidden and never read: one that cannot go now goes at a later opening.
void removeStaleTemps(Files& files, std::string_view name) {
  try {
    files.removeTempsOf({termsFile(name), balanceFile(name)});
  } catch (const Failure&) {
  }
}

// The log's last two lines, what the balance follows.
struct LogEnd {
  std::optional<PaymentRecord> last, before;
};

LogEnd endOf(const std::vector<PaymentRecord>& log) {
  LogEnd end;
  if (!log.empty()) end.last = log.back();
  if (log.size() > 1) end.before = log[log.size() - 2];
  return end;
}

// The balance the loan opens on; a balance file missing or one posting behind is brought up
// from the log's last line (rolledForward).
LoanBalance reconciled(Files& files, std::string_view name, std::optional<LoanBalance> balance,
                       const LogEnd& log, bool& rolledForward) {
  using Next = BalanceStanding::Next;
  const std::string bal = balanceFile(name);
  if (!log.last) {
    if (!balance) throw FileFailure(bal, 0, failure::kFileNotFound);
    return *balance;
  }
  const PaymentRecord& last = *log.last;
  const std::optional<BalanceStanding> standing =
      balance ? std::optional(standingOf(*balance, last)) : std::nullopt;
  if (standing && standing->next == Next::AfterLast) {
    if (!standing->sameBalance) throw FileFailure(bal, 2, disagreement::kOtherBalance);
    if (!standing->sameDate) throw FileFailure(bal, 3, disagreement::kOtherDate);
    return *balance;
  }
  if (standing && standing->next == Next::Ahead)
    throw FileFailure(bal, 1, disagreement::kBalanceAhead);
  if (standing && standing->next == Next::Behind)
    throw FileFailure(bal, 1, disagreement::kBalanceBehind);
  if (balance && !heldBefore(balance->currentBalance, last, log.before))
    throw FileFailure(bal, 2, disagreement::kOtherBalance);
  const LoanBalance forward{last.paymentNumber + 1, last.newBalance, dateOf(last),
                            last.paymentAmount};
  const auto held = holdFilesForWriting(files, name);
  try {
    writeBalance(files, name, forward);
  } catch (const FileFailure& f) {
    throw RollForwardFailure(f);
  }
  rolledForward = true;
  return forward;
}

}  // namespace

OpenedLoan openLoanFiles(Files& files, std::string_view name) {
  removeStaleTemps(files, name);
  LoanOnDisk disk = readLoanOnDisk(files, name);
  OpenedLoan loan;
  loan.terms = disk.terms;
  if (!figures::storableLoan(loan.terms, loan.terms.loanAmount))
    throw FileFailure(termsFile(name), 3, damage::kOverflow);
  loan.balance =
      reconciled(files, name, std::move(disk.balance), endOf(disk.log), loan.rolledForward);
  if (!figures::storableLoan(loan.terms, loan.balance.currentBalance) ||
      !figures::storableAmount(loan.balance.lastPaymentAmount))
    throw FileFailure(balanceFile(name), 2, damage::kOverflow);
  return loan;
}

bool clearHalfMadeLoan(Files& files, std::string_view name) {
  if (presenceOf(files, name) != Presence::HalfMade) return false;
  const auto held = holdFilesForWriting(files, name);
  removeStaleTemps(files, name);
  deleteLoanFiles(files, name);
  return true;
}

namespace {

// The steps of one posting, each undoing what went before when it fails. A step gives the
// posting's result when the posting stops there, nothing when it goes on.
class PostingSteps {
 public:
  PostingSteps(Files& files, const Posting& p)
      : files_(files), p_(p), dat_(termsFile(p.name)), log_(logFile(p.name)) {}

  // Every file the posting is to write, before any is: one that may not be written (a link,
  // write-protected) stops it with nothing changed.
  std::optional<PostingResult> checkWritable() {
    std::vector<std::string> written{log_, balanceFile(p_.name)};
    if (p_.writeTerms) written.push_back(dat_);
    for (const std::string& file : written) {
      try {
        files_.checkWritable(file);
      } catch (const Failure& f) {
        return PostingResult{PostingOutcome::NotPosted, file, f.text()};
      }
    }
    return std::nullopt;
  }

  // A new loan goes only where no loan is on file: a set-up cut off leaves none.
  std::optional<PostingResult> writeNewTerms() {
    if (!p_.writeTerms) return std::nullopt;
    try {
      if (presenceOf(files_, p_.name) == Presence::OnFile)
        return PostingResult{PostingOutcome::NotPosted, p_.name, kAlreadyOnFile};
      writeTerms(files_, p_.name, p_.terms);
    } catch (const FileFailure& f) {
      return notPosted(f.file(), f.text());
    } catch (const Failure& f) {
      return PostingResult{PostingOutcome::NotPosted, dat_, f.text()};
    }
    return std::nullopt;
  }

  // Where the log's reader stops. A code 26 or blank lines after the last line go with the
  // line in one step: the log is then rewritten whole (temporary file and rename) rather than
  // appended to, so a cut leaves it as it was or with the line where the next reading looks.
  std::optional<PostingResult> measureLog() {
    try {
      std::string bytes = files_.read(log_);
      const LoanFileLines lines(log_, bytes);
      logSize_ = bytes.size();
      if (lines.endOf(lines.count()) < bytes.size()) {
        rewrittenFrom_ = bytes;
        bytes.resize(static_cast<std::size_t>(lines.endOf(lines.count())));
        headOfLog_ = std::move(bytes);
      }
    } catch (const Failure& f) {
      if (!missing(f)) return notPosted(log_, f.text());
    }
    return std::nullopt;
  }

  // The commit point.
  std::optional<PostingResult> appendLine() {
    try {
      if (rewrittenFrom_)
        files_.replace(log_, headOfLog_ + paymentRecordBytes(p_.record));
      else
        appendPaymentRecord(files_, p_.name, p_.record);
    } catch (const FileFailure& f) {
      return undone(f);
    } catch (const Failure& f) {
      return undone(FileFailure(log_, 0, f.text()));
    }
    return std::nullopt;
  }

  std::optional<PostingResult> writeBalanceAfter() {
    try {
      writeBalance(files_, p_.name, p_.balanceAfter);
    } catch (const FileFailure& f) {
      // Put in place, only not known to be on the disk: the posting stands.
      std::string now;
      try {
        now = files_.read(balanceFile(p_.name));
      } catch (const Failure&) {
      }
      if (now == balanceBytes(p_.balanceAfter))
        return PostingResult{PostingOutcome::Unconfirmed, f.file(), f.text()};
      return undone(f);
    }
    return std::nullopt;
  }

 private:
  // A new loan's terms go again: without its first line it is no loan.
  PostingResult notPosted(const std::string& file, const std::string& text) {
    if (p_.writeTerms) removeQuietly(files_, dat_);
    return PostingResult{PostingOutcome::NotPosted, file, text};
  }

  // The log back as it was, then the rest; InLogOnly when the log cannot be known to be so.
  PostingResult undone(const FileFailure& f) {
    if (!takeBack()) return PostingResult{PostingOutcome::InLogOnly, f.file(), f.text()};
    return notPosted(f.file(), f.text());
  }

  bool takeBack() {
    if (!logSize_) {
      removeQuietly(files_, log_);
      return !files_.exists(log_);
    }
    try {
      if (rewrittenFrom_)
        files_.replace(log_, *rewrittenFrom_);
      else
        files_.truncate(log_, *logSize_);
      return true;
    } catch (const Failure&) {
      try {
        return files_.read(log_).size() == *logSize_;
      } catch (const Failure&) {
        return false;
      }
    }
  }

  Files& files_;
  const Posting& p_;
  const std::string dat_, log_;
  std::optional<std::uintmax_t> logSize_;  // none: no log yet
  // A log rewritten whole: its bytes before, and the ones the line goes after.
  std::optional<std::string> rewrittenFrom_;
  std::string headOfLog_;
};

}  // namespace

PostingResult postPayment(Files& files, const Posting& p) {
  // An ending signal that comes meanwhile ends the program once every file of the posting is
  // in place.
  const platform::EndingSignalsHeld held;
  std::optional<platform::FileLock> filesHeld;
  try {
    filesHeld = holdFilesForWriting(files, p.name);
  } catch (const Failure& f) {
    return PostingResult{PostingOutcome::NotPosted, p.name, f.text()};
  }
  PostingSteps steps(files, p);
  for (auto step : {&PostingSteps::checkWritable, &PostingSteps::writeNewTerms, &PostingSteps::measureLog,
                    &PostingSteps::appendLine, &PostingSteps::writeBalanceAfter}) {
    if (std::optional<PostingResult> stopped = (steps.*step)()) return *stopped;
  }
  return {};
}

}  // namespace records
