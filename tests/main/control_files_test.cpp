// ktmain's control files: a file missing at the moment it is needed is the fatal stop that
// names it, the files are read in their order, an empty one is read past its end, and names
// on disk are found and kept whatever their letter case.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "tests/main/ktmain_fixture.h"

namespace ktmain_test {
namespace {

using kt::test::Harness;
using kt::test::line;

using ControlFilesTest = ShellTest;

// Every file the shell needs, missing at the moment it is needed: the fatal stop names the file
// and waits for a key; no control file is written on the way out but the exit's own flag.
struct Missing {
  const char* name;
  const char* before;  // keys typed before the file goes
  const char* keys;    // keys that make the program need it
  bool markerAfter;    // KT1033.CXX exists after the stop
};

class MissingFile : public ShellTest, public ::testing::WithParamInterface<Missing> {};

TEST_P(MissingFile, StopsWithFileNotFound) {
  const auto& m = GetParam();
  const bool atStart = std::string(m.before).empty() && std::string(m.keys).empty();
  if (atStart) h.removeFile(m.name);
  h.start();
  if (!atStart) {
    h.type(m.before);
    h.removeFile(m.name);
    h.type(m.keys);
  }
  ASSERT_EQ(h.escaped(), "");
  const std::string all = screenText(25);
  // At the start the stop is all there is on the screen.
  if (atStart) {
    EXPECT_EQ(h.at(1, 1, 24), "File not found in ktmain") << all;
  }
  EXPECT_TRUE(rowStartsWith("File not found in ktmain")) << all;
  std::string upper = all;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_NE(upper.find(m.name), std::string::npos) << "the place names the file\n" << all;
  EXPECT_NE(all.find("Hit any key to return to system"), std::string::npos) << all;
  EXPECT_FALSE(h.ended());
  h.type(" ");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.hasFile("KT1033.CXX"), m.markerAfter);
  if (std::string(m.name) != "KT1034.CXX") {
    // Only the exit's own first step writes the flag, and it writes 2.
    EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  } else {
    EXPECT_FALSE(h.hasFile("KT1034.CXX"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingFile,
    ::testing::Values(
        // at the start
        Missing{"KT1035.CXX", "", "", false}, Missing{"KT1034.CXX", "", "", false},
        Missing{"KT1032.CXX", "", "", true},
        // at the redraw after a feature, the first one or a later one
        Missing{"KT1032.CXX", "I", " ", true}, Missing{"KT1035.CXX", "I", " ", true},
        Missing{"KT1032.CXX", "i ", "i ", true}, Missing{"KT1035.CXX", "i ", "i ", true},
        // Mortgage 'Magic' and the preparer screen of the schedule
        Missing{"KT1032.CXX", "", "m", true}, Missing{"KT1030.CXX", "", "a", true},
        Missing{"KT1030.CXX", "", "A", true}, Missing{"KT1031.CXX", "", "A", true},
        // the marker at the exit, at once or after a feature
        Missing{"KT1033.CXX", "", "x", false}, Missing{"KT1033.CXX", "i ", "x", false}));

// The place of the stop names the file read first: KT1035.CXX before KT1034.CXX at the start,
// KT1032.CXX before KT1035.CXX at a redraw.
TEST_F(ControlFilesTest, ControlFilesAreReadInTheirOrder) {
  h.removeFile("KT1034.CXX");
  h.removeFile("KT1035.CXX");
  h.start();
  EXPECT_EQ(h.at(1, 1, 43), "File not found in ktmain reading KT1035.CXX");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));

  Harness run;
  run.installControlFiles();
  run.start();
  run.type("i");
  run.removeFile("KT1032.CXX");
  run.removeFile("KT1035.CXX");
  run.type(" ");
  bool found = false;
  for (int row = 1; row <= 24 && !found; ++row)
    found = run.row(row).rfind("File not found in ktmain reading KT1032.CXX", 0) == 0;
  EXPECT_TRUE(found);
}

// A control file that holds no item at all cannot be read.
TEST_F(ControlFilesTest, EmptyReturnFlagFileIsInputPastEnd) {
  h.writeFile("KT1034.CXX", "");
  h.start();
  std::string all;
  for (int r = 1; r <= 25; ++r) all += h.row(r);
  EXPECT_NE(all.find("Input past end of file"), std::string::npos) << all;
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
  h.type("\r");
  EXPECT_TRUE(h.ended());
}

TEST_F(ControlFilesTest, LowerCaseControlFilesAreFoundByTheirUpperCaseNames) {
  for (const char* n : {"KT1032.CXX", "KT1034.CXX", "KT1035.CXX"}) {
    std::string lowerName = n;
    for (char& c : lowerName) c = static_cast<char>(std::tolower(c));
    const std::string bytes = h.file(n);
    h.removeFile(n);
    h.writeFile(lowerName, bytes);
  }
  h.removeFile("kt1036.cxx");
  h.writeFile("KT1036.CXX", line(""));
  h.start();
  EXPECT_EQ(h.at(15, 26, 28), kItems[0]);
  h.type("x");
  EXPECT_EQ(h.file("kt1034.cxx"), " 2 \r\n");
  EXPECT_FALSE(h.hasFile("KT1034.CXX"));
}

// Control files spelled in lower case on disk keep their spelling when rewritten or deleted.
TEST(ControlFiles, LowerCaseFilesKeepTheirNames) {
  Harness h;
  for (const char* n : {"kt1030.cxx", "kt1031.cxx", "kt1032.cxx", "kt1035.cxx", "kt1036.cxx"})
    h.writeFile(n, line(""));
  h.writeFile("kt1034.cxx", line(" 2 "));
  h.writeFile("kt1033.cxx", line("whatever"));
  h.start();
  ASSERT_EQ(h.escaped(), "");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
  EXPECT_EQ(h.file("kt1033.cxx").size(), 8u);
  h.type("P");
  ASSERT_EQ(h.program(), "kt777o");
  EXPECT_EQ(h.file("kt1034.cxx"), line(" 1 "));
  EXPECT_FALSE(h.hasFile("KT1034.CXX"));
  h.type("\r");
  h.type("X");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.file("kt1034.cxx"), line(" 2 "));
  EXPECT_FALSE(h.hasFile("KT1034.CXX"));
  EXPECT_FALSE(h.hasFile("kt1033.cxx"));
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(h.dir()))
    if (!platform::FileLock::isLockFileName(e.path().filename().string()))
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kt1030.cxx", "kt1031.cxx", "kt1032.cxx",
                                             "kt1034.cxx", "kt1035.cxx", "kt1036.cxx"}));
}

// Temporaries of the control files left by runs cut off go when the last run leaves ktmain;
// while another run is in the directory they may be that run's own, one just made may be a run's
// that is starting, and a loan's are never the runs' to take.
TEST(ControlFiles, StaleTemporariesGoWhenTheLastRunLeaves) {
  const char* const temps[] = {".kt-tmp-kt1036.cxx-abcd1234", ".kt-tmp-kt1034.cxx-Zz09yX",
                               ".kt-tmp-kt1033.cxx-q1w2e3r4"};
  for (const bool another : {true, false}) {
    SCOPED_TRACE(another ? "another run" : "alone");
    Harness h;
    h.installControlFiles();
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* t : temps) {
      h.writeFile(t, line("OTHER"));
      std::filesystem::last_write_time(h.dir() / t, anHourAgo);
    }
    h.writeFile(".kt-tmp-kt1033.cxx-new12345", line("KTLINK"));  // a start going on
    h.writeFile(".kt-tmp-edit.bal-abcd1234", line(" 2 "));
    std::filesystem::last_write_time(h.dir() / ".kt-tmp-edit.bal-abcd1234", anHourAgo);
    std::optional<platform::FileLock> other;
    if (another)
      other = platform::FileLock::tryTake(h.dir(), "KT1033.CXX", platform::FileLock::Mode::Shared);
    h.start();
    h.type("x");
    ASSERT_TRUE(h.ended());
    for (const char* t : temps) EXPECT_EQ(h.hasFile(t), another) << t;
    EXPECT_TRUE(h.hasFile(".kt-tmp-kt1033.cxx-new12345"));
    EXPECT_TRUE(h.hasFile(".kt-tmp-edit.bal-abcd1234"));
    EXPECT_EQ(h.hasFile("KT1033.CXX"), another);
  }
}

}  // namespace
}  // namespace ktmain_test
