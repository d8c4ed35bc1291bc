/*
 * Turns raw system calls into whole jobs whose failures come back as errno values or as a
 * FileError naming the step. Writing goes through writeAll, and the file-replacing functions share
 * one path: a temporary file is made in the target's directory, filled, synced, closed and
 * renamed, with the directory synced last. Those calls mostly run through a SystemCalls object so
 * that a caller can substitute its own, while reading and running a program call the system
 * directly. Because errno carries the result, cleanup steps are ordered so as not to overwrite it.
 */
#include "platform/system_io.h"

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

extern char** environ;

namespace platform {

namespace fs = std::filesystem;

int SystemCalls::open(const fs::path& path, int flags, mode_t mode) const { return ::open(path.c_str(), flags, mode); }
ssize_t SystemCalls::write(int fd, const char* data, std::size_t n) const { return ::write(fd, data, n); }
int SystemCalls::fsync(int fd) const { return ::fsync(fd); }
int SystemCalls::close(int fd) const { return ::close(fd); }
int SystemCalls::rename(const fs::path& from, const fs::path& to) const { return ::rename(from.c_str(), to.c_str()); }
int SystemCalls::unlink(const fs::path& path) const { return ::unlink(path.c_str()); }

const SystemCalls& systemCalls() {
  static const SystemCalls calls;
  return calls;
}

// The view shrinks from the front by what each write took: of 10 bytes with 4 taken, the next call
// gets the last 6. Empty input makes no call and gives 0.
int writeAll(int fd, std::string_view bytes, const SystemCalls& calls, int stuck,
             const std::function<bool(std::size_t)>& whenFull) {
  while (!bytes.empty()) {
    const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      if ((err == EAGAIN || err == EWOULDBLOCK) && whenFull && whenFull(bytes.size())) continue;
      // Both names for a full descriptor are folded into EAGAIN, so callers need to test for one
      // value only.
      return err == EWOULDBLOCK ? EAGAIN : err;
    }
    // A write that takes nothing sets no errno and would repeat for ever, so the caller's own code
    // stands in: the file writers pass ENOSPC.
    if (n == 0) return stuck;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

namespace {

// A fresh name each try, created with O_EXCL so it never takes over another file.
int createTemp(const fs::path& dir, const WholeFile& how, fs::path& temp, const SystemCalls& calls) {
  static std::mt19937 rng{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The array is 37 bytes with its closing NUL, so the highest index is 35, the digit 9, and the
  // NUL is never picked.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  // A file to keep gets its mode once written; until then only its owner reads it.
  const mode_t mode = how.mode ? 0600 : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string leaf = how.tempPrefix;
    for (int i = 0; i < how.randomLetters; ++i) leaf += kLetters[pick(rng)];
    temp = dir / (leaf + how.tempSuffix);
    const int fd = calls.open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    // Only a name already in use is worth another try; any other error would meet the next name
    // too, so it goes back at once with errno untouched.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

int openStaged(const fs::path& dir, const WholeFile& how, fs::path& temp, const SystemCalls& calls) {
  const int fd = createTemp(dir, how, temp, calls);
  if (fd < 0) return -1;
  // The mode given to open is cut down by the umask, but fchmod sets exactly the bits asked for.
  if (how.mode && ::fchmod(fd, *how.mode) != 0) {
    const int err = errno;
    calls.close(fd);
    calls.unlink(temp);
    errno = err;
    return -1;
  }
  return fd;
}

FileError stageFile(const fs::path& dir, const ByteFiller& fill, const WholeFile& how, fs::path& temp,
                    const SystemCalls& calls) {
  using Step = FileError::Step;
  const int fd = openStaged(dir, how, temp, calls);
  if (fd < 0) return {Step::Create, errno};
  FileError failed;
  try {
    fill([&](std::string_view bytes) {
      // `fill` is not told of a failure and may go on writing, so later pieces are dropped and the
      // first error is the one kept.
      if (failed) return;
      if (const int err = writeAll(fd, bytes, calls, ENOSPC)) failed = {Step::Write, err};
    });
  } catch (...) {
    calls.close(fd);
    calls.unlink(temp);
    throw;
  }
  if (!failed && how.sync && calls.fsync(fd) != 0) failed = {Step::Sync, errno};
  // The close stands first in the condition so that the descriptor is closed even after an earlier
  // failure, whose error is then kept.
  if (calls.close(fd) != 0 && !failed) failed = {Step::Close, errno};
  if (failed) calls.unlink(temp);
  return failed;
}

FileError stageFile(const fs::path& dir, std::string_view bytes, const WholeFile& how, fs::path& temp,
                    const SystemCalls& calls) {
  return stageFile(dir, [&](const ByteWriter& write) { write(bytes); }, how, temp, calls);
}

// Takes over `fd` and closes it on every path. The sync comes before the rename so that the
// target's name never leads to data that has not reached the disk.
FileError putInPlace(int fd, const fs::path& temp, const fs::path& target, const WholeFile& how,
                     const SystemCalls& calls) {
  using Step = FileError::Step;
  FileError failed;
  if (how.sync && calls.fsync(fd) != 0) failed = {Step::Sync, errno};
  if (calls.close(fd) != 0 && !failed) failed = {Step::Close, errno};
  if (!failed && calls.rename(temp, target) != 0) failed = {Step::Rename, errno};
  if (failed) {
    calls.unlink(temp);
    return failed;
  }
  if (!how.sync) return {};
  fs::path dir = target.parent_path();
  // A bare name such as "notes.txt" has an empty parent path, which open would refuse.
  if (dir.empty()) dir = ".";
  if (const int err = syncDirectory(dir, calls)) return {Step::SyncDirectory, err};
  return {};
}

FileError replaceFileWhole(const fs::path& target, const ByteFiller& fill, const WholeFile& how,
                           const SystemCalls& calls) {
  // The temporary file shares the target's directory because a rename cannot cross file systems.
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  fs::path temp;
  const int fd = openStaged(dir, how, temp, calls);
  if (fd < 0) return {FileError::Step::Create, errno};
  int failed = 0;
  try {
    fill([&](std::string_view bytes) {
      if (!failed) failed = writeAll(fd, bytes, calls, ENOSPC);
    });
  } catch (...) {
    calls.close(fd);
    calls.unlink(temp);
    throw;
  }
  if (failed) {
    calls.close(fd);
    calls.unlink(temp);
    return {FileError::Step::Write, failed};
  }
  return putInPlace(fd, temp, target, how, calls);
}

FileError replaceFileWhole(const fs::path& target, std::string_view bytes, const WholeFile& how,
                           const SystemCalls& calls) {
  return replaceFileWhole(target, [&](const ByteWriter& write) { write(bytes); }, how, calls);
}

int syncDirectory(const fs::path& dir, const SystemCalls& calls) {
  const int fd = calls.open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  const int err = calls.fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP ? errno : 0;
  calls.close(fd);
  return err;
}

int renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the exclusive rename: a link cannot replace a file either.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// The view handed to `take` points into `buf` and is overwritten by the next read, so whatever
// must last has to be copied.
int readEach(int fd, const std::function<void(std::string_view)>& take) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    take({buf, static_cast<std::size_t>(n)});
  }
}

int readFileEach(const fs::path& path, const std::function<void(std::string_view)>& take) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  try {
    err = readEach(fd, take);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return err;
}

std::optional<std::string> readAll(int fd) {
  std::string bytes;
  if (const int err = readEach(fd, [&](std::string_view b) { bytes.append(b); })) {
    errno = err;
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> readFile(const fs::path& path) {
  std::string bytes;
  if (const int err = readFileEach(path, [&](std::string_view b) { bytes.append(b); })) {
    // Set again because the close in readFileEach may have changed errno since the failure.
    errno = err;
    return std::nullopt;
  }
  return bytes;
}

ProgramRun runCatchingErrors(const std::vector<std::string>& args) {
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ProgramRun run;
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the new program; the copy made onto its standard
  // error loses that flag and stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    run.startError = errno;
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across an exec, so without this the setting from
  // ignoreBrokenPipe would pass to the new program.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  run.startError = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[1]);
  // Read to the end before waiting: a program blocked on a full pipe would never exit. The end
  // comes only once every writer has closed, which is why our own write end is closed first.
  if (run.startError == 0) run.errorOutput = readAll(fds[0]).value_or("");
  ::close(fds[0]);
  if (run.startError != 0) return run;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.exited = WIFEXITED(status);
  // An exit with 3 gives `exited` true and 3; an end by SIGKILL gives false and 9.
  run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return run;
}

void ignoreBrokenPipe() { ::signal(SIGPIPE, SIG_IGN); }

// O_APPEND moves each write to the current end of the file. No newline is added, so `line` must
// bring its own.
int appendLine(const std::filesystem::path& path, std::string_view line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const int err = writeAll(fd, line);
  ::close(fd);
  return err;
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

void keepFreedMemory(std::size_t bytes) { ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(bytes)); }

}  // namespace platform
