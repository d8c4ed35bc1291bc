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

namespace {

using console::Cell;
using console::Screen;
using console::screenDump;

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
    s.locate(c.row, c.col);
    EXPECT_EQ(linesOf(screenDump(s, "kt777o", 42))[0],
              "KTSCREEN 1 program=kt777o keys=42 " + c.cursor + " border=12");
  }
}

TEST(ScreenDumpTest, PendingWrapShowsTheCursorInColumn80) {
  Screen s;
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
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[1], "╔  ↑" + std::string(76, ' '));
  EXPECT_EQ(lines[25], std::string(79, ' ') + "█");
  EXPECT_EQ(
      lines[26], "1e9f4c07" + [] {
        std::string s;
        for (int i = 0; i < 76; ++i) s += "07";
        return s;
      }());
  EXPECT_EQ(lines[50].substr(156), "07ab");
  for (int i = 26; i <= 50; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)].size(), 160u);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 51);
}

TEST(ScreenDumpTest, WriteReplacesTheFileAndLeavesNoTemporary) {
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
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_FALSE(console::writeDumpFile((dir / "missing" / "dump").string(), "x\n"));
  std::filesystem::remove_all(dir);
}

}  // namespace
