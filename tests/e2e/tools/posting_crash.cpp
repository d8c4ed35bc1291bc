// Test tool: runs kt777o (or existing) in-process on a script device over the files of DIR and
// kills the whole process with SIGKILL just before the STOP-th call that changes the disk.
//
//   posting_crash DIR STOP KEYS_BEFORE KEYS_ARMED [existing]
//
// KEYS_BEFORE are typed first and not counted (they bring the program to the point of interest,
// e.g. the "Is this ok?" of a posting); then counting starts and KEYS_ARMED are typed. STOP = 0
// never kills. Counted calls are the ones that change the disk: an open for writing, write,
// fsync (of a file or of the directory), rename and unlink. Each one is printed to standard
// output before it is made, "<n> <call> <file> [<new name>]", so a run with STOP = 0 lists the
// steps. Exit status: 0 when the keys ran out with the program still running, 1 when a failure
// escaped the program, 3 when the program ended before the counted keys, 64 on bad usage.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/failure.h"
#include "platform/disk_files.h"
#include "tests/support/capture_printer.h"
#include "tests/support/script_device.h"
#include "existing/existing.h"
#include "paylog/kt777o.h"

namespace {

namespace fs = std::filesystem;

class KillingFiles : public platform::DiskFiles {
 public:
  KillingFiles(fs::path dir, long stopAt) : DiskFiles(std::move(dir)), stopAt_(stopAt) {}
  void arm() { armed_ = true; }

 protected:
  int osOpen(const fs::path& path, int flags, mode_t mode) const override {
    if (flags & (O_WRONLY | O_RDWR | O_CREAT)) step("open", leafOf(path));
    const int fd = DiskFiles::osOpen(path, flags, mode);
    if (fd >= 0) names_[fd] = leafOf(path);
    return fd;
  }
  ssize_t osWrite(int fd, const char* data, std::size_t n) const override {
    step("write", names_[fd]);
    return DiskFiles::osWrite(fd, data, n);
  }
  int osFsync(int fd) const override {
    step("fsync", names_[fd]);
    return DiskFiles::osFsync(fd);
  }
  int osClose(int fd) const override {
    names_.erase(fd);
    return DiskFiles::osClose(fd);
  }
  int osRename(const fs::path& from, const fs::path& to) const override {
    step("rename", leafOf(from) + " " + leafOf(to));
    return DiskFiles::osRename(from, to);
  }
  int osUnlink(const fs::path& path) const override {
    step("unlink", leafOf(path));
    return DiskFiles::osUnlink(path);
  }

 private:
  std::string leafOf(const fs::path& path) const {
    return path == dir() ? std::string(".") : path.filename().string();
  }
  // Written straight to the descriptor: the line must be out before the kill.
  void step(const char* call, const std::string& what) const {
    if (!armed_) return;
    ++count_;
    if (count_ == stopAt_) ::raise(SIGKILL);
    const std::string line = std::to_string(count_) + " " + call + " " + what + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) {
      // The trace is only for the test's reading; the run goes on without it.
    }
  }

  long stopAt_;
  std::atomic<bool> armed_{false};
  mutable long count_ = 0;
  mutable std::map<int, std::string> names_;
};

// kt777o leaves for ktmain only when asked; here there is no ktmain to go to.
class NoProgram : public console::Launcher {
 public:
  [[noreturn]] void start(std::string_view, console::Console&) override {
    throw console::Failure(console::failure::kFileNotFound);
  }
};

std::chrono::system_clock::time_point march15of1994() {
  std::tm tm{};
  tm.tm_year = 94;
  tm.tm_mon = 2;
  tm.tm_mday = 15;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

}  // namespace

int main(int argc, char** argv) {
  const bool existing = argc == 6 && std::string(argv[5]) == "existing";
  if (argc != 5 && !existing) {
    std::cerr << "usage: posting_crash DIR STOP KEYS_BEFORE KEYS_ARMED [existing]\n";
    return 64;
  }
  KillingFiles files(argv[1], std::stol(argv[2]));
  console::ScriptDevice device;
  console::CapturePrinter printer;
  NoProgram launcher;
  console::ConsoleSetup setup;
  setup.program = existing ? "existing" : "kt777o";
  setup.device = &device;
  setup.files = &files;
  setup.printer = &printer;
  setup.launcher = &launcher;
  const auto today = march15of1994();
  setup.clock = [today] { return today; };
  console::Console con(std::move(setup));

  std::string escaped;
  std::thread program([&] {
    try {
      if (existing)
        existing::runExisting(con);
      else
        paylog::runKt777o(con);
    } catch (const console::ScriptEnd&) {
    } catch (const console::ProgramEnd&) {
    } catch (const console::Failure& f) {
      escaped = f.text();
    } catch (const console::SwitchRequest&) {
    }
    device.markDone();
  });
  device.queue(argv[3]);
  device.waitUntilIdleOrDone();
  const bool endedEarly = device.done();
  files.arm();
  device.queue(argv[4]);
  device.waitUntilIdleOrDone();
  device.close();
  program.join();
  if (!escaped.empty()) {
    std::cerr << "escaped: " << escaped << "\n";
    return 1;
  }
  return endedEarly ? 3 : 0;
}
