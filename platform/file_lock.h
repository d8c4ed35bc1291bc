#pragma once
// One user per loan: open-file-description locks (fcntl F_OFD_SETLK) on a small lock file
// beside the loan's files, and on the loan's log when it has one. The kernel drops them when
// the holder closes them or dies, so a lock is never left stale; the empty lock file itself
// stays (removing it would race a new holder).
//
// The lock file can be deleted, replaced or written over by anyone who may write the
// directory; the log is the loan's own record and is only ever appended to or cut back. So a
// loan with a log is held on the log too, and a holder re-checks (reaffirm) that what it holds
// is still what the names lead to before it writes.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class FileLock {
 public:
  enum class Mode { Shared, Exclusive };
  // What a lock covers: the loan in hand (one run of the payment log at a time, from the
  // accepted name until it leaves the loan), or its files while they are written or read (a
  // posting against a reader, for the moment either takes). They are separate bytes of one
  // lock file, so a reader is kept out of a posting but not of a loan merely open.
  enum class Hold { Loan, Files };

  // Takes the lock of `name` (a data file name such as a loan's, matched ignoring case) in
  // `dir` without waiting, and the same lock on `alsoOn` (the loan's log) when that file is
  // there. nullopt when another holder has either in a conflicting mode; a Failure with the
  // system's text when nothing at all can be held. A lock file made here takes the write
  // permissions of the directory, so every user who may write the loan can lock it. In a
  // directory the user may not write, an exclusive lock falls back to a shared one on an
  // existing lock file (a writer elsewhere is still kept out). A shared hold of the files is
  // a reader's and never makes a lock file: with none it holds what `alsoOn` gives, or nothing.
  static std::optional<FileLock> tryTake(const std::filesystem::path& dir, std::string_view name,
                                         Mode mode, Hold hold = Hold::Loan,
                                         const std::filesystem::path& alsoOn = {});

  // tryTake again every `every` until `within` has passed: a holder about to finish is waited
  // for, one that stays is not. nullopt when it is still held then; a Failure as tryTake's.
  static std::optional<FileLock> takeWithin(const std::filesystem::path& dir, std::string_view name,
                                            Mode mode, Hold hold, std::chrono::milliseconds within,
                                            std::chrono::milliseconds every,
                                            const std::filesystem::path& alsoOn = {});

  // Whether every loan hold of `name` in `dir` this process has is still a hold: a file held
  // that is no longer the one of its name (deleted, replaced) is given up for the one there
  // now, and a log made since is taken too. False when another holder has the new one. True
  // when this process holds no loan of that name.
  static bool reaffirmLoan(const std::filesystem::path& dir, std::string_view name);

  // The lock file's name for a data file name: lower case, hidden from listings.
  static std::string lockFileName(std::string_view name);
  static constexpr std::string_view kPrefix = ".kt-lock-";
  static bool isLockFileName(std::string_view name) { return name.substr(0, kPrefix.size()) == kPrefix; }
  // Whether this user may create files in `dir` (and so lock files).
  static bool directoryWritable(const std::filesystem::path& dir);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  Mode mode() const;

  struct State;  // the descriptors held and the names they were taken by

 private:
  explicit FileLock(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace platform
