#pragma once
// What the tests of ktmain's shell share: the menu's items, a harness with a delivered
// installation, and a program run on a console of the test's own (keys noted with the stack
// depth they were taken at, the screen kept as it was handed to the other program).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "platform/disk_files.h"
#include "platform/program.h"
#include "tests/support/capture_printer.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"
#include "tests/support/script_device.h"
#include "tests/support/scratch_dir.h"

namespace ktmain_test {

inline const char* const kItems[] = {
    "  <I> - <I>nformation       ", "  <M> - <M>ortgage 'Magic'  ",
    "  <W> - <W>hat-if           ", "  <A> - <A>mortization      ",
    "  <P> - <P>ayment Log       ", "  <X> - e<X>it program      "};

inline const std::string kPressAnyKey = "Press any key to continue...";

// A picture of the screen as the drawing steps describe it, painted cell by cell. Clearing
// never reaches row 25: it keeps the blanks in 7 on 0 the screen started with.
struct Picture {
  std::array<std::array<console::Cell, 80>, 25> cells{};
  explicit Picture(std::uint8_t blankAttr) {
    for (auto& r : cells)
      for (auto& c : r) c = {32, blankAttr};
    for (auto& c : cells[24]) c = {32, 7};
  }
  // The window after one scroll (row 24 left to the caller).
  void scrollUp() {
    for (int r = 0; r < 23; ++r) cells[r] = cells[r + 1];
  }
  void put(int row, int col, std::string_view text, std::uint8_t a) {
    for (char ch : text) cells[row - 1][col++ - 1] = {static_cast<std::uint8_t>(ch), a};
  }
  // Mismatching cells of rows [r0, r1], skipping the cells for which `skip` says so.
  template <class Skip>
  std::string diff(const console::Screen& s, int r0, int r1, Skip skip) const {
    std::string out;
    for (int r = r0; r <= r1; ++r)
      for (int c = 1; c <= 80; ++c) {
        if (skip(r, c)) continue;
        const console::Cell want = cells[r - 1][c - 1];
        const console::Cell got = s.cell(r, c);
        if (got.code != want.code || got.attr != want.attr) {
          out += "(" + std::to_string(r) + "," + std::to_string(c) + ") code " +
                 std::to_string(got.code) + " attr " + std::to_string(got.attr) + " want " +
                 std::to_string(want.code) + "/" + std::to_string(want.attr) + "\n";
          if (out.size() > 2000) return out;
        }
      }
    return out;
  }
  std::string diff(const console::Screen& s, int r0, int r1) const {
    return diff(s, r0, r1, [](int, int) { return false; });
  }
};

inline void paintItems(Picture& p) {
  for (int i = 0; i < 6; ++i) p.put(15 + i, 26, kItems[i], kt::test::attr(14, 4));
}

// The redrawn main menu on a black screen: cleared in 11 on 0 after a choice, in 14 on 0 when
// ktmain starts at the menu.
inline Picture menuPicture(bool heading, std::uint8_t blankAttr = kt::test::attr(11, 0)) {
  using kt::test::chr;
  using kt::test::rep;
  Picture p(blankAttr);
  const std::uint8_t cyan = kt::test::attr(11, 0);
  p.put(14, 25, chr(197) + chr(196) + std::string(16, ' ') + rep(11, 196) + chr(197), cyan);
  p.put(14, 23, chr(192) + chr(196), cyan);
  p.put(14, 55, chr(196) + chr(217), cyan);
  p.put(13, 23, chr(218) + chr(196) + chr(191), cyan);
  p.put(13, 54, chr(218) + chr(196) + chr(191), cyan);
  for (int r = 15; r <= 20; ++r) {
    p.put(r, 25, chr(179), cyan);
    p.put(r, 54, chr(179), cyan);
  }
  p.put(21, 25, chr(197) + rep(28, 196) + chr(197), cyan);
  p.put(22, 23, chr(192) + chr(196) + chr(217), cyan);
  p.put(22, 54, chr(192) + chr(196) + chr(217), cyan);
  p.put(21, 55, chr(196) + chr(191), cyan);
  p.put(21, 23, chr(218) + chr(196), cyan);
  p.put(13, 26, "   Select choice:           ", kt::test::attr(15, 0));
  p.put(13, 44, "_", kt::test::attr(31, 0));
  p.put(14, 26, rep(28, 196), cyan);
  if (heading) p.put(10, 36, "M E N U", cyan);
  paintItems(p);
  return p;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { h.installControlFiles(); }

  // The control files that a delivered installation has, as they were installed.
  void expectInstalledFilesUntouched() const {
    EXPECT_EQ(h.file("KT1030.CXX"), kt::test::line(""));
    EXPECT_EQ(h.file("KT1031.CXX"), kt::test::line(""));
    EXPECT_EQ(h.file("KT1032.CXX"), kt::test::line(""));
    EXPECT_EQ(h.file("KT1035.CXX"), kt::test::line(""));
    EXPECT_EQ(h.file("kt1036.cxx"), kt::test::line(""));
  }
  bool onRedrawnMenu() const { return h.at(13, 26, 17) == "   Select choice:"; }
  // Rows 1-24 (or 1-25) as one text, a row a line.
  std::string screenText(int rows = 24) const {
    std::string out;
    for (int r = 1; r <= rows; ++r) out += h.row(r) + "\n";
    return out;
  }
  // Some row of 1-24 starts with `text`.
  bool rowStartsWith(std::string_view text) const {
    for (int r = 1; r <= 24; ++r)
      if (h.row(r).rfind(text, 0) == 0) return true;
    return false;
  }

  kt::test::Harness h;
};

// The keyboard notes the stack depth at every key taken.
class ProbeKeyboard : public console::ScriptDevice {
 public:
  std::optional<std::string> readKey(std::chrono::milliseconds wait) override {
    auto key = ScriptDevice::readKey(wait);
    if (key) depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    return key;
  }
  std::vector<std::uintptr_t> depths;  // one per key taken
};

// Starting the other program keeps a copy of the screen as it was handed over and ends the run.
class SnapshotLauncher : public console::Launcher {
 public:
  [[noreturn]] void start(std::string_view name, console::Console& con) override {
    started = std::string(name);
    screen = con.screen();
    throw console::ProgramEnd{};
  }
  std::string started;
  console::Screen screen;
};

// A program run on a console of the test's own, in a directory of its own with the control
// files of a delivered installation.
class DirectRun {
 public:
  DirectRun() {
    files_ = std::make_unique<platform::DiskFiles>(dir_);
    for (const char* name : {"KT1030.CXX", "KT1031.CXX", "KT1032.CXX", "KT1035.CXX", "kt1036.cxx"})
      writeFile(name, kt::test::line(""));
    writeFile("KT1034.CXX", kt::test::line(" 2 "));
  }
  ~DirectRun() {
    keyboard.close();
    if (thread_.joinable()) thread_.join();
  }
  DirectRun(const DirectRun&) = delete;
  DirectRun& operator=(const DirectRun&) = delete;

  void start(platform::ProgramBody body, const char* program) {
    console::ConsoleSetup setup;
    setup.program = program;
    setup.device = &keyboard;
    setup.files = files_.get();
    setup.printer = &printer_;
    setup.launcher = &launcher;
    console_ = std::make_unique<console::Console>(std::move(setup));
    thread_ = std::thread([this, body] {
      try {
        body(*console_);
      } catch (const console::ProgramEnd&) {
      } catch (const console::ScriptEnd&) {
      }
      keyboard.markDone();
    });
    keyboard.waitUntilIdleOrDone();
  }
  void type(std::string_view keys) {
    keyboard.queue(keys);
    keyboard.waitUntilIdleOrDone();
  }
  bool ended() const { return keyboard.done(); }
  const console::Screen& screen() const { return console_->screen(); }
  void writeFile(const std::string& name, std::string_view bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string file(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ProbeKeyboard keyboard;
  SnapshotLauncher launcher;

 private:
  kt::test::ScratchDir scratch_{"kt-direct"};
  std::filesystem::path dir_ = scratch_.path();
  std::unique_ptr<console::Files> files_;
  console::CapturePrinter printer_;
  std::unique_ptr<console::Console> console_;
  std::thread thread_;
};

}  // namespace ktmain_test
