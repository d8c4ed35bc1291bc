#include "console/printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "console/failure.h"

extern char** environ;

namespace console {

namespace {

[[noreturn]] void deviceFault() {
  throw Failure(failure::kDeviceFault);
}

// All bytes to fd; false on any error. EPIPE comes back as an error, never as SIGPIPE: the
// signal is blocked around the write and a signal it raised is taken away again.
bool writeAll(int fd, std::string_view bytes) {
  sigset_t pipeSet, oldMask, pending;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &oldMask);
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  bool ok = true, broken = false;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      broken = n < 0 && errno == EPIPE;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (broken && !wasPending) {
    const timespec zero{};
    sigtimedwait(&pipeSet, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  return ok;
}

// A file or device, opened for append for each send so every job lands after the last.
class FilePrinter : public Printer {
 public:
  FilePrinter(std::string path, std::string dir) : path_(std::move(path)), dir_(std::move(dir)) {}

  void send(std::string_view bytes) override {
    if (bytes.empty()) return;
    const std::string path = path_.empty() ? defaultPath() : path_;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) deviceFault();
    const bool ok = writeAll(fd, bytes);
    if (::close(fd) != 0 || !ok) deviceFault();
  }

 private:
  // LPT1.PRN in the directory, under the spelling already on disk if there is one.
  std::string defaultPath() const {
    static constexpr const char* kName = "LPT1.PRN";
    std::string found = kName;
    if (DIR* d = ::opendir(dir_.c_str())) {
      while (const dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, kName) == 0) {
          found = e->d_name;
          break;
        }
      }
      ::closedir(d);
    }
    return dir_ + "/" + found;
  }

  std::string path_;  // empty: the default file in dir_
  std::string dir_;
};

// A command started on the first send; its standard input takes the whole stream of the run.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::vector<std::string> args) : args_(std::move(args)) {}
  ~CommandPrinter() override { close(); }

  void send(std::string_view bytes) override {
    if (bytes.empty()) return;
    if (fd_ < 0) start();
    if (!writeAll(fd_, bytes)) {
      close();  // the next job starts the command afresh
      deviceFault();
    }
  }

  void close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ > 0) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
    pid_ = -1;
  }

 private:
  void start() {
    if (args_.empty()) deviceFault();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) deviceFault();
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
      deviceFault();
    }
    pid_ = pid;
    fd_ = fds[1];
  }

  std::vector<std::string> args_;
  int fd_ = -1;
  pid_t pid_ = -1;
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

std::unique_ptr<Printer> printerFromEnvironment(const std::string& dir) {
  const char* value = std::getenv("KT_PRINTER");
  const std::string target = value ? value : "";
  if (!target.empty() && target[0] == '|')
    return std::make_unique<CommandPrinter>(splitOnBlanks(std::string_view(target).substr(1)));
  // Unset or empty: the file in the data directory.
  return std::make_unique<FilePrinter>(target, dir.empty() ? "." : dir);
}

}  // namespace console
