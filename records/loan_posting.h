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

// Reads the terms, the balance and the log of `name` whole and reconciles them: the balance
// stands to the log's last line as records/sound_loan.h has it (an empty log agrees with any
// balance). A balance file that names the log's last payment as the next one, on the
// balance before it, or that is missing beside a log with lines, is rewritten from the last
// line. Temporary files that a cut-off rewrite of the terms or the balance left are removed
// first. Throws FileFailure naming the file and line for anything else; writes nothing then.
// The caller holds the loan's lock.
OpenedLoan openLoanFiles(console::Files& files, std::string_view name);

// The text of a loan another run has, or whose files a reader holds too long.
inline constexpr const char* kInUse = "In use by another user";

// The loan's files held against readers while they are written (a posting, a roll-forward, a
// rate change, a delete), so a reader never sees half of it. A reader holds them for the moment
// it takes to read, so this waits a little, then throws Failure(kInUse). Holds nothing in a
// directory where no lock file can be had: nothing can be written there either.
std::optional<platform::FileLock> holdFilesForWriting(const console::Files& files,
                                                     std::string_view name);

// One posting of a loan.
struct Posting {
  std::string name;
  LoanTerms terms;
  bool writeTerms = false;  // a new loan: its terms file is written first
  PaymentRecord record;
  LoanBalance balanceAfter;
};

enum class PostingOutcome {
  Posted,
  NotPosted,    // every file as before the posting (a new loan's terms file may stay)
  InLogOnly,    // the log line is in, the balance could not follow nor the line be taken back
  Unconfirmed,  // every file holds the posting, but the disk did not confirm the last step
};

struct PostingResult {
  PostingOutcome outcome = PostingOutcome::Posted;
  std::string file;     // the file whose step failed
  std::string failure;  // its failure's text
};

// Writes the terms file (new loans), appends the log line (the commit point), then rewrites
// the balance file; nothing is written after a failed step, and a log line whose balance could
// not follow is cut off again. The ending signals (platform/ending_signals.h) wait until it
// is done.
PostingResult postPayment(console::Files& files, const Posting& posting);

}  // namespace records
