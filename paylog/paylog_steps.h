#pragma once
// kt777o's failure policy: a step that fails ends the work in hand. The user is told on the
// failure row what failed (the loan's file and line where known), in the system's words, and
// what it means; then the program goes on at the file screen. Nothing is written after a
// failed step of the same piece of work.
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/failure.h"
#include "records/loan_files.h"
#include "suite/failure_row.h"

namespace paylog {

// What a failure means for the user.
namespace meaning {
inline constexpr const char* kNotPosted = "The payment was NOT posted.";
inline constexpr const char* kNothingWritten = "Nothing was written.";
inline constexpr const char* kNotOpened = "Not opened; mend or delete it.";
inline constexpr const char* kNotCompletedNoRoom = "Last posting not completed; make room.";
inline constexpr const char* kNotCompleted = "Last posting not completed.";
inline constexpr const char* kInLogOnly = "Posted; the balance follows at the next opening.";
inline constexpr const char* kUnconfirmed = "Posted, but the disk did not confirm it.";
inline constexpr const char* kNameNotKept = "Posted; the last file worked was not kept.";
inline constexpr const char* kLastFileNotKept = "The last file worked was not kept.";
inline constexpr const char* kNoLastFile = "The last file worked is not known.";
inline constexpr const char* kNotListed = "The loans on file cannot be listed.";
inline constexpr const char* kRateNotWritten = "The new rate was NOT written.";
inline constexpr const char* kNotDeleted = "Not all of the loan's files were deleted.";
inline constexpr const char* kNotShown = "The log cannot be shown.";
inline constexpr const char* kNotPrinted = "The log was not printed whole.";
inline constexpr const char* kFreshMain = "ktmain will start with its title screen.";
}  // namespace meaning

// The subject of a failure: the file and line a loan file's failure names, else `subject`.
inline std::string subjectOf(const console::Failure& f, std::string_view subject) {
  if (const auto* file = dynamic_cast<const records::FileFailure*>(&f)) return file->where();
  return std::string(subject);
}

inline void tellFailure(console::Console& con, const console::Failure& f, std::string_view subject,
                        std::string_view meaning) {
  suite::showFailure(con, subjectOf(f, subject), f.text(), meaning);
}

// Runs a step; false, with the user told, when it failed.
template <class Step>
bool stepOrTell(console::Console& con, std::string_view subject, std::string_view meaning,
                Step&& step) {
  try {
    step();
    return true;
  } catch (const console::Failure& f) {
    tellFailure(con, f, subject, meaning);
    return false;
  }
}

}  // namespace paylog
