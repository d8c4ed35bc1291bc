// Start-up, title screen, main menu, information screen, the switch to the payment log and
// back, and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "console/keys.h"
#include "tests/support/capture_printer.h"
#include "tests/support/script_device.h"
#include "main/ktmain.h"
#include "paylog/kt777o.h"
#include "tests/support/harness.h"

using kt::test::Harness;
using kt::test::line;
namespace key = console::key;

namespace {

// Codes above 127, such as 196 and 219, are given as plain numbers and cast here. The screen text
// is compared with strings built by the same cast, so the sign of char makes no difference.
std::string rep(int n, int code) { return std::string(n, static_cast<char>(code)); }
std::string chr(int code) { return rep(1, code); }
std::uint8_t attr(int fg, int bg) { return console::attributeOf(fg, bg); }

// The order is the order on the screen: entry i is expected on row 15 + i. Each string is 28
// columns wide with its padding, so it fills columns 26 to 53 exactly.
const char* kItems[] = {"  <I> - <I>nformation       ", "  <M> - <M>ortgage 'Magic'  ",
                        "  <W> - <W>hat-if           ", "  <A> - <A>mortization      ",
                        "  <P> - <P>ayment Log       ", "  <X> - e<X>it program      "};

// A program run on a console of the test's own: the keyboard notes the stack depth at every
// key taken, and starting the other program keeps a copy of the screen as it was handed over and
// ends the run there.
class ProbeKeyboard : public console::ScriptDevice {
 public:
  // Polls that time out without a key are passed on but not noted, so the length of depths equals
  // the number of keys consumed. The round-trip test counts on that.
  std::optional<std::string> readKey(std::chrono::milliseconds wait) override {
    auto key = ScriptDevice::readKey(wait);
    // The address of this function's own frame stands for the depth: the same chain of callers
    // gives the same number, and on a stack that grows downward a deeper chain gives a smaller
    // one.
    if (key) depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    return key;
  }
  std::vector<std::uintptr_t> depths;  // one per key taken
};

class SnapshotLauncher : public console::Launcher {
 public:
  // The name and the screen are copied before the throw, since the view and the console belong to
  // the caller. It must not return, so the throw unwinds the calling program up to the handler in
  // DirectRun::start.
  [[noreturn]] void start(std::string_view name, console::Console& con) override {
    started = std::string(name);
    screen = con.screen();
    throw console::ProgramEnd{};
  }
  std::string started;
  console::Screen screen;
};

// Runs one program body on a thread of its own, in a temporary directory. The test thread and the
// program take turns: start and type return only when the program is idle or done, and the test
// looks at the screen after that.
class DirectRun {
 public:
  DirectRun() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kt-direct-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer it is given, so it needs a writable string, and
    // the path is taken from that string afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    files_ = std::make_unique<console::Files>(dir_);
    // KT1033.CXX is left out on purpose: ktmain writes it at a fresh start, and a test that begins
    // with the payment log has to write it first.
    for (const char* name : {"KT1030.CXX", "KT1031.CXX", "KT1032.CXX", "KT1035.CXX", "kt1036.cxx"})
      writeFile(name, line(""));
    // The flag 2 makes ktmain begin with the title screen; a 1 would take it straight to the
    // redrawn menu.
    writeFile("KT1034.CXX", line(" 2 "));
  }
  // The keyboard is closed before the join, because a program still waiting for a key would keep
  // the join from returning. The directory goes last, when no thread can use it, and the error
  // code form keeps remove_all from throwing in a destructor.
  ~DirectRun() {
    keyboard.close();
    if (thread_.joinable()) thread_.join();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The setup holds plain pointers to members of this object, so they must outlive the console.
  // Call it once per object: assigning to thread_ while it is still joinable would terminate the
  // process.
  void start(console::ProgramBody body, const char* program) {
    console::ConsoleSetup setup;
    setup.program = program;
    setup.device = &keyboard;
    setup.files = files_.get();
    setup.printer = &printer_;
    setup.launcher = &launcher;
    console_ = std::make_unique<console::Console>(std::move(setup));
    // The console is built before the thread, which uses it at once. ProgramEnd and ScriptEnd are
    // ordinary ends of a run; any other exception would leave the thread function and terminate
    // the test process.
    thread_ = std::thread([this, body] {
      try {
        body(*console_);
      } catch (const console::ProgramEnd&) {
      } catch (const console::ScriptEnd&) {
      }
      // Reached after a plain return and after both caught exceptions, so a test waiting in
      // waitUntilIdleOrDone is released however the run ended.
      keyboard.markDone();
    });
    keyboard.waitUntilIdleOrDone();
  }
  // All the keys are queued together and the call returns after the last has been dealt with, so
  // screens passed through on the way are not seen by the test.
  void type(std::string_view keys) {
    keyboard.queue(keys);
    keyboard.waitUntilIdleOrDone();
  }
  bool ended() const { return keyboard.done(); }
  const console::Screen& screen() const { return console_->screen(); }
  void writeFile(const std::string& name, std::string_view bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the next step. Binary mode keeps the line ends as given.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::string file(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ProbeKeyboard keyboard;
  SnapshotLauncher launcher;

 private:
  // Members are destroyed in reverse order, so the console goes before the printer, the files, the
  // launcher and the keyboard it points to.
  std::filesystem::path dir_;
  std::unique_ptr<console::Files> files_;
  console::CapturePrinter printer_;
  std::unique_ptr<console::Console> console_;
  std::thread thread_;
};

class ShellTest : public ::testing::Test {
 protected:
  // Only the files are put in place; each test calls start itself, so it can change or remove a
  // control file first.
  void SetUp() override { h.installControlFiles(); }

  void expectMenuItems() {
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(h.at(15 + i, 26, 28), kItems[i]) << "row " << 15 + i;
      EXPECT_EQ(h.attr(15 + i, 26), attr(14, 4));
    }
  }
  // The heading is expected after a feature was visited within the same run of ktmain, and not
  // when ktmain was started with the flag 1.
  void expectRedrawnMenu(bool menuHeading) {
    // 34 columns from column 23: a corner piece of 3, the prompt line of 28 and another corner
    // piece of 3, ending at column 56.
    EXPECT_EQ(h.at(13, 23, 34), chr(218) + chr(196) + chr(191) + "   Select choice: _         " +
                                    chr(218) + chr(196) + chr(191));
    // The underscore follows the corner piece (3), three spaces, "Select choice:" (14) and one
    // space, so 23 + 3 + 3 + 14 + 1 = 44.
    EXPECT_EQ(h.at(13, 44, 1), "_");
    EXPECT_EQ(h.attr(13, 44), attr(31, 0));
    EXPECT_EQ(h.attr(13, 30), attr(15, 0));
    EXPECT_EQ(h.at(14, 23, 34), chr(192) + chr(196) + chr(197) + rep(28, 196) + chr(197) +
                                    chr(196) + chr(217));
    EXPECT_EQ(h.at(15, 25, 1), chr(179));
    EXPECT_EQ(h.at(20, 54, 1), chr(179));
    EXPECT_EQ(h.at(21, 23, 34), chr(218) + chr(196) + chr(197) + rep(28, 196) + chr(197) +
                                    chr(196) + chr(191));
    EXPECT_EQ(h.at(22, 23, 3), chr(192) + chr(196) + chr(217));
    EXPECT_EQ(h.at(22, 54, 3), chr(192) + chr(196) + chr(217));
    EXPECT_EQ(h.attr(21, 30), attr(11, 0));
    EXPECT_EQ(h.at(10, 36, 7), menuHeading ? "M E N U" : "       ");
    expectMenuItems();
  }

  Harness h;
};

TEST_F(ShellTest, FreshStartWritesTheMarkerAndShowsTheTitleScreen) {
  h.start();
  EXPECT_EQ(h.file("KT1033.CXX"), "KTLINK\r\n");
  EXPECT_EQ(h.screen().border(), 12);
  // The frame of crossed double lines.
  EXPECT_EQ(h.at(1, 3, 76), chr(201) + rep(74, 203) + chr(187));
  EXPECT_EQ(h.at(23, 3, 76), chr(200) + rep(74, 202) + chr(188));
  EXPECT_EQ(h.at(2, 3, 76), chr(204) + rep(74, 206) + chr(185));
  // The window of code 255 is cut into the crossed lines: 1 + 9 + 56 + 9 + 1 = 76, which puts it
  // in columns 13 to 68.
  EXPECT_EQ(h.at(3, 3, 76), chr(204) + rep(9, 206) + rep(56, 255) + rep(9, 206) + chr(185));
  EXPECT_EQ(h.at(22, 3, 76), chr(204) + rep(74, 206) + chr(185));
  EXPECT_EQ(h.at(16, 4, 21), rep(21, 206));
  EXPECT_EQ(h.at(16, 56, 22), rep(22, 206));
  EXPECT_EQ(h.attr(1, 3), attr(1, 0));
  // The black window; the block letters fill rows 4-12, columns 15-65 and nothing else.
  int blocks = 0, top = 99, bottom = 0, left = 99, right = 0;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      if (h.at(row, col, 1) != chr(219)) continue;
      ++blocks;
      top = std::min(top, row), bottom = std::max(bottom, row);
      left = std::min(left, col), right = std::max(right, col);
      EXPECT_EQ(h.attr(row, col), attr(14, 0));
    }
  EXPECT_GT(blocks, 100);
  EXPECT_EQ(top, 4);
  EXPECT_EQ(bottom, 12);
  EXPECT_EQ(left, 15);
  EXPECT_EQ(right, 65);
  for (int row = 3; row <= 13; ++row)
    for (int col : {13, 14, 66, 67, 68}) EXPECT_EQ(h.at(row, col, 1), chr(255)) << row << "," << col;
  // Code 255 and the space look alike but are different codes, so these lines tell the cleared
  // area from the window and the panel, which are filled with 255.
  EXPECT_EQ(h.at(15, 13, 12), std::string(12, ' '));  // left by the clear
  EXPECT_EQ(h.at(15, 56, 13), std::string(13, ' '));
  // The red panel with the items, no "Select choice:" and no heading.
  EXPECT_EQ(h.at(14, 25, 31), rep(31, 255));
  EXPECT_EQ(h.attr(14, 25), attr(15, 4));
  EXPECT_EQ(h.at(21, 25, 31), rep(31, 255));
  expectMenuItems();
  EXPECT_EQ(h.at(13, 26, 28).find("Select"), std::string::npos);
}

TEST_F(ShellTest, ReturnFlagOneGoesStraightToTheRedrawnMenu) {
  h.writeFile("KT1034.CXX", line(" 1 "));
  h.start();
  expectRedrawnMenu(false);
  // The marker belongs to a fresh start; with the flag 1 ktmain does not write it, even when it is
  // absent as here.
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
}

// Text that is no number is not an error: the marker is written just as with the flag 2.
TEST_F(ShellTest, NotANumberInTheReturnFlagIsAFreshStart) {
  h.writeFile("KT1034.CXX", line("abc"));
  h.start();
  EXPECT_EQ(h.file("KT1033.CXX"), "KTLINK\r\n");
}

TEST_F(ShellTest, InformationScreenThenTheMenuWithItsHeading) {
  h.start();
  h.type("i");
  EXPECT_EQ(h.at(25, 28, 28), "Press any key to continue...");
  EXPECT_EQ(h.attr(25, 28), attr(11, 0));
  EXPECT_EQ(h.at(2, 5, 71),
            "  'To be Kantrello` is a product of public need and changing laws. The ");
  EXPECT_EQ(h.at(14, 5, 65), "higher with 'fatter` payments!  You must decide how much that you");
  EXPECT_EQ(h.at(23, 5, 68), "you ARE RENTING from your lender.  The decision is now up to you!...");
  EXPECT_EQ(h.at(7, 1, 80), std::string(80, ' '));
  // The screen is cleared black: the empty poll of the menu loop left colour 11 on 0.
  EXPECT_EQ(h.attr(7, 1), attr(11, 0));
  // The last cell of row 24 is the far corner of the cleared area; row 25 lies outside it.
  EXPECT_EQ(h.attr(24, 80), attr(11, 0));
  EXPECT_EQ(h.attr(3, 5), attr(11, 0));
  h.type(key::up());  // any key, a cursor key too
  expectRedrawnMenu(true);
  // The prompt of the information screen is still there because the redraw leaves row 25 alone.
  EXPECT_EQ(h.at(25, 28, 28), "Press any key to continue...");
}

TEST_F(ShellTest, IgnoredKeysChangeNothing) {
  h.start();
  // One string of 80 * 24 characters covers rows 1 to 24, so a change in any of their cells would
  // show.
  const std::string before = h.at(1, 1, 80 * 24);
  h.type(std::string("19 ?") + key::up() + key::fn(1) + key::pgDn());
  EXPECT_EQ(h.at(1, 1, 80 * 24), before);
  EXPECT_FALSE(h.ended());
}

class ExitKeys : public ShellTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ExitKeys, ExitWritesTwoDeletesTheMarkerAndEnds) {
  h.start();
  ASSERT_TRUE(h.hasFile("KT1033.CXX"));
  h.type(GetParam());
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.file("KT1034.CXX"), " 2 \r\n");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
  EXPECT_EQ(h.screen().row(), 23);
  EXPECT_EQ(h.screen().col(), 1);
  EXPECT_EQ(h.attr(1, 1), attr(11, 0));
  // At the title screen this row of the panel held code 255, so plain spaces prove that the exit
  // cleared it.
  EXPECT_EQ(h.at(14, 25, 31), std::string(31, ' '));
}

// Enter and Esc leave the program just as X does in either case.
INSTANTIATE_TEST_SUITE_P(Keys, ExitKeys, ::testing::Values("X", "x", "\r", "\x1b"));

TEST_F(ShellTest, LowerCaseControlFilesAreFoundByTheirUpperCaseNames) {
  for (const char* n : {"KT1032.CXX", "KT1034.CXX", "KT1035.CXX"}) {
    std::string lowerName = n;
    for (char& c : lowerName) c = static_cast<char>(std::tolower(c));
    // The bytes are read before the file is removed and then written under the other name, so only
    // the case of the name changes.
    const std::string bytes = h.file(n);
    h.removeFile(n);
    h.writeFile(lowerName, bytes);
  }
  h.removeFile("kt1036.cxx");
  h.writeFile("KT1036.CXX", line(""));
  h.start();
  EXPECT_EQ(h.at(15, 26, 28), kItems[0]);
  h.type("x");
  // The write goes to the file that is there already, whatever its case; no second file appears
  // under the upper-case name.
  EXPECT_EQ(h.file("kt1034.cxx"), " 2 \r\n");
  EXPECT_FALSE(h.hasFile("KT1034.CXX"));
}

// The file is removed while the menu is showing, and the keys then lead the program to the point
// where it needs that file.
struct MissingCase {
  const char* file;
  const char* keys;
};

class MissingControlFile : public ShellTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingControlFile, IsAFatalFileNotFoundWithNoControlFileChanged) {
  const MissingCase c = GetParam();
  h.start();
  h.type("i ");  // a feature visited: the redraw reads the files again
  h.removeFile(c.file);
  const std::string flag = h.file("KT1034.CXX");
  h.type(c.keys);
  bool found = false;
  for (int row = 1; row <= 24 && !found; ++row)
    found = h.row(row).rfind("File not found in ktmain", 0) == 0;
  EXPECT_TRUE(found);
  // The fatal stop keeps its message up until a key is pressed, so the program ends only after the
  // next type.
  EXPECT_FALSE(h.ended());
  h.type("k");
  EXPECT_TRUE(h.ended());
  // This holds for the exit case too, although the exit writes the flag before it deletes the
  // marker: the flag was 2 already and is written as 2 again.
  EXPECT_EQ(h.file("KT1034.CXX"), flag);
}

INSTANTIATE_TEST_SUITE_P(Files, MissingControlFile,
                         ::testing::Values(MissingCase{"KT1032.CXX", "i "},
                                           MissingCase{"KT1035.CXX", "i "},
                                           MissingCase{"KT1033.CXX", "x"}));

TEST_F(ShellTest, MissingStartFilesStopAtOnce) {
  for (const char* missing : {"KT1034.CXX", "KT1035.CXX", "KT1032.CXX"}) {
    Harness run;
    run.installControlFiles();
    run.removeFile(missing);
    run.start();
    EXPECT_EQ(run.at(1, 1, 24), "File not found in ktmain") << missing;
    // For KT1034.CXX and KT1035.CXX the marker must not have been written. For KT1032.CXX the
    // second half is false, so the check passes with or without the marker.
    EXPECT_FALSE(run.hasFile("KT1033.CXX") && std::string(missing) != "KT1032.CXX");
    run.type("k");
    EXPECT_TRUE(run.ended());
  }
}

// The place of the stop names the file read first: KT1035.CXX before KT1034.CXX at the start,
// KT1032.CXX before KT1035.CXX at a redraw.
TEST_F(ShellTest, ControlFilesAreReadInTheirOrder) {
  h.removeFile("KT1034.CXX");
  h.removeFile("KT1035.CXX");
  h.start();
  EXPECT_EQ(h.at(1, 1, 43), "File not found in ktmain reading KT1035.CXX");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));

  Harness run;
  run.installControlFiles();
  run.start();
  // The information screen is left open while the files are removed, so the next key causes the
  // redraw that misses them.
  run.type("i");
  run.removeFile("KT1032.CXX");
  run.removeFile("KT1035.CXX");
  run.type(" ");
  bool found = false;
  for (int row = 1; row <= 24 && !found; ++row)
    found = run.row(row).rfind("File not found in ktmain reading KT1032.CXX", 0) == 0;
  EXPECT_TRUE(found);
}

// After a return from the payment log the exit still writes the flag 2 and deletes the marker;
// with the marker gone, the flag has been written before the deletion stops the program.
TEST_F(ShellTest, ExitAfterAReturnFromThePaymentLog) {
  for (const bool markerGone : {false, true}) {
    Harness run;
    run.installControlFiles();
    run.start();
    // The p starts the payment log and Enter leaves it, so ktmain is running for the second time,
    // now with the flag 1.
    run.type("p\r");
    ASSERT_EQ(run.program(), "ktmain");
    ASSERT_EQ(run.file("KT1034.CXX"), " 1 \r\n");
    if (markerGone) run.removeFile("KT1033.CXX");
    run.type("X");
    EXPECT_EQ(run.file("KT1034.CXX"), " 2 \r\n");
    EXPECT_FALSE(run.hasFile("KT1033.CXX"));
    bool stopped = false;
    for (int row = 1; row <= 24 && !stopped; ++row)
      stopped = run.row(row).rfind("File not found in ktmain deleting KT1033.CXX", 0) == 0;
    EXPECT_EQ(stopped, markerGone);
    // With the marker gone the program is still waiting for a key at its fatal message, so it has
    // not ended yet.
    EXPECT_EQ(run.ended(), !markerGone);
  }
}

struct MenuChoice {
  const char* key;
  int row, col;
  const char* shown;
};

class RedrawnMenuChoice : public ShellTest, public ::testing::WithParamInterface<MenuChoice> {};

// The redrawn menu (ktmain started by the payment log) takes every choice in either case.
TEST_P(RedrawnMenuChoice, LeadsToItsScreen) {
  const MenuChoice c = GetParam();
  h.writeFile("KT1034.CXX", line(" 1 "));
  h.start();
  const std::string before = h.at(1, 1, 80 * 25);
  // None of these keys is a choice. The whole screen, row 25 included, must be unchanged before
  // the real key is typed.
  h.type(std::string("07 +") + key::down() + key::fn(10) + key::home() + "\t");
  EXPECT_EQ(h.at(1, 1, 80 * 25), before);
  h.type(c.key);
  const std::string text = c.shown;
  EXPECT_EQ(h.at(c.row, c.col, static_cast<int>(text.size())), text);
  EXPECT_EQ(h.escaped(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RedrawnMenuChoice,
    ::testing::Values(MenuChoice{"i", 25, 28, "Press any key to continue..."},
                      MenuChoice{"I", 2, 5, "  'To be Kantrello` is a product"},
                      MenuChoice{"m", 5, 1, "         Principal?"},
                      MenuChoice{"M", 5, 1, "         Principal?"},
                      MenuChoice{"w", 5, 12, "W H A T   I F ?"},
                      MenuChoice{"W", 5, 12, "W H A T   I F ?"},
                      MenuChoice{"a", 11, 28, "Change name? (Y/N) or <Esc>"},
                      MenuChoice{"A", 11, 28, "Change name? (Y/N) or <Esc>"},
                      MenuChoice{"p", 11, 25, "Name of Data file? [........]"},
                      MenuChoice{"P", 9, 24, "PAYMENT LOG / (Post Amortization)"}));

TEST_F(ShellTest, MissingPaymentLogProgramIsFatal) {
  h.markMissing("kt777o");
  h.start();
  h.type("p");
  bool found = false;
  for (int row = 1; row <= 24 && !found; ++row)
    found = h.row(row).rfind("File not found in ktmain starting KT777o", 0) == 0;
  EXPECT_TRUE(found);
  // The flag is still 2 because the payment log itself writes the 1 once it runs; ktmain does not
  // write it before the switch.
  EXPECT_EQ(h.file("KT1034.CXX"), " 2 \r\n");
}

TEST_F(ShellTest, PaymentLogAndBackAgain) {
  h.start();
  h.type("P");
  EXPECT_EQ(h.program(), "kt777o");
  EXPECT_EQ(h.file("KT1034.CXX"), " 1 \r\n");
  // The payment-log frame and file screen.
  EXPECT_EQ(h.at(8, 20, 41), chr(201) + rep(39, 205) + chr(187));
  EXPECT_EQ(h.at(17, 20, 41), chr(200) + rep(39, 205) + chr(188));
  EXPECT_EQ(h.at(9, 20, 1), chr(186));
  EXPECT_EQ(h.attr(9, 20), attr(14, 0));
  EXPECT_EQ(h.at(9, 24, 33), "PAYMENT LOG / (Post Amortization)");
  EXPECT_EQ(h.attr(9, 24), attr(11, 1));
  EXPECT_EQ(h.at(11, 25, 29), "Name of Data file? [........]");
  EXPECT_EQ(h.at(21, 27, 28), " <Enter> or <Esc> - to Quit ");
  EXPECT_EQ(h.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  EXPECT_EQ(h.at(1, 1, 24), "Data Files:             ");
  EXPECT_EQ(h.at(2, 2, 17), "No files found...");
  // The name field begins here: "Name of Data file? [" takes 20 columns from column 25, so the
  // first dot is in column 45.
  EXPECT_EQ(h.at(11, 45, 1), ".");
  EXPECT_EQ(h.attr(11, 45), attr(27, 1));
  h.type("\r");
  EXPECT_EQ(h.program(), "ktmain");
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  expectRedrawnMenu(false);
  // The marker lasts through both switches, and the payment log depends on it; only the exit
  // deletes it.
  EXPECT_EQ(h.file("KT1033.CXX"), "KTLINK\r\n");
  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.file("KT1034.CXX"), " 2 \r\n");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
}

TEST_F(ShellTest, PaymentLogStartedOnItsOwnEndsAtOnce) {
  h.start();
  h.type("x");
  Harness again;
  again.installControlFiles();
  // This directory has no KT1033.CXX, since ktmain never ran in it, so the payment log ends
  // without a key and leaves the flag as it was.
  again.start("kt777o");
  EXPECT_TRUE(again.ended());
  EXPECT_EQ(again.escaped(), "");
  EXPECT_EQ(again.file("KT1034.CXX"), " 2 \r\n");
}

TEST_F(ShellTest, PaymentLogWithoutLastFileWorkedIsFatal) {
  h.start();
  // Removed only after ktmain has started, so the stop comes from the payment log, as its message
  // says.
  h.removeFile("kt1036.cxx");
  h.type("p");
  EXPECT_EQ(h.program(), "kt777o");
  bool found = false;
  for (int row = 1; row <= 24 && !found; ++row)
    found = h.row(row).rfind("File not found in kt777o reading kt1036.cxx", 0) == 0;
  EXPECT_TRUE(found);
}

TEST_F(ShellTest, ManyRoundTripsKeepGoing) {
  h.start();
  for (int i = 0; i < 100; ++i) h.type("p\x1b");
  expectRedrawnMenu(false);
  h.type("x");
  EXPECT_TRUE(h.ended());
}

TEST(ShellSwitch, TheHandOffSplashIsOnTheScreenWhenThePaymentLogStarts) {
  DirectRun run;
  run.start(&runKtmain, "ktmain");
  run.type("i ");  // row 25 keeps the information screen's last line
  run.type("p");
  // The run counts as ended because the launcher throws instead of starting the payment log, which
  // keeps the splash from being drawn over.
  ASSERT_TRUE(run.ended());
  EXPECT_EQ(run.launcher.started, "KT777o");
  EXPECT_EQ(run.file("KT1034.CXX"), " 2 \r\n");  // nothing written by the hand-off
  EXPECT_EQ(run.file("KT1033.CXX"), "KTLINK\r\n");
  const console::Screen& s = run.launcher.screen;
  EXPECT_EQ(s.text(8, 20, 41), chr(201) + rep(39, 205) + chr(187));
  EXPECT_EQ(s.text(17, 20, 41), chr(200) + rep(39, 205) + chr(188));
  // The top and bottom lines are on background 1, while the side lines checked in the loop are on
  // background 0.
  EXPECT_EQ(s.cell(8, 20).attr, attr(14, 1));
  EXPECT_EQ(s.cell(17, 60).attr, attr(14, 1));
  for (int row = 9; row <= 16; ++row) {
    EXPECT_EQ(s.text(row, 20, 1), chr(186)) << row;
    EXPECT_EQ(s.text(row, 60, 1), chr(186)) << row;
    EXPECT_EQ(s.cell(row, 20).attr, attr(14, 0)) << row;
    EXPECT_EQ(s.cell(row, 60).attr, attr(14, 0)) << row;
    EXPECT_EQ(s.cell(row, 21).attr, attr(11, 1)) << row;
    EXPECT_EQ(s.cell(row, 59).attr, attr(11, 1)) << row;
  }
  EXPECT_EQ(s.text(9, 21, 39), "   PAYMENT LOG / (Post Amortization)   ");
  EXPECT_EQ(s.text(11, 21, 39), "    Name of Data file? [........]      ");
  EXPECT_EQ(s.cell(11, 24).attr, attr(11, 1));
  EXPECT_EQ(s.text(21, 1, 80), std::string(26, ' ') + " <Enter> or <Esc> - to Quit " +
                                   std::string(26, ' '));
  EXPECT_EQ(s.cell(21, 27).attr, attr(11, 0));
  EXPECT_EQ(s.text(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  EXPECT_EQ(s.cell(23, 20).attr, attr(7, 0));
  // The rest was cleared in colour 0 on 0; row 25 is never cleared.
  EXPECT_EQ(s.text(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(s.cell(1, 1).attr, attr(0, 0));
  EXPECT_EQ(s.cell(24, 80).attr, attr(0, 0));
  EXPECT_EQ(s.text(25, 28, 28), "Press any key to continue...");
  EXPECT_EQ(s.border(), 12);
}

TEST(ShellSwitch, ThePaymentLogLeavesTheMainMenuPictureForKtmain) {
  DirectRun run;
  // Without the marker the payment log would end at once and never reach its file screen.
  run.writeFile("KT1033.CXX", line("KTLINK"));
  run.writeFile("kt1036.cxx", line("SMITH"));
  run.start(&paylog::runKt777o, "kt777o");
  // The flag is written before the first key is taken, so it is in place however the file screen
  // is left.
  EXPECT_EQ(run.file("KT1034.CXX"), " 1 \r\n");
  run.type("\x1b");
  ASSERT_TRUE(run.ended());
  EXPECT_EQ(run.launcher.started, "KTMAIN");
  // Leaving with Esc keeps the name of the last file worked.
  EXPECT_EQ(run.file("kt1036.cxx"), "SMITH\r\n");
  const console::Screen& s = run.launcher.screen;
  EXPECT_EQ(s.text(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(s.cell(25, 1).attr, attr(0, 0));
  EXPECT_EQ(s.cell(25, 80).attr, attr(0, 0));
  // The picture handed over has no underscore after the prompt. The real cursor stands in its
  // place, at row 13, column 44, and ktmain puts the underscore there when it redraws.
  EXPECT_EQ(s.text(13, 23, 34), chr(218) + chr(196) + chr(191) + "   Select choice:           " +
                                    chr(218) + chr(196) + chr(191));
  EXPECT_EQ(s.cell(13, 26).attr, attr(15, 0));
  EXPECT_EQ(s.text(14, 23, 34),
            chr(192) + chr(196) + chr(197) + rep(28, 196) + chr(197) + chr(196) + chr(217));
  EXPECT_EQ(s.text(21, 23, 34),
            chr(218) + chr(196) + chr(197) + rep(28, 196) + chr(197) + chr(196) + chr(191));
  EXPECT_EQ(s.text(22, 23, 34), chr(192) + chr(196) + chr(217) + std::string(28, ' ') +
                                    chr(192) + chr(196) + chr(217));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.text(15 + i, 25, 30), chr(179) + kItems[i] + chr(179));
    EXPECT_EQ(s.cell(15 + i, 26).attr, attr(14, 4));
    EXPECT_EQ(s.cell(15 + i, 25).attr, attr(11, 0));
  }
  EXPECT_EQ(s.text(10, 1, 80), std::string(80, ' '));
  EXPECT_EQ(s.text(23, 1, 80), std::string(80, ' '));
  EXPECT_EQ(s.cell(1, 1).attr, attr(11, 0));
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.row(), 13);
  EXPECT_EQ(s.col(), 44);
  EXPECT_EQ(s.cursorStart(), 6);
  EXPECT_EQ(s.cursorStop(), 0);
}

// Hundreds of visits to the features from the menu: the stack is as deep at the last visit as
// at the first, so nothing stays on it between visits.
TEST(ShellSwitch, FiveHundredRoundTripsKeepTheStackFlat) {
  DirectRun run;
  run.start(&runKtmain, "ktmain");
  // One trip is 2 + 4 + 2 + 21 = 29 keys: information, what-if, amortization and mortgage, each
  // left for the menu again.
  const std::string trip = std::string("i ") + "w\r\r\r" + "a\x1b" + "m100000\r10\r360\r1000\rq";
  constexpr int kTrips = 500;
  // The first trip step by step: each feature is reached and left for the menu.
  const std::pair<const char*, const char*> steps[] = {
      {"i", "  'To be Kantrello`"}, {" ", "   Select choice: _"},
      {"w", "       W H A T   I F"}, {"\r\r\r", "   Select choice: _"},
      {"a", "        Change name? (Y/N)"}, {"\x1b", "   Select choice: _"},
      {"m", "         Principal?"}, {"100000\r10\r360\r1000\rq", "   Select choice: _"}};
  for (const auto& [keys, shown] : steps) {
    run.type(keys);
    bool found = false;
    for (int row = 1; row <= 24 && !found; ++row)
      found = run.screen().text(row, 1, 80).find(shown) != std::string::npos;
    ASSERT_TRUE(found) << "after " << keys;
  }
  for (int i = 1; i < kTrips; ++i) {
    run.type(trip);
    ASSERT_FALSE(run.ended()) << "trip " << i;
  }
  run.type("x");
  ASSERT_TRUE(run.ended());
  const auto& depths = run.keyboard.depths;
  // 29 * 500 + 1 = 14501 keys, the last being the x. The slices below are cut by key count, so a
  // wrong total would shift them all.
  ASSERT_EQ(depths.size(), trip.size() * kTrips + 1);
  // The deepest point of each trip; the first trip starts at the title screen, so trip 2 on.
  std::vector<std::uintptr_t> deepest;
  for (int t = 1; t < kTrips; ++t) {
    // Trip t owns the entries from 29 * t up to 29 * t + 28; trip 1, for example, owns 29 to 57.
    const auto from = depths.begin() + static_cast<std::ptrdiff_t>(trip.size() * t);
    deepest.push_back(*std::min_element(from, from + static_cast<std::ptrdiff_t>(trip.size())));
  }
  const auto [low, high] = std::minmax_element(deepest.begin(), deepest.end());
  // A little variation is allowed, but not growth: even 16 bytes left behind per trip would add up
  // to 498 * 16 = 7968 between the first and the last of the 499 trips measured.
  EXPECT_LE(*high - *low, 256u);
  EXPECT_EQ(deepest.front(), deepest.back());
}

}  // namespace
