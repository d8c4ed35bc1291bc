#include "platform/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/ascii.h"
#include "console/failure.h"
#include "platform/disk_files.h"

namespace platform {

using namespace console;
namespace fs = std::filesystem;

struct FileLock::State {
  fs::path dir, lockPath, alsoOn;
  int fd = -1, alsoFd = -1;  // the lock file's, the log's; -1: not held on that file
  Mode mode = Mode::Shared;
  Hold hold = Hold::Loan;
  bool makesLockFile = true;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State();
};

namespace {

Failure lockFailure(int err) { return osFailure(err, failure::kPathNotFound); }

bool permissionError(int err) { return err == EACCES || err == EPERM || err == EROFS; }

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// The loan holds of this process, for reaffirmLoan. Never destroyed: a lock kept in a static
// of its own may outlive any other static.
struct Registry {
  std::mutex mutex;
  std::vector<FileLock::State*> held;
};
Registry& registry() {
  static Registry* const r = new Registry;
  return *r;
}

// rw for the owner and for whoever else may write the directory, whatever the umask.
mode_t lockFileMode(const fs::path& dir) {
  struct stat st {};
  mode_t mode = 0644;
  if (::stat(dir.c_str(), &st) != 0) return mode;
  return mode | (st.st_mode & (S_IWGRP | S_IWOTH));
}

// Whether `fd` is still the file named `path`: not deleted, not replaced.
bool sameFile(int fd, const fs::path& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_nlink > 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Opens the lock file for a hold in `mode`; -1 with errno when it cannot be. `mode` becomes
// Shared when only reading can be had.
int openLockFile(const FileLock::State& s, FileLock::Mode& mode) {
  const char* path = s.lockPath.c_str();
  if (s.makesLockFile) {
    // The one there is opened first: a create, even of a file that exists, waits for every
    // read of the directory going on, and a big directory is read beside the program.
    int fd = ::open(path, O_RDWR | kOpenFlags);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0600);
      if (fd >= 0) {
        ::fchmod(fd, lockFileMode(s.dir));
        return fd;
      }
      if (errno == EEXIST) fd = ::open(path, O_RDWR | kOpenFlags);
    }
    if (fd >= 0 || !permissionError(errno)) return fd;
    // Only where this user can write nothing at all may an exclusive lock make do with a
    // shared one: a lock file another user made, in a directory both write, must not let two in.
    if (mode == FileLock::Mode::Exclusive && ::access(s.dir.c_str(), W_OK) == 0) {
      errno = EACCES;
      return -1;
    }
  }
  mode = FileLock::Mode::Shared;
  return ::open(path, O_RDONLY | kOpenFlags);
}

// Opens the loan's own file (never made here) for a hold in `mode`; one this user may only
// read takes a shared hold, which still keeps a writer elsewhere out.
int openHeldFile(const fs::path& path, FileLock::Mode& mode) {
  if (mode == FileLock::Mode::Exclusive) {
    const int fd = ::open(path.c_str(), O_RDWR | kOpenFlags);
    if (fd >= 0 || !permissionError(errno)) return fd;
    mode = FileLock::Mode::Shared;
  }
  return ::open(path.c_str(), O_RDONLY | kOpenFlags);
}

// F_OFD_SETLK on the byte of the hold: 0 when held, -1 when another holder conflicts, else
// the error.
int setLock(int fd, FileLock::Mode mode, FileLock::Hold hold) {
  struct flock lock {};
  lock.l_type = mode == FileLock::Mode::Exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = hold == FileLock::Hold::Loan ? 0 : 1;
  lock.l_len = 1;
  lock.l_pid = 0;
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return -1;
    return errno;
  }
  return 0;
}

// Locks a freshly opened `fd` for `s` (closed unless held): 0, -1 or the error as setLock.
int lockFresh(const FileLock::State& s, int fd, FileLock::Mode mode) {
  const int r = setLock(fd, mode, s.hold);
  if (r != 0) ::close(fd);
  return r;
}

// Keeps the hold of `fd` on the file named `path`: when the name leads elsewhere now, the file
// there is held instead. False when another holder has it, or it is there and cannot be held
// while nothing else (`otherHeld`) keeps the loan.
bool keepHolding(const FileLock::State& s, int& fd, const fs::path& path, bool lockFile, bool otherHeld) {
  if (path.empty() || (fd >= 0 && sameFile(fd, path))) return true;
  FileLock::Mode mode = s.mode;
  const int fresh = lockFile ? openLockFile(s, mode) : openHeldFile(path, mode);
  // Nothing there (a log not made yet, a lock file that cannot be made): the other file, or
  // no writer at all, keeps the loan. A log that cannot be opened (a link) is the lock file's
  // to keep, and the write's to refuse.
  if (fresh < 0) return !lockFile || errno == ENOENT || otherHeld;
  if (lockFresh(s, fresh, mode) != 0) return false;
  if (fd >= 0) ::close(fd);
  fd = fresh;
  return true;
}

}  // namespace

FileLock::State::~State() {
  if (fd >= 0) ::close(fd);
  if (alsoFd >= 0) ::close(alsoFd);
  Registry& r = registry();
  const std::lock_guard<std::mutex> guard(r.mutex);
  std::vector<State*>& held = r.held;
  held.erase(std::remove(held.begin(), held.end(), this), held.end());
}

std::optional<FileLock> FileLock::takeWithin(const fs::path& dir, std::string_view name, Mode mode,
                                             Hold hold, std::chrono::milliseconds within,
                                             std::chrono::milliseconds every, const fs::path& alsoOn) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    if (std::optional<FileLock> lock = tryTake(dir, name, mode, hold, alsoOn)) return lock;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= left.zero()) return std::nullopt;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(every, left));
  }
}

std::string FileLock::lockFileName(std::string_view name) {
  std::string out(kPrefix);
  return out + asciiLowered(name);
}

std::optional<FileLock> FileLock::tryTake(const fs::path& dir, std::string_view name, Mode mode,
                                          Hold hold, const fs::path& alsoOn) {
  auto s = std::make_unique<State>();
  s->dir = dir;
  s->lockPath = dir / lockFileName(name);
  s->alsoOn = alsoOn;
  s->mode = mode;
  s->hold = hold;
  s->makesLockFile = !(mode == Mode::Shared && hold == Hold::Files);
  Mode held = mode;
  const int fd = openLockFile(*s, held);
  const int lockFileError = fd < 0 ? errno : 0;
  if (fd >= 0) {
    if (const int r = lockFresh(*s, fd, held)) {
      if (r < 0) return std::nullopt;
      throw lockFailure(r);
    }
    s->fd = fd;
  }
  if (!alsoOn.empty()) {
    Mode also = mode;
    const int afd = openHeldFile(alsoOn, also);
    if (afd >= 0) {
      if (const int r = lockFresh(*s, afd, also)) {
        if (r < 0) return std::nullopt;
        throw lockFailure(r);
      }
      s->alsoFd = afd;
      held = std::min(held, also);
    }
  }
  if (s->fd < 0 && s->alsoFd < 0 && !(mode == Mode::Shared && lockFileError == ENOENT))
    throw lockFailure(lockFileError);
  s->mode = held;
  if (hold == Hold::Loan) {
    Registry& r = registry();
    const std::lock_guard<std::mutex> guard(r.mutex);
    r.held.push_back(s.get());
  }
  return FileLock(std::move(s));
}

bool FileLock::reaffirmLoan(const fs::path& dir, std::string_view name) {
  const fs::path lockPath = dir / lockFileName(name);
  Registry& r = registry();
  const std::lock_guard<std::mutex> guard(r.mutex);
  for (State* s : r.held) {
    if (s->lockPath != lockPath) continue;
    if (!keepHolding(*s, s->alsoFd, s->alsoOn, false, false) ||
        !keepHolding(*s, s->fd, s->lockPath, true, s->alsoFd >= 0))
      return false;
  }
  return true;
}

FileLock::FileLock(std::unique_ptr<State> state) : s_(std::move(state)) {}
FileLock::FileLock(FileLock&& other) noexcept = default;
FileLock& FileLock::operator=(FileLock&& other) noexcept = default;
FileLock::~FileLock() = default;

FileLock::Mode FileLock::mode() const { return s_ ? s_->mode : Mode::Shared; }

bool FileLock::directoryWritable(const fs::path& dir) { return ::access(dir.c_str(), W_OK) == 0; }

}  // namespace platform
