#pragma once
// A loan's files as one record: opened only when they read whole and agree, a posting written
// all or nothing. The log line is the commit point of a posting: once it is on the disk the
// payment is posted, and a balance file left one posting behind is brought up from that line
// when the loan is next opened.
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_lock.h"
#include "console/files.h"
#include "records/loan_files.h"
#include "records/sound_loan.h"

namespace records {

// The balance file brought up from the log could not be written: the loan stays as the
// cut-off posting left it, and is brought up at an opening that can write.
class RollForwardFailure : public FileFailure {
 public:
  explicit RollForwardFailure(const FileFailure& f) : FileFailure(f) {}
};

struct OpenedLoan {
  LoanTerms terms;
  LoanBalance balance;
  // The balance file lagged its log by the last posting and was brought up to date from it.
  bool rolledForward = false;
};

// Reads the loan's files by the rules of a sound loan (records/sound_loan.h) and reconciles
// the balance with the log: it stands to the last line as standingOf has it (an empty log
// agrees with any balance). A balance file that names the log's last payment as the next one,
// on the balance before it, or that is missing beside a log with lines, is rewritten from the
// last line. Temporary files that a cut-off rewrite of the terms or the balance left are
// removed first. Throws FileFailure naming the file and line for anything else; writes nothing
// then. The caller holds the loan's lock.
OpenedLoan openLoanFiles(console::Files& files, std::string_view name);

// What a set-up cut off left under the name (Presence::HalfMade: terms, an empty log) removed;
// true when there was such a thing. Failures of the disk throw, naming the file. The caller
// holds the loan's lock.
bool clearHalfMadeLoan(console::Files& files, std::string_view name);

// The text of a loan another run has, or whose files a reader holds too long.
inline constexpr const char* kInUse = "In use by another user";

// The loan itself, for one run from the accepted name until it leaves the loan: on its lock
// file and on its log, so the lock file going or being replaced does not let a second run in.
// nullopt when another run has it; a Failure when nothing can be held (a directory that cannot
// be written, no log yet).
std::optional<platform::FileLock> takeLoan(const console::Files& files, std::string_view name);

// The loan's files held against readers while they are written (a posting, a roll-forward, a
// rate change, a delete), so a reader never sees half of it. A reader holds them for the moment
// it takes to read, so this waits a little, then throws Failure(kInUse). The loan's hold of this
// run is re-checked first (FileLock::reaffirmLoan): a second run that took the loan over a
// new lock file has it, and this write is refused with kInUse. Where no lock file can be had
// the files are held on the log; with no log either, nothing is held.
std::optional<platform::FileLock> holdFilesForWriting(const console::Files& files,
                                                     std::string_view name);

// One posting of a loan.
struct Posting {
  std::string name;
  LoanTerms terms;
  bool writeTerms = false;  // a new loan, where none is on file: its terms file is written first
  PaymentRecord record;
  LoanBalance balanceAfter;
};

enum class PostingOutcome {
  Posted,
  NotPosted,    // every file as before the posting (a new loan's terms file gone again)
  InLogOnly,    // the log line is in, the balance could not follow nor the line be taken back
  Unconfirmed,  // every file holds the posting, but the disk did not confirm the last step
};

struct PostingResult {
  PostingOutcome outcome = PostingOutcome::Posted;
  std::string file;     // the file whose step failed
  std::string failure;  // its failure's text
};

// Writes the terms file (new loans), appends the log line (the commit point) where the log's
// reader stops (a log with a code 26 or blank lines after its last line is rewritten whole
// without them, in one step, and put back whole if the posting is taken back), then rewrites
// the balance file; nothing is written after a
// failed step, and a log line whose balance could not follow is cut off again. The ending signals (platform/ending_signals.h) wait until it
// is done.
PostingResult postPayment(console::Files& files, const Posting& posting);

}  // namespace records
