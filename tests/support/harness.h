#pragma once
// Runs whole programs in-process on the script device: queue keys, run until the program
// waits, then look at the screen, the files and the printer stream.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "console/console.h"
#include "tests/support/capture_printer.h"
#include "platform/program.h"
#include "tests/support/script_device.h"
#include "tests/support/scratch_dir.h"

namespace kt::test {

struct HarnessOptions {
  // The program thread's stack, bytes (0: a thread's default). A fixed small stack turns any
  // growth of the program's stack into an overflow, and stackUsed() can say how deep it got.
  std::size_t stackBytes = 0;
};

class Harness {
 public:
  Harness();
  explicit Harness(HarnessOptions options);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // A double of the file layer in place of the disk, working on dir(); before start().
  void useFiles(std::unique_ptr<console::Files> files);
  // Starts `program` ("ktmain", "kt777o", "existing") and waits until it waits for a key.
  void start(std::string_view program = "ktmain");
  // Runs any body on the console (for tests of the console layer itself).
  void startBody(platform::ProgramBody body, std::string_view name = "test");
  // Queues keys and waits until the program has taken them and waits again (or ended).
  void type(std::string_view keys);
  bool ended() const;
  // The program running now (switches are followed on the same screen).
  std::string program() const;
  // What escaped the program, if anything did ("" when it ended normally or still runs).
  std::string escaped() const;

  // Screen.
  std::string at(int row, int col, int len) const;  // code page 437 bytes
  std::string row(int r) const { return at(r, 1, 80); }
  std::uint8_t attr(int row, int col) const;
  const console::Screen& screen() const;
  int beeps() const;
  std::vector<std::chrono::milliseconds> pauses() const;

  // Files of the program's directory.
  const std::filesystem::path& dir() const { return dir_; }
  bool hasFile(std::string_view name) const;  // exact name on disk
  std::string file(std::string_view name) const;  // exact name on disk; "" when missing
  void writeFile(std::string_view name, std::string_view bytes);
  void removeFile(std::string_view name);
  // A delivered installation: the control files as a fresh data directory has them.
  void installControlFiles();

  std::string printer() const;
  void setDate(int year, int month, int day);
  void markMissing(std::string_view program);  // starting it fails "File not found"

  // With HarnessOptions::stackBytes: the most stack the program thread has used so far, bytes
  // (from the lowest byte of its stack that is no longer the fill pattern). 0 otherwise.
  std::size_t stackUsed() const;

 private:
  void runThread(std::string program, platform::ProgramBody first);
  void launch(std::function<void()> run);
  void join();

  ScratchDir scratch_{"kt-test"};
  std::filesystem::path dir_ = scratch_.path();
  std::unique_ptr<console::Files> files_;
  console::CapturePrinter printer_;
  console::ScriptDevice device_;
  std::unique_ptr<console::Launcher> launcher_;
  std::unique_ptr<console::Console> console_;
  std::set<std::string> missing_;
  std::chrono::system_clock::time_point now_;
  HarnessOptions options_;
  std::thread thread_;
  // The program thread on a stack of its own (HarnessOptions::stackBytes).
  struct OwnStack;
  std::unique_ptr<OwnStack> ownStack_;
  std::string current_, escaped_;
  mutable std::mutex mutex_;
  friend class HarnessLauncher;
};

// Control-file bytes of a one-item line.
std::string line(std::string_view text);

}  // namespace kt::test
