#include "platform/disk_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/ending_signals.h"
#include "platform/system_io.h"
#include "platform/terminal_modes.h"
#include "console/ascii.h"
#include "console/failure.h"

namespace platform {

using namespace console;

namespace fs = std::filesystem;

// A read of the directory on a thread of its own steps aside while the program changes the
// directory (makes, renames or removes a file): the system lets a reader in again ahead of a
// waiting change, which would otherwise wait for most of the read.
class ReadPace {
 public:
  // The reader, around each entry it takes.
  void enter() {
    for (;;) {
      reading_.store(true);
      if (changing_.load() == 0) return;
      reading_.store(false);
      std::unique_lock lock(mutex_);
      resumed_.wait(lock, [&] { return changing_.load() == 0; });
    }
  }
  void leave() { reading_.store(false); }
  // The program, around each change.
  void holdBack() {
    changing_.fetch_add(1);
    while (reading_.load()) std::this_thread::yield();
  }
  void letGo() {
    {
      std::lock_guard lock(mutex_);
      changing_.fetch_sub(1);
    }
    resumed_.notify_all();
  }

 private:
  std::atomic<bool> reading_{false};
  std::atomic<int> changing_{0};
  std::mutex mutex_;
  std::condition_variable resumed_;
};

namespace {

class PaceHeld {
 public:
  explicit PaceHeld(ReadPace* pace) : pace_(pace) {
    if (pace_) pace_->holdBack();
  }
  ~PaceHeld() {
    if (pace_) pace_->letGo();
  }
  PaceHeld(const PaceHeld&) = delete;
  PaceHeld& operator=(const PaceHeld&) = delete;

 private:
  ReadPace* pace_;
};

}  // namespace

// Every spelling of `name` that differs from it only in the case of its ASCII letters: the name
// as given, then all upper case, then all lower case, then the others. None when there would
// be more than 256: a name of more letters is matched by reading the directory.
std::vector<std::string> caseSpellings(std::string_view name) {
  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (asciiLower(name[i]) != asciiUpper(name[i])) letters.push_back(i);
  if (letters.size() > 8) return {};
  std::vector<std::string> out = {std::string(name), asciiUppered(name), asciiLowered(name)};
  for (unsigned mask = 0; mask < (1u << letters.size()); ++mask) {
    std::string s(name);
    for (std::size_t b = 0; b < letters.size(); ++b) {
      char& c = s[letters[b]];
      c = (mask >> b) & 1 ? asciiUpper(c) : asciiLower(c);
    }
    out.push_back(std::move(s));
  }
  std::vector<std::string> unique;
  for (std::string& s : out)
    if (std::find(unique.begin(), unique.end(), s) == unique.end()) unique.push_back(std::move(s));
  return unique;
}

// Each spelling of the name is looked at (one lstat each), so a directory of thousands of files
// is not read for a name of up to eight letters; a longer one is read when none of its three
// usual spellings is there. An exact spelling wins over a match ignoring case; among several of
// those found by reading, the first in directory order. A directory that cannot be looked in
// resolves nothing: the operation on the path as spelled then fails with the real reason.
fs::path findIgnoringCase(const fs::path& dir, std::string_view name) {
  std::vector<std::string> spellings = caseSpellings(name);
  const bool every = !spellings.empty();
  if (!every) {
    spellings = {std::string(name)};
    for (std::string s : {asciiUppered(name), asciiLowered(name)})
      if (std::find(spellings.begin(), spellings.end(), s) == spellings.end()) spellings.push_back(s);
  }
  for (const std::string& spelling : spellings) {
    fs::path path = dir / spelling;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return path;
    if (errno != ENOENT) return dir / spellings[0];
  }
  if (every) return dir / spellings[0];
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

// The entries of `dir` that `pattern` matches, in directory order; `error` the errno of a
// directory that could not be read, else 0. The temporary files of replace are not data.
std::vector<DirEntry> readListing(const fs::path& dir, std::string_view pattern, int& error,
                                  ReadPace* pace = nullptr, bool* followedLinks = nullptr) {
  std::vector<DirEntry> entries;
  error = 0;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    error = errno;
    return entries;
  }
  for (;;) {
    if (pace) pace->enter();
    errno = 0;
    const dirent* e = ::readdir(d);
    if (pace) pace->leave();
    if (e == nullptr) {
      error = errno;
      break;
    }
    const std::string_view name = e->d_name;
    if (name == "." || name == ".." || isTempName(name) || !matchPattern(pattern, name)) continue;
    bool directory = e->d_type == DT_DIR;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      if (followedLinks) *followedLinks = true;
      struct stat st {};
      directory = ::stat((dir / std::string(name)).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({std::string(name), directory});
  }
  ::closedir(d);
  return entries;
}

// Runs `job` on a thread of its own, or here when no thread can be had. The thread takes no
// signal: the ending signals the program holds while a file is put in place stay held.
template <typename Job>
std::thread besideTheProgram(Job job) {
  sigset_t all, old;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &old);
  std::thread worker;
  try {
    worker = std::thread(job);
  } catch (const std::system_error&) {
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (!worker.joinable()) job();
  return worker;
}

}  // namespace

// A listing read on a thread of its own under the watch, or temporaries being removed there.
// The thread alone writes `entries`, `error` and `followedLinks` until `done`; the rest is the
// program's. The listing stays good while no name it would hold comes, goes or moves.
struct DiskFiles::Ahead {
  ~Ahead() {
    if (worker.joinable()) worker.join();
  }
  std::string pattern;
  bool stale = false;
  bool waited = false;
  std::atomic<bool> done{false};
  int error = 0;
  bool followedLinks = false;  // an entry's kind is its link's, which the watch does not see
  std::vector<DirEntry> entries;
  std::thread worker;
  ReadPace pace;
};

namespace {

constexpr std::uint32_t kNamesWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_DELETE_SELF | IN_MOVE_SELF;

// A descriptor that tells of every name made, removed or moved in `dir`, where the system sees
// every change (a local file system); -1 where it cannot tell.
int watchNames(const fs::path& dir) {
  struct statfs about {};
  if (::statfs(dir.c_str(), &about) != 0) return -1;
  switch (static_cast<unsigned long>(about.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
      break;
    default:
      return -1;
  }
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return -1;
  if (::inotify_add_watch(fd, dir.c_str(), kNamesWatched | IN_ONLYDIR) < 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether `fd` is one watch of every change of the names of `dir`, as the system tells of it
// (the watched directory by its inode and file handle, or its device where it has no handle);
// `isWatch` whether it is a watch at all.
bool watchesDirectory(int fd, const fs::path& dir, bool& isWatch) {
  isWatch = false;
  struct stat st {};
  if (fd < 0 || ::stat(dir.c_str(), &st) != 0) return false;
  struct {
    file_handle head;
    unsigned char bytes[MAX_HANDLE_SZ];
  } own{};
  own.head.handle_bytes = MAX_HANDLE_SZ;
  int mount = 0;
  const bool ownHandle = ::name_to_handle_at(AT_FDCWD, dir.c_str(), &own.head, &mount, 0) == 0;
  const std::string ownHex = ownHandle ? terminal::hexOf(own.bytes, own.head.handle_bytes) : "";
  std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
  std::string line;
  int watches = 0;
  bool same = false;
  auto field = [&](const char* name) -> std::string {
    const auto at = line.find(std::string(" ") + name + ":");
    if (at == std::string::npos) return {};
    const auto from = at + std::strlen(name) + 2;
    return line.substr(from, line.find(' ', from) - from);
  };
  while (std::getline(info, line)) {
    if (line.rfind("inotify wd:", 0) != 0) continue;
    isWatch = true;
    ++watches;
    const auto ino = std::strtoull(field("ino").c_str(), nullptr, 16);
    const auto mask = std::strtoul(field("mask").c_str(), nullptr, 16);
    const std::string handle = field("f_handle");
    bool device;
    if (ownHandle && !handle.empty()) {
      device = handle == ownHex &&
               std::strtol(field("fhandle-type").c_str(), nullptr, 16) == own.head.handle_type;
    } else {
      // The system's own device number: major above the low 20 bits.
      const auto sdev = std::strtoull(field("sdev").c_str(), nullptr, 16);
      device = (sdev >> 20) == major(st.st_dev) && (sdev & 0xfffff) == minor(st.st_dev);
    }
    same = ino == st.st_ino && device && (mask & kNamesWatched) == kNamesWatched;
  }
  return watches == 1 && same;
}

}  // namespace

DiskFiles::DiskFiles(fs::path dir) : dir_(std::move(dir)) {}

// The watch is closed last of all and only here: closing one can take many milliseconds.
DiskFiles::~DiskFiles() {
  sweep_.reset();
  ahead_.reset();
  if (watch_ >= 0) ::close(watch_);
}

ReadPace* DiskFiles::readerPace() const { return ahead_ ? &ahead_->pace : nullptr; }

int DiskFiles::watch() const {
  if (!watchTried_) {
    watch_ = watchNames(dir_);
    watchTried_ = true;
  }
  return watchBroken_ ? -1 : watch_;
}

// What the watch saw since it was last read, told to the listing (if any): a name it would
// hold, an overflow or the directory moved makes it stale for good; a watch the system ended
// (the directory gone, its file system unmounted) watches nothing more.
void DiskFiles::readWatch() const {
  if (watch_ < 0) return;
  alignas(inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = ::read(watch_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      watchBroken_ = true;
      if (ahead_) ahead_->stale = true;
      return;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & (IN_IGNORED | IN_UNMOUNT)) watchBroken_ = true;
      if (!ahead_) continue;
      if (event->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
        ahead_->stale = true;
      } else if (event->len > 0) {
        const std::string_view name = event->name;
        if (!isTempName(name) && matchPattern(ahead_->pattern, name)) ahead_->stale = true;
      }
    }
  }
}

bool DiskFiles::listingGood() const {
  if (!ahead_) return false;
  readWatch();
  if (watchBroken_) ahead_->stale = true;
  // An entry's kind taken through a link may have changed unseen once the user could act.
  if (ahead_->done.load() && ahead_->followedLinks && ahead_->waited) ahead_->stale = true;
  return !ahead_->stale;
}

void DiskFiles::finishAhead() {
  sweep_.reset();
  if (ahead_) ahead_->waited = true;
}

void DiskFiles::shown() {
  if (pending_.empty()) return;
  const std::string pattern = std::exchange(pending_, {});
  listAhead(pattern);
}

// A removal of temporaries never meets one this program makes; a listing no longer serves once
// a file it would list changed.
void DiskFiles::beforeChange(std::string_view name) const {
  sweep_.reset();
  if (ahead_ && matchPattern(ahead_->pattern, name)) ahead_->stale = true;
}

// Only where the system tells of every change of the directory's names: elsewhere the listing
// is read when it is shown, as a listing read earlier may miss what others did meanwhile.
void DiskFiles::listAhead(std::string_view pattern) {
  if (pattern.empty()) return;
  if (ahead_ && ahead_->pattern == pattern && listingGood()) return;
  ahead_.reset();
  if (watch() < 0) return;
  auto ahead = std::make_unique<Ahead>();
  ahead->pattern = std::string(pattern);
  readWatch();  // what it saw before this read is nothing to it
  ahead->worker = besideTheProgram([a = ahead.get(), dir = dir_, p = ahead->pattern] {
    try {
      a->entries = readListing(dir, p, a->error, &a->pace, &a->followedLinks);
    } catch (const std::bad_alloc&) {
      a->entries.clear();
      a->error = ENOMEM;
    }
    a->done.store(true);
  });
  ahead_ = std::move(ahead);
}

// Nothing is armed before the screen is shown: listAhead decides then.
void DiskFiles::listWhenShown(std::string_view pattern) {
  if (ahead_ && ahead_->pattern == pattern && listingGood()) return;
  pending_ = std::string(pattern);
}

std::optional<DiskFiles::HandedOver> DiskFiles::handOver() const {
  if (watch() < 0) return std::nullopt;
  HandedOver out;
  out.watch = watch_;
  if (ahead_ && ahead_->done.load()) {
    if (ahead_->worker.joinable()) ahead_->worker.join();
    if (ahead_->error == 0 && !ahead_->followedLinks && listingGood())
      out.listing = Listing{ahead_->pattern, ahead_->entries};
  }
  return out;
}

void DiskFiles::takeOver(HandedOver from) {
  // Only the watch it was, on this directory: any other descriptor is not this program's, and
  // a watch of another directory goes no further.
  bool isWatch = false;
  if (!watchesDirectory(from.watch, dir_, isWatch)) {
    if (isWatch) ::fcntl(from.watch, F_SETFD, FD_CLOEXEC);
    return;
  }
  ahead_.reset();
  if (watch_ >= 0) ::close(watch_);
  watch_ = from.watch;
  watchTried_ = true;
  watchBroken_ = false;
  ::fcntl(watch_, F_SETFD, FD_CLOEXEC);
  ::fcntl(watch_, F_SETFL, O_NONBLOCK);
  if (!from.listing) return;
  for (const DirEntry& e : from.listing->entries)
    if (!validName(e.name) || isTempName(e.name) || !matchPattern(from.listing->pattern, e.name))
      return;
  auto ahead = std::make_unique<Ahead>();
  ahead->pattern = std::move(from.listing->pattern);
  ahead->entries = std::move(from.listing->entries);
  ahead->done.store(true);
  ahead_ = std::move(ahead);
}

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
  int open(const fs::path& path, int flags, mode_t mode) const override {
    const PaceHeld held((flags & O_CREAT) ? files_.readerPace() : nullptr);
    return files_.osOpen(path, flags, mode);
  }
  ssize_t write(int fd, const char* data, std::size_t n) const override { return files_.osWrite(fd, data, n); }
  int fsync(int fd) const override { return files_.osFsync(fd); }
  int close(int fd) const override { return files_.osClose(fd); }
  int rename(const fs::path& from, const fs::path& to) const override {
    const PaceHeld held(files_.readerPace());
    return files_.osRename(from, to);
  }
  int unlink(const fs::path& path) const override {
    const PaceHeld held(files_.readerPace());
    return files_.osUnlink(path);
  }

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
  files_.beforeChange(name_);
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
  beforeChange(name);
  const fs::path target = resolve(name);
  struct stat before {};
  const bool existed = ::lstat(target.c_str(), &before) == 0;
  // Without blocking: a FIFO nobody reads fails with ENXIO at once. A dangling link makes
  // nothing: O_NOFOLLOW refuses it before O_CREAT could.
  const int fd = [&] {
    const PaceHeld held(readerPace());
    return osOpen(target, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0666);
  }();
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
  beforeChange(name);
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

// On a thread of its own: a directory of thousands of files is read while the program goes on.
// Settled: only those written 10 s or more before the directory last changed, by its own clock
// (a network share's is its server's), so none another run is writing now.
void DiskFiles::removeTempsOf(std::vector<std::string> names, Leftovers which) {
  sweep_.reset();
  std::vector<std::string> prefixes;
  for (const std::string& name : names) {
    checkName(name);
    prefixes.push_back(tempPrefixOf(name));
  }
  std::optional<timespec> before;
  if (which == Leftovers::Settled) {
    struct stat st {};
    if (::stat(dir_.c_str(), &st) != 0) return;
    before = st.st_mtim;
    before->tv_sec -= 10;
  }
  auto sweep = std::make_unique<Ahead>();
  sweep->worker = besideTheProgram([dir = dir_, prefixes = std::move(prefixes), before] {
    try {
      std::vector<fs::path> leftovers;
      if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
          const std::string_view entry = e->d_name;
          for (const std::string& prefix : prefixes)
            if (entry.substr(0, prefix.size()) == prefix) {
              leftovers.push_back(dir / std::string(entry));
              break;
            }
        }
        ::closedir(d);
      }
      for (const fs::path& leftover : leftovers) {
        struct stat st {};
        if (before && (::lstat(leftover.c_str(), &st) != 0 ||
                       std::pair(st.st_mtim.tv_sec, st.st_mtim.tv_nsec) >=
                           std::pair(before->tv_sec, before->tv_nsec)))
          continue;
        ::unlink(leftover.c_str());
      }
    } catch (const std::bad_alloc&) {
    }
  });
  sweep_ = std::move(sweep);
}

void DiskFiles::remove(std::string_view name) {
  beforeChange(name);
  const fs::path target = resolve(name);
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) failOs(errno);
  const PaceHeld held(readerPace());
  if (osUnlink(target) != 0) failOs(errno);
}

// In the order the directory gives its entries. A listing under the watch is read again under
// it and kept for the next showing.
std::vector<DirEntry> DiskFiles::list(std::string_view pattern) const {
  if (pending_ == pattern) pending_.clear();
  if (ahead_ && ahead_->pattern == pattern) {
    Ahead& a = *ahead_;
    if (a.worker.joinable()) a.worker.join();
    if (a.error == 0 && listingGood()) return a.entries;
    if (!watchBroken_) {
      readWatch();
      a.stale = a.waited = a.followedLinks = false;
      a.entries = readListing(dir_, pattern, a.error, nullptr, &a.followedLinks);
      if (a.error == 0) return a.entries;
      a.stale = true;
      failOs(a.error, failure::kPathNotFound);
    }
    ahead_.reset();
  }
  int error = 0;
  std::vector<DirEntry> entries = readListing(dir_, pattern, error);
  if (error != 0) failOs(error, failure::kPathNotFound);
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
