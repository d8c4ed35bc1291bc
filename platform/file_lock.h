#pragma once
// One user per loan: an open-file-description lock (fcntl F_OFD_SETLK) on a small lock file
// beside the loan's files. The kernel drops it when the holder closes it or dies, so a lock is
// never left stale; the empty lock file itself stays (removing it would race a new holder).
#include <chrono>
#include <filesystem>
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
  // `dir` without waiting. nullopt when another holder has it in a conflicting mode; a
  // Failure with the system's text when the lock file cannot be had. In a directory the user
  // may not write, an exclusive lock falls back to a shared one on an existing lock file (a
  // writer elsewhere is still kept out), and a shared lock with no lock file holds nothing
  // (no writer can have one either).
  static std::optional<FileLock> tryTake(const std::filesystem::path& dir, std::string_view name,
                                         Mode mode, Hold hold = Hold::Loan);

  // tryTake again every `every` until `within` has passed: a holder about to finish is waited
  // for, one that stays is not. nullopt when it is still held then; a Failure as tryTake's.
  static std::optional<FileLock> takeWithin(const std::filesystem::path& dir, std::string_view name,
                                            Mode mode, Hold hold, std::chrono::milliseconds within,
                                            std::chrono::milliseconds every);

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

  Mode mode() const { return mode_; }

 private:
  FileLock(int fd, Mode mode) : fd_(fd), mode_(mode) {}
  int fd_ = -1;
  Mode mode_ = Mode::Shared;
};

}  // namespace platform
