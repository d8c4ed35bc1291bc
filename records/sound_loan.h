#pragma once
// What makes a loan's three files one record, in one place: kt777o opens a loan by these
// rules, existing's name check and ktexport go by them, so the programs never disagree about
// a loan.
//
// A sound loan: each file's text (up to a code 26, where the reader stops) ends with its line
// end and holds exactly the lines of its layout (blank lines after the last are no lines),
// every number finite; the log's lines are numbered one on from the line before,
// each line's new balance is the line before's less its principal, to the cent (the cents a
// posting splits a payment by: a posting works from the balance as held, so the chain holds
// in cents, not in the figures' last digits);
// and the balance file follows the last line (standingOf): its next number, its balance, its
// date.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/files.h"
#include "figures/loan.h"

namespace records {

// The texts of files that read whole but do not agree.
namespace disagreement {
inline constexpr const char* kBalanceAhead = "Ahead of the log";
inline constexpr const char* kBalanceBehind = "Behind the log";
inline constexpr const char* kOtherBalance = "Not the balance of the log";
inline constexpr const char* kOtherDate = "Not the date of the log";
}  // namespace disagreement

// The texts of the lines a sound loan cannot have. Short: they go on the failure row after
// the file and line, with what it means.
namespace unsound {
inline constexpr const char* kNoLineEnd = "No line end";         // the last line was cut
inline constexpr const char* kExtraLine = "Extra line";          // a line past the layout
inline constexpr const char* kOutOfSequence = "Out of sequence"; // not the payment after
inline constexpr const char* kBadBalance = "Bad balance";        // not the one before less
}  // namespace unsound

// What existing and kt777o's N say of a name that has a loan on file.
inline constexpr const char* kAlreadyOnFile = "Already on file";
inline constexpr const char* kGiveAnotherName = "Give another name.";

// How a balance file stands to the last line of its log. Both come from one figure by one
// writer, so they are compared as held, not to the cent: a balance a hand moved by less than
// a cent is not the log's.
struct BalanceStanding {
  enum class Next {
    AfterLast,  // the balance names the payment after the last one logged
    Last,       // the last one logged: the balance file one posting behind
    Ahead,
    Behind,
  };
  bool sameBalance = false;  // it holds the last line's new balance
  bool sameDate = false;     // its date is the last line's, as that line holds it
  Next next = Next::AfterLast;
  bool agrees() const { return sameBalance && sameDate && next == Next::AfterLast; }
};

BalanceStanding standingOf(const figures::LoanBalance& balance, const figures::PaymentRecord& last);

// A loan's files read whole and checked by the rules above, all but the balance's standing to
// the last line (the opener's to reconcile). Throws a FileFailure (records/loan_files.h)
// naming the file and the line of the first thing that breaks them.
struct LoanOnDisk {
  figures::LoanTerms terms;
  std::optional<figures::LoanBalance> balance;  // none: no balance file
  std::vector<figures::PaymentRecord> log;
  // Where the log's reader stops: a code 26, or the end of the file. A posting writes its line
  // there.
  std::uintmax_t logEnd = 0;
  std::uintmax_t logSize = 0;  // bytes of the file, 0 when there is none
};
LoanOnDisk readLoanOnDisk(const console::Files& files, std::string_view name);

// The log line `r` (line `line` of `file`) after `previous` (none for the first line): its
// number and its balance. Throws the FileFailure naming the line.
void checkLogLine(const std::string& file, int line, const figures::PaymentRecord* previous,
                  const figures::PaymentRecord& r);

// What is on file under a name. A set-up cut off (existing's or a new loan's first posting)
// leaves at most the terms and an empty log, with no balance file and no payment: no record
// of money, and no loan.
enum class Presence { Absent, HalfMade, OnFile };
Presence presenceOf(const console::Files& files, std::string_view name);

}  // namespace records
