#include "platform/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "console/ascii.h"
#include "console/failure.h"
#include "platform/disk_files.h"

namespace platform {

using namespace console;

namespace {

Failure lockFailure(int err) { return osFailure(err, failure::kPathNotFound); }

bool permissionError(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// F_OFD_SETLK on the byte of the hold; false when another holder conflicts.
bool setLock(int fd, short type, FileLock::Hold hold) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = hold == FileLock::Hold::Loan ? 0 : 1;
  lock.l_len = 1;
  lock.l_pid = 0;
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return false;
    const int err = errno;
    ::close(fd);
    throw lockFailure(err);
  }
  return true;
}

}  // namespace

std::optional<FileLock> FileLock::takeWithin(const std::filesystem::path& dir, std::string_view name,
                                             Mode mode, Hold hold, std::chrono::milliseconds within,
                                             std::chrono::milliseconds every) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    if (std::optional<FileLock> lock = tryTake(dir, name, mode, hold)) return lock;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= left.zero()) return std::nullopt;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(every, left));
  }
}

std::string FileLock::lockFileName(std::string_view name) {
  std::string out(kPrefix);
  return out + asciiLowered(name);
}

std::optional<FileLock> FileLock::tryTake(const std::filesystem::path& dir, std::string_view name,
                                          Mode mode, Hold hold) {
  const std::string path = (dir / lockFileName(name)).string();
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
  int err = errno;
  Mode held = mode;
  // Only where this user can write nothing at all may an exclusive lock make do with a shared
  // one: a lock file another user made, in a directory both write, must not let two in.
  if (fd < 0 && permissionError(err) &&
      (mode == Mode::Shared || ::access(dir.c_str(), W_OK) != 0)) {
    fd = ::open(path.c_str(), O_RDONLY | flags);
    err = errno;
    held = Mode::Shared;
    if (fd < 0 && err == ENOENT && mode == Mode::Shared) return FileLock(-1, Mode::Shared);
  }
  if (fd < 0) throw lockFailure(err);
  if (!setLock(fd, held == Mode::Exclusive ? F_WRLCK : F_RDLCK, hold)) {
    ::close(fd);
    return std::nullopt;
  }
  return FileLock(fd, held);
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), mode_(other.mode_) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    mode_ = other.mode_;
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileLock::directoryWritable(const std::filesystem::path& dir) {
  return ::access(dir.c_str(), W_OK) == 0;
}

}  // namespace platform
