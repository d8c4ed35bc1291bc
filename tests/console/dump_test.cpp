// The screen dump: the exact text tests and tools read.
#include "console/dump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "tests/support/script_device.h"

namespace {

using console::Cell;
using console::Screen;
using console::screenDump;

// The line feeds are dropped and the one at the very end adds no empty line, so 51 ended lines
// give 51 entries. A last line without its line feed would count the same, so the ending has to be
// checked on the raw text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(ScreenDumpTest, HeaderNamesProgramKeysCursorAndBorder) {
  struct Case {
    int row, col;
    bool visible;
    std::string cursor;
  };
  for (const Case& c :
       {Case{1, 1, false, "cursor=1,1 hidden"}, Case{24, 37, true, "cursor=24,37 shown"},
        Case{25, 80, false, "cursor=25,80 hidden"}}) {
    Screen s;
    s.setBorder(12);
    s.setCursor(c.visible, 6, 7);
    // The place comes from locate, called after setCursor; the header must show this row and
    // column along with the visibility set before.
    s.locate(c.row, c.col);
    EXPECT_EQ(linesOf(screenDump(s, "kt777o", 42))[0],
              "KTSCREEN 1 program=kt777o keys=42 " + c.cursor + " border=12");
  }
}

TEST(ScreenDumpTest, PendingWrapShowsTheCursorInColumn80) {
  Screen s;
  // Six characters from column 75 fill columns 75 to 80 and leave col() at 81, one past the edge.
  // The header must name column 80, a place that exists on the screen.
  s.locate(7, 75);
  s.writeFormatted("ABCDEF", false);  // the F lands in column 80, the wrap is pending
  ASSERT_EQ(s.col(), 81);
  EXPECT_EQ(linesOf(screenDump(s, "ktmain", 0))[0],
            "KTSCREEN 1 program=ktmain keys=0 cursor=7,80 hidden border=0");
}

TEST(ScreenDumpTest, RowsAreGlyphsThenHexAttributesEveryLineEndingInLF) {
  Screen s;
  s.setCell(1, 1, Cell{201, 0x1e});
  s.setCell(1, 2, Cell{0, 0x9f});    // code 0: a blank
  s.setCell(1, 3, Cell{255, 0x4c});  // non-breaking blank: a blank
  s.setCell(1, 4, Cell{24, 0x07});
  s.setCell(25, 80, Cell{219, 0xab});
  const std::string dump = screenDump(s, "existing", 3);
  ASSERT_EQ(dump.back(), '\n');
  const auto lines = linesOf(dump);
  // One header, 25 glyph rows and 25 attribute rows make 51. Screen row r is therefore at lines[r]
  // for its glyphs and at lines[25 + r] for its attributes.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[1], "╔  ↑" + std::string(76, ' '));
  EXPECT_EQ(lines[25], std::string(79, ' ') + "█");
  // Two hex digits for each cell, in column order: the four cells set above, then 76 untouched
  // cells with the attribute 07 of a new screen.
  EXPECT_EQ(
      lines[26], "1e9f4c07" + [] {
        std::string s;
        for (int i = 0; i < 76; ++i) s += "07";
        return s;
      }());
  // Column 79 starts at character (79 - 1) * 2 = 156, so this is the untouched cell 07 followed by
  // the ab of column 80.
  EXPECT_EQ(lines[50].substr(156), "07ab");
  // Only attribute rows have a fixed size in bytes, 80 cells of two digits. Glyph rows vary, as a
  // box character takes several bytes in UTF-8.
  for (int i = 26; i <= 50; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)].size(), 160u);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 51);
}

TEST(ScreenDumpTest, WriteReplacesTheFileAndLeavesNoTemporary) {
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("kt-dump-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "dump").string();
  ASSERT_TRUE(console::writeDumpFile(path, "first\n"));
  ASSERT_TRUE(console::writeDumpFile(path, "second\n"));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "second\n");
  // The dump itself is the one entry allowed; a temporary file left by either write would make it
  // two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  // A directory that does not exist is reported by the return value and not by an exception, which
  // would end the test here.
  EXPECT_FALSE(console::writeDumpFile((dir / "missing" / "dump").string(), "x\n"));
  std::filesystem::remove_all(dir);
}

// Keeps the dump file's text as it stands whenever the program pauses.
class PeekingDevice : public console::ScriptDevice {
 public:
  explicit PeekingDevice(std::string path) : path_(std::move(path)) {}
  void pause(std::chrono::milliseconds length) override {
    // Before the first dump there is no file to open; nothing is then copied and the noted text is
    // empty, which the test relies on for its first pause.
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    atPauses.push_back(text.str());
    ScriptDevice::pause(length);
  }
  std::vector<std::string> atPauses;

 private:
  std::string path_;
};

// Three characters of screen row 1 are enough to tell "one" from "two". An empty dump gives an
// empty text instead of an index past the end.
std::string firstRow(const std::string& dump) {
  const auto lines = linesOf(dump);
  return lines.size() > 1 ? lines[1].substr(0, 3) : "";
}

// The dump says "waiting for a key": a pause shows the screen but writes no dump.
TEST(ScreenDumpTest, WrittenWhenTheProgramWaitsForAKeyNotAtAPause) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("kt-dump-wait-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "dump").string();
  PeekingDevice device(path);
  console::ConsoleSetup setup;
  setup.program = "ktmain";
  // The console gets only a pointer, so the device is declared before it and is destroyed after
  // it.
  setup.device = &device;
  setup.dump = [path](const std::string& text) { console::writeDumpFile(path, text); };
  console::Console c(std::move(setup));

  c.writeText("one", false);
  c.pause(std::chrono::milliseconds(10));
  EXPECT_EQ(c.keyPoll(), "");  // no key waiting: the dump is written
  c.position(1, 1);
  c.writeText("two", false);
  c.pause(std::chrono::milliseconds(10));
  device.queue("k");
  EXPECT_EQ(c.keyPoll(), "k");  // a key was waiting: no wait, no dump
  EXPECT_EQ(c.keyPoll(), "");
  // Checked with ASSERT because the next lines index both entries.
  ASSERT_EQ(device.atPauses.size(), 2u);
  EXPECT_TRUE(device.atPauses[0].empty()) << "no dump before the first wait";
  // At the second pause the screen already said "two", yet the file still holds the dump of the
  // first empty poll: neither the writing nor the pause renewed it.
  EXPECT_EQ(firstRow(device.atPauses[1]), "one");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(firstRow(text.str()), "two");
  // The one key is the "k" taken by the second poll; the empty polls do not count. Three
  // characters written from column 1 leave the cursor in column 4.
  EXPECT_EQ(linesOf(text.str())[0], "KTSCREEN 1 program=ktmain keys=1 cursor=1,4 hidden border=0");
  std::filesystem::remove_all(dir);
}

}  // namespace
