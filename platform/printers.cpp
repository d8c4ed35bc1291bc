#include "platform/printers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console/failure.h"
#include "platform/disk_files.h"
#include "platform/system_io.h"

extern char** environ;

namespace platform {

using namespace console;

namespace {

using Clock = std::chrono::steady_clock;

enum class Written { All, Failed, Stalled, Broken };

// How long one look at a full printer waits before the break check is asked again.
constexpr std::chrono::milliseconds kBreakSlice{50};

// All bytes to fd, or Failed on an error, or Stalled when the printer takes nothing for
// `stall`, or Broken when `breakWanted` says so while the printer takes nothing. EPIPE comes back as an error, never as SIGPIPE: the signal is blocked around the
// write and a signal it raised is taken away again.
Written writeAll(int fd, std::string_view bytes, std::chrono::milliseconds stall,
                 const std::function<bool()>& breakWanted, int* failedWith = nullptr) {
  sigset_t pipeSet, oldMask, pending;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &oldMask);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  Written full = Written::Stalled;
  std::size_t lastLeft = bytes.size();
  auto giveUp = Clock::now() + stall;
  // Full: wait until it takes more, for a while; the while starts again with every byte taken.
  auto waitForRoom = [&](std::size_t left) {
    if (left != lastLeft) giveUp = Clock::now() + stall, lastLeft = left;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(giveUp - Clock::now());
    if (wait.count() <= 0) return false;
    pollfd w{fd, POLLOUT, 0};
    if (::poll(&w, 1, static_cast<int>(std::min(wait, kBreakSlice).count())) == 0 && breakWanted()) {
      full = Written::Broken;
      return false;
    }
    return true;
  };
  const int err = platform::writeAll(fd, bytes, systemCalls(), EIO, waitForRoom);
  const Written result = err == 0 ? Written::All : err == EAGAIN ? full : Written::Failed;
  if (failedWith != nullptr) *failedWith = err;
  const bool broken = err == EPIPE;
  if (broken && !wasPending) {
    const timespec zero{};
    sigtimedwait(&pipeSet, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  return result;
}

// A file or device. A file is opened for append once a job and written through that one
// descriptor until the job ends, so every job lands after the last; a FIFO or device stays open
// for the run, so its reader sees one stream.
class FilePrinter : public Printer {
 public:
  FilePrinter(std::string path, std::string dir, std::chrono::milliseconds stall)
      : path_(std::move(path)), dir_(std::move(dir)), stall_(stall) {}
  ~FilePrinter() override { endInput(); }

  void send(std::string_view bytes) override {
    if (bytes.empty()) return;
    if (kept_ < 0 && job_ < 0) open();
    if (job_ >= 0) {
      int err = 0;
      const Written w = writeAll(job_, bytes, stall_, [this] { return breakWanted(); }, &err);
      if (w == Written::Broken) throw PrintingBroken{};
      if (w != Written::All) {
        endJob();
        fault(err);
      }
      return;
    }
    // A device that stalled and still takes nothing fails at once, not after another wait.
    if (stalled_) {
      pollfd w{kept_, POLLOUT, 0};
      if (::poll(&w, 1, 0) != 1 || (w.revents & POLLOUT) == 0) fault();
      stalled_ = false;
    }
    int err = 0;
    switch (writeAll(kept_, bytes, stall_, [this] { return breakWanted(); }, &err)) {
      case Written::All:
        return;
      case Written::Broken:
        throw PrintingBroken{};
      case Written::Stalled:
        stalled_ = true;
        fault();
      case Written::Failed:
        ::close(kept_);
        kept_ = -1;
        fault(err);
    }
  }

  // The bytes of a regular file are in it once written; a late error of the close has no
  // job left to fail.
  void endJob() override {
    if (job_ >= 0) ::close(job_);
    job_ = -1;
  }

  int endInput() override {
    endJob();
    if (kept_ >= 0) ::close(kept_);
    kept_ = -1;
    stalled_ = false;
    return -1;
  }

  void close() override { endInput(); }

 private:
  // A full disk under the printer file says so; anything else is the device's fault.
  [[noreturn]] void fault(int err = 0) const {
    const bool full = err == ENOSPC || err == EDQUOT || err == EFBIG;
    throw Failure(full ? failure::kDiskFull : failure::kDeviceFault,
                  "printing to " + (path_.empty() ? kName : path_));
  }

  void open() {
    // LPT1.PRN in the directory, under the spelling already on disk if there is one.
    const std::string path = path_.empty() ? findIgnoringCase(dir_, kName).string() : path_;
    // Without blocking: a FIFO nobody reads says ENXIO at once instead of waiting for one.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) fault(errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode))
      kept_ = fd;
    else
      job_ = fd;
  }

  inline static const std::string kName = "LPT1.PRN";
  std::string path_;  // empty: the default file in dir_
  std::string dir_;
  std::chrono::milliseconds stall_;
  int kept_ = -1;  // the open FIFO or device
  int job_ = -1;   // the regular file of the job in hand
  bool stalled_ = false;
};

// A command started on the first send; its standard input takes the whole stream of the run.
class CommandPrinter : public Printer {
 public:
  CommandPrinter(std::string name, std::vector<std::string> args, std::chrono::milliseconds stall)
      : name_(std::move(name)), args_(std::move(args)), stall_(stall) {}
  ~CommandPrinter() override {
    // Never waits here: a command still running goes on by itself.
    endInput();
    if (pidFd_ >= 0) ::close(pidFd_);
    reap(false);
  }

  void send(std::string_view bytes) override {
    if (bytes.empty()) return;
    if (fd_ < 0) start();
    const Written w = writeAll(fd_, bytes, stall_, [this] { return breakWanted(); });
    if (w == Written::Broken) throw PrintingBroken{};
    if (w != Written::All) {
      // This command has failed the job; the next job starts the command afresh.
      ::close(fd_);
      fd_ = -1;
      reap(false);
      forget();
      fault();
    }
  }

  int endInput() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ <= 0 || reap(false)) return -1;
    if (pidFd_ < 0) pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    return pidFd_;  // -1 where the system has no process descriptors: close() then waits
  }

  void close() override {
    endInput();
    if (pid_ > 0) reap(true);
    const bool failed = pid_ > 0 && !(WIFEXITED(status_) && WEXITSTATUS(status_) == 0);
    forget();
    if (failed) fault();
  }

 private:
  [[noreturn]] void fault() const { throw Failure(failure::kDeviceFault, "printing to " + name_); }

  // True once the command has ended and its status is in status_.
  bool reap(bool wait) {
    if (pid_ <= 0) return true;
    if (reaped_) return true;
    for (;;) {
      const pid_t r = ::waitpid(pid_, &status_, wait ? 0 : WNOHANG);
      if (r < 0 && errno == EINTR) continue;
      reaped_ = r == pid_ || (r < 0 && errno == ECHILD);
      if (r < 0 && errno == ECHILD) status_ = 0;
      return reaped_;
    }
  }

  void forget() {
    if (pidFd_ >= 0) ::close(pidFd_);
    pidFd_ = -1;
    pid_ = -1;
    reaped_ = false;
    status_ = 0;
  }

  void start() {
    if (pid_ > 0) {
      reap(false);  // the last one's end, if it has come
      forget();
    }
    if (args_.empty()) fault();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) fault();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // Its output must not land on the program's screen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(fds[0]);
    if (rc != 0) {
      ::close(fds[1]);
      fault();
    }
    pid_ = pid;
    fd_ = fds[1];
    // A command that stops reading must not hold the program: writes wait a bounded time.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }

  std::string name_;  // as the user wrote it, "|lp -o raw"
  std::vector<std::string> args_;
  std::chrono::milliseconds stall_;
  int fd_ = -1;
  pid_t pid_ = -1;
  int pidFd_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

std::vector<std::string> splitOnBlanks(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

}  // namespace

std::unique_ptr<Printer> printerFromEnvironment(const std::string& dir,
                                                std::chrono::milliseconds stallLimit) {
  const char* value = std::getenv("KT_PRINTER");
  const std::string target = value ? value : "";
  if (!target.empty() && target[0] == '|')
    return std::make_unique<CommandPrinter>(
        target, splitOnBlanks(std::string_view(target).substr(1)), stallLimit);
  // Unset or empty: the file in the data directory.
  return std::make_unique<FilePrinter>(target, dir.empty() ? "." : dir, stallLimit);
}

}  // namespace platform
