#include "platform/disk_files.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ending_signals.h"
#include "platform/system_io.h"
#include "console/ascii.h"
#include "console/failure.h"

namespace platform {

using namespace console;

namespace fs = std::filesystem;

// The spelling as given, then all upper case, then all lower case, one look each: a directory
// of thousands of files is read only when none of them is there. An exact spelling wins over a
// match ignoring case; among several of those found by reading, the first in directory order.
// A directory that cannot be looked in resolves nothing: the operation on the path as spelled
// then fails with the real reason.
fs::path findIgnoringCase(const fs::path& dir, std::string_view name) {
  const std::string spellings[] = {std::string(name), asciiUppered(name), asciiLowered(name)};
  for (std::size_t i = 0; i < std::size(spellings); ++i) {
    if (std::find(spellings, spellings + i, spellings[i]) != spellings + i) continue;
    fs::path path = dir / spellings[i];
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return path;
    if (errno != ENOENT) return dir / spellings[0];
  }
  if (DIR* d = ::opendir(dir.c_str())) {
    fs::path found;
    while (const dirent* e = ::readdir(d)) {
      if (equalIgnoringCase(e->d_name, name)) {
        found = dir / e->d_name;
        break;
      }
    }
    ::closedir(d);
    if (!found.empty()) return found;
  }
  return dir / spellings[0];
}

Failure osFailure(int err, const char* missing) {
  switch (err) {
    case ENOENT:
      return Failure(missing);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return Failure(failure::kPermissionDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Failure(failure::kDiskFull);
    case ENOTDIR:
    case ELOOP:
      return Failure(failure::kPathNotFound);
    case ENAMETOOLONG:
      return Failure(failure::kBadFileName);
    default:  // EIO and anything the system has no words for
      return Failure(failure::kDeviceFault);
  }
}

namespace {

[[noreturn]] void failOs(int err, const char* missing = failure::kFileNotFound) {
  throw osFailure(err, missing);
}

// Data files are regular files: a FIFO or a device could keep the program waiting for ever,
// and a directory holds no data. Checked on the open descriptor, so nothing can change between
// the look and the use.
void checkRegular(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) failOs(errno);
  if (S_ISREG(st.st_mode)) return;
  if (S_ISDIR(st.st_mode)) throw Failure(failure::kPermissionDenied);
  throw Failure(failure::kDeviceFault);
}

// A data file is written only as itself: never through a symbolic link (it could lead out of
// the directory or into another loan), never while it is hard-linked elsewhere (a write in
// place would change the other name too), and never when write-protected (root included: the
// protection is the office's word that the file is to stay as it is).
void checkWritableStat(const struct stat& st, const fs::path& path) {
  if (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode)) throw Failure(failure::kPermissionDenied);
  if (!S_ISREG(st.st_mode)) throw Failure(failure::kDeviceFault);
  if (st.st_nlink > 1 || (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
    throw Failure(failure::kPermissionDenied);
}

// The failure of an open for writing; a link met by O_NOFOLLOW is refused as checkWritableStat.
[[noreturn]] void failOpenForWriting(int err, const char* missing) {
  if (err == ELOOP) throw Failure(failure::kPermissionDenied);
  failOs(err, missing);
}

// ".kt-tmp-" and the target's name in lower case (its first 64 characters), then "-".
std::string tempPrefixOf(std::string_view target) {
  std::string prefix(Files::kTempPrefix);
  for (char c : target.substr(0, 64)) prefix += asciiLower(c);
  return prefix + "-";
}

bool isTempName(std::string_view name) { return name.substr(0, Files::kTempPrefix.size()) == Files::kTempPrefix; }

// Runs an action (closing a descriptor) on every way out unless dismissed.
template <typename F>
class OnExit {
 public:
  explicit OnExit(F f) : f_(std::move(f)) {}
  ~OnExit() {
    if (armed_) f_();
  }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  void dismiss() { armed_ = false; }

 private:
  F f_;
  bool armed_ = true;
};

}  // namespace

DiskFiles::DiskFiles(fs::path dir) : dir_(std::move(dir)) {}

fs::path DiskFiles::resolve(std::string_view name) const {
  checkName(name);
  return findIgnoringCase(dir_, name);
}

void DiskFiles::checkWritable(std::string_view name) const {
  const fs::path path = resolve(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    failOs(errno);
  }
  checkWritableStat(st, path);
}

bool DiskFiles::exists(std::string_view name) const {
  struct stat st {};
  return ::stat(resolve(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string DiskFiles::read(std::string_view name) const {
  const fs::path path = resolve(name);
  // Without blocking: opening a FIFO for reading would wait for a writer.
  const int fd = osOpen(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) failOs(errno);
  OnExit closeFd([&] { osClose(fd); });
  checkRegular(fd);
  std::string content;
  char buf[8192];
  for (;;) {
    const ssize_t n = osRead(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      failOs(errno);
    }
    content.append(buf, static_cast<std::size_t>(n));
  }
  return content;
}

class DiskFiles::Calls final : public SystemCalls {
 public:
  explicit Calls(const DiskFiles& files) : files_(files) {}
  int open(const fs::path& path, int flags, mode_t mode) const override { return files_.osOpen(path, flags, mode); }
  ssize_t write(int fd, const char* data, std::size_t n) const override { return files_.osWrite(fd, data, n); }
  int fsync(int fd) const override { return files_.osFsync(fd); }
  int close(int fd) const override { return files_.osClose(fd); }
  int rename(const fs::path& from, const fs::path& to) const override { return files_.osRename(from, to); }
  int unlink(const fs::path& path) const override { return files_.osUnlink(path); }

 private:
  const DiskFiles& files_;
};

// A write that makes no progress means the disk took no more.
void DiskFiles::writeAll(int fd, std::string_view bytes) const {
  if (const int err = platform::writeAll(fd, bytes, Calls(*this), ENOSPC)) failOs(err);
}

// Makes a new or renamed directory entry durable. File systems that cannot sync a directory
// say EINVAL; there is nothing more to do on them.
void DiskFiles::syncDir() const {
  if (const int err = syncDirectory(dir_, Calls(*this))) failOs(err, failure::kPathNotFound);
}

// Write whole to a temporary file, fsync it, then rename it over the target: a crash or a
// failure at any step leaves the old file or the new one, never a torn one. A failed fsync is
// a failure; it is never tried again, since a second call can report success for lost data.
// The directory sync after the rename can still fail; the new content is then in place but
// not known to be on the disk, and the failure is reported.
void DiskFiles::replace(std::string_view name, std::string_view bytes) {
  Replacement file(*this, std::string(name));
  file.write(bytes);
  file.finish();
}

void DiskFiles::replaceUnsynced(std::string_view name, std::string_view bytes) {
  Replacement file(*this, std::string(name), false);
  file.write(bytes);
  file.finish();
}

// A signal that ends the program meanwhile does so once the new file is in place or gone, not
// with the temporary file left behind.
struct DiskFiles::Replacement::Staged {
  explicit Staged(const DiskFiles& files) : calls(files) {}
  const EndingSignalsHeld held;
  const Calls calls;
  fs::path target, temp;
  WholeFile how;
  int fd = -1;
};

DiskFiles::Replacement::Replacement(const DiskFiles& files, std::string name, bool sync)
    : files_(files), name_(std::move(name)), sync_(sync) {}

DiskFiles::Replacement::~Replacement() { abandon(); }

void DiskFiles::Replacement::start() {
  const fs::path target = files_.resolve(name_);
  struct stat st {};
  const bool existed = ::lstat(target.c_str(), &st) == 0;
  // Only a data file is replaced, never a link, FIFO, device or directory of that name.
  if (existed) checkWritableStat(st, target);
  auto staged = std::make_unique<Staged>(files_);
  staged->target = target;
  // Named after the target, so that one left by a crash can be found; an existing file keeps
  // its permissions.
  staged->how = {tempPrefixOf(target.filename().string()), "", 8, std::nullopt, sync_};
  if (existed) staged->how.mode = st.st_mode & 07777;
  staged->fd = openStaged(files_.dir_, staged->how, staged->temp, staged->calls);
  if (staged->fd < 0) failOs(errno, failure::kPathNotFound);
  staged_ = std::move(staged);
}

void DiskFiles::Replacement::write(std::string_view bytes) {
  if (done_) return;
  if (!staged_) start();
  if (const int err = platform::writeAll(staged_->fd, bytes, staged_->calls, ENOSPC)) {
    abandon();
    failOs(err);
  }
}

void DiskFiles::Replacement::finish() {
  if (done_) return;
  if (!staged_) start();
  Staged& s = *staged_;
  const FileError failed = putInPlace(std::exchange(s.fd, -1), s.temp, s.target, s.how, s.calls);
  staged_.reset();  // in place or gone either way
  done_ = true;
  using Step = FileError::Step;
  if (failed) failOs(failed.error, failed.step == Step::Rename || failed.step == Step::SyncDirectory
                                       ? failure::kPathNotFound
                                       : failure::kFileNotFound);
}

void DiskFiles::Replacement::abandon() noexcept {
  done_ = true;
  if (!staged_) return;
  if (staged_->fd >= 0) staged_->calls.close(staged_->fd);
  staged_->calls.unlink(staged_->temp);
  staged_.reset();
}

ReadOnlyFile::ReadOnlyFile(const fs::path& path) {
  // Without blocking: opening a FIFO for reading would wait for a writer.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) failOs(errno);
  OnExit closeFd([&] { ::close(std::exchange(fd_, -1)); });
  checkRegular(fd_);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) failOs(errno);
  size_ = static_cast<std::uintmax_t>(st.st_size);
  closeFd.dismiss();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadOnlyFile::readAt(std::uintmax_t offset, char* into, std::size_t n) const {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_, into + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) failOs(errno);
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

// One write of all the bytes, so a line lands whole. Should the disk take only part of it,
// or fail to make it durable, the file is cut back to its old end, best effort: after a failed
// fsync the line may or may not be on the disk, and a line left in the file would contradict
// the failure reported.
void DiskFiles::append(std::string_view name, std::string_view bytes) {
  const fs::path target = resolve(name);
  struct stat before {};
  const bool existed = ::lstat(target.c_str(), &before) == 0;
  // Without blocking: a FIFO nobody reads fails with ENXIO at once. A dangling link makes
  // nothing: O_NOFOLLOW refuses it before O_CREAT could.
  const int fd = osOpen(target, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0666);
  if (fd < 0) failOpenForWriting(errno, failure::kPathNotFound);
  OnExit closeFd([&] { osClose(fd); });
  checkRegular(fd);
  struct stat opened {};
  const off_t oldSize = ::fstat(fd, &opened) == 0 ? opened.st_size : -1;
  if (existed) checkWritableStat(opened, target);
  try {
    writeAll(fd, bytes);
    if (osFsync(fd) != 0) failOs(errno);
  } catch (...) {
    if (oldSize >= 0 && ::ftruncate(fd, oldSize) != 0) {
      // Nothing more can be done; the first failure is what is reported.
    }
    throw;
  }
  closeFd.dismiss();
  if (osClose(fd) != 0) failOs(errno);
  if (!existed) syncDir();
}

void DiskFiles::truncate(std::string_view name, std::uintmax_t size) {
  const fs::path target = resolve(name);
  const int fd = osOpen(target, O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0);
  if (fd < 0) failOpenForWriting(errno, failure::kFileNotFound);
  OnExit closeFd([&] { osClose(fd); });
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) failOs(errno);
  checkWritableStat(opened, target);
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) failOs(errno);
  if (osFsync(fd) != 0) failOs(errno);
  closeFd.dismiss();
  if (osClose(fd) != 0) failOs(errno);
}

void DiskFiles::removeTempsOf(std::string_view name) {
  checkName(name);
  const std::string prefix = tempPrefixOf(name);
  std::vector<std::string> leftovers;
  if (DIR* d = ::opendir(dir_.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string_view entry = e->d_name;
      if (entry.substr(0, prefix.size()) == prefix) leftovers.emplace_back(entry);
    }
    ::closedir(d);
  } else {
    failOs(errno, failure::kPathNotFound);
  }
  int firstError = 0;
  for (const std::string& leaf : leftovers)
    if (osUnlink(dir_ / leaf) != 0 && errno != ENOENT && firstError == 0) firstError = errno;
  if (firstError != 0) failOs(firstError);
}

void DiskFiles::remove(std::string_view name) {
  const fs::path target = resolve(name);
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) failOs(errno);
  if (osUnlink(target) != 0) failOs(errno);
}

// In the order the directory gives its entries; the temporary files of replace are not data.
std::vector<DirEntry> DiskFiles::list(std::string_view pattern) const {
  DIR* d = ::opendir(dir_.c_str());
  if (d == nullptr) failOs(errno, failure::kPathNotFound);
  std::vector<DirEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (e == nullptr) {
      const int err = errno;
      ::closedir(d);
      if (err != 0) failOs(err, failure::kPathNotFound);
      break;
    }
    const std::string_view name = e->d_name;
    if (name == "." || name == ".." || isTempName(name) || !matchPattern(pattern, name)) continue;
    bool directory = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      directory = ::stat((dir_ / std::string(name)).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({std::string(name), directory});
  }
  return entries;
}

std::uintmax_t DiskFiles::freeSpace() const {
  std::error_code ec;
  const fs::space_info info = fs::space(dir_, ec);
  if (ec) failOs(ec.value(), failure::kPathNotFound);
  return info.available;
}

// ---- the OS calls ----

int DiskFiles::osOpen(const fs::path& path, int flags, mode_t mode) const { return ::open(path.c_str(), flags, mode); }
ssize_t DiskFiles::osRead(int fd, char* buf, std::size_t n) const { return ::read(fd, buf, n); }
ssize_t DiskFiles::osWrite(int fd, const char* data, std::size_t n) const { return ::write(fd, data, n); }
int DiskFiles::osFsync(int fd) const { return ::fsync(fd); }
int DiskFiles::osClose(int fd) const { return ::close(fd); }
int DiskFiles::osRename(const fs::path& from, const fs::path& to) const { return ::rename(from.c_str(), to.c_str()); }
int DiskFiles::osUnlink(const fs::path& path) const { return ::unlink(path.c_str()); }

}  // namespace platform
