// The real ktmain and kt777o in a terminal: a fresh installation, the title screen, the
// information screen, the payment log and back, and the exit with the terminal restored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/file_lock.h"
#include "tests/e2e/e2e_checks.h"
#include "tests/e2e/installation.h"

namespace {

using e2e::Journey;
using e2e::TmuxSession;
using e2e::startCommand;

// The process running in the pane's shell (exec keeps its pid across the switches).
int programPid(const TmuxSession& s) {
  const auto kids = e2e::childrenOf(s.panePid());
  return kids.empty() ? 0 : kids.front();
}

int openDescriptors(int pid) {
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

TEST(ShellJourney, TitleInformationPaymentLogAndExit) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand());
  ASSERT_TRUE(s.started());
  Journey j(s);
  auto d = j.restart("ktmain");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.border, 12);
  EXPECT_EQ(d.text(1, 3, 3), "╔╦╦");
  EXPECT_EQ(d.text(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
  EXPECT_EQ(s.readFile("KT1033.CXX"), "KTLINK\r\n");
  EXPECT_EQ(s.readFile("KT1034.CXX"), " 2 \r\n");
  e2e::expectPaneShows(s, d);

  d = j.text("i");
  EXPECT_EQ(d.text(25, 28, 28), "Press any key to continue...");
  EXPECT_EQ(d.text(3, 5, 70), "U.S. Government has legislated in favor of the public, regarding early");
  d = j.key("Down");
  EXPECT_EQ(d.text(10, 36, 7), "M E N U");
  EXPECT_EQ(d.text(13, 26, 28), "   Select choice: _         ");

  d = j.text("p", {.program = "kt777o"});
  ASSERT_TRUE(d);
  EXPECT_EQ(s.readFile("KT1034.CXX"), " 1 \r\n");
  EXPECT_EQ(d.text(11, 25, 29), "Name of Data file? [........]");
  EXPECT_EQ(d.text(1, 1, 24), "Data Files:             ");
  e2e::expectPaneShows(s, d);

  d = j.key("Enter", {.program = "ktmain"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(13, 26, 28), "   Select choice: _         ");
  EXPECT_EQ(d.text(10, 36, 7), "       ");  // a fresh ktmain: no feature visited yet
  // The cursor the payment log's picture showed at 13, 44 is not this run's: none on the menu.
  EXPECT_FALSE(d.cursorShown);
  EXPECT_EQ(d.row, 21);
  EXPECT_EQ(d.col, 1);
  EXPECT_EQ(s.readFile("kt1036.cxx"), "\r\n");
  EXPECT_EQ(s.readFile("KT1033.CXX"), "KTLINK\r\n");
  e2e::expectPaneShows(s, d);

  j.send("x");
  e2e::expectModesRestored(s);
  EXPECT_EQ(s.readFile("KT1034.CXX"), " 2 \r\n");
  EXPECT_FALSE(s.readFile("KT1033.CXX"));
}

TEST(ShellJourney, RoundTripsLeaveTheOpenFilesAsTheyWere) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand());
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("ktmain"));
  const int pid = programPid(s);
  ASSERT_GT(pid, 0);
  const int before = openDescriptors(pid);
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(j.text("p", {.program = "kt777o", .settle = false})) << "round trip " << i;
    ASSERT_TRUE(j.key("Escape", {.program = "ktmain", .settle = false})) << "round trip " << i;
  }
  EXPECT_EQ(programPid(s), pid);
  EXPECT_EQ(openDescriptors(pid), before);
  j.send("x");
  e2e::expectModesRestored(s);
}

// ./run on the data directory named by KT_DATA (the build tree of these tests), after `setup`.
std::string runLine(const std::string& setup, const std::string& data) {
  const std::string buildDir = std::filesystem::path(KT_BIN_DIR).parent_path().string();
  return TmuxSession::withModeCheck(setup + "KT_DATA=" + data + " KT_BUILD_DIR=" +
                                    e2e::shellQuote(buildDir) + " " +
                                    e2e::shellQuote(std::string(KT_SOURCE_DIR) + "/run"));
}

std::vector<std::string> filesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!platform::FileLock::isLockFileName(name)) names.push_back(name);  // the locks' own files
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The README's first command. A data directory that does not exist yet becomes a delivered
// installation, ktmain starts there, and the terminal is the user's again after the way through
// both programs. One that exists is used as it is: a control file lost there is the programs'
// own "File not found", not quietly made again. (One test: ./run checks the build tree, and two
// checks at once on one tree would get in each other's way.)
TEST(ShellJourney, RunPreparesOnlyAMissingDataDirectory) {
  SKIP_WITHOUT_TMUX();
  {
    TmuxSession s(runLine("", "fresh"));
    ASSERT_TRUE(s.started());
    Journey j(s);
    auto d = j.restart("ktmain", std::chrono::minutes(5));  // ./run checks the build first
    ASSERT_TRUE(d);
    EXPECT_EQ(d.text(1, 3, 3), "╔╦╦");
    e2e::expectPaneShows(s, d);
    EXPECT_EQ(filesIn(s.dataDir() / "fresh"),
              (std::vector<std::string>{"KT1030.CXX", "KT1031.CXX", "KT1032.CXX", "KT1033.CXX",
                                        "KT1034.CXX", "KT1035.CXX", "kt1036.cxx"}));
    for (const char* name :
         {"KT1030.CXX", "KT1031.CXX", "KT1032.CXX", "KT1035.CXX", "kt1036.cxx"})
      EXPECT_EQ(s.readFile(std::string("fresh/") + name), "\r\n") << name;
    EXPECT_EQ(s.readFile("fresh/KT1034.CXX"), " 2 \r\n");
    EXPECT_EQ(s.readFile("fresh/KT1033.CXX"), "KTLINK\r\n");

    ASSERT_TRUE(j.text("p", {.program = "kt777o"}));
    EXPECT_EQ(s.readFile("fresh/KT1034.CXX"), " 1 \r\n");
    d = j.key("Enter", {.program = "ktmain"});
    EXPECT_EQ(d.text(13, 26, 28), "   Select choice: _         ");
    e2e::expectPaneShows(s, d);
    j.send("x");
    e2e::expectModesRestored(s);
    EXPECT_EQ(s.readFile("fresh/KT1034.CXX"), " 2 \r\n");
    EXPECT_FALSE(s.readFile("fresh/KT1033.CXX"));
  }
  {
    TmuxSession s(runLine("mkdir kept && printf ' 2 \\r\\n' > kept/KT1034.CXX && ", "kept"));
    ASSERT_TRUE(s.started());
    Journey j(s);
    const auto d = j.restart("ktmain", std::chrono::minutes(5));
    EXPECT_EQ(d.text(1, 1, 43), "File not found in ktmain reading KT1035.CXX");
    j.send("k");
    e2e::expectModesRestored(s, 1);  // a fatal stop
    EXPECT_EQ(filesIn(s.dataDir() / "kept"), std::vector<std::string>{"KT1034.CXX"});
    EXPECT_EQ(s.readFile("kept/KT1034.CXX"), " 2 \r\n");
  }
}

// The installed screen programs stand side by side in the suite's own directory and find each
// other there, ktmain started through its link on the PATH.
TEST(ShellJourney, InstalledProgramsSwitchBesideEachOther) {
  SKIP_WITHOUT_TMUX();
  const e2e::Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  // The screen programs in the suite's own directory, bin/ with links and the companions.
  const std::filesystem::path bin = install.binDir(), programs = install.prefix() + "/lib/kantrello";
  for (const char* name : {"ktmain", "kt777o", "existing"})
    EXPECT_EQ(::access((programs / name).c_str(), X_OK), 0) << name;
  for (const char* name : {"ktmain", "kt-existing", "ktsetup", "ktexport", "ktprint"})
    EXPECT_EQ(::access((bin / name).c_str(), X_OK), 0) << name;
  for (const char* name : {"kt777o", "existing"})
    EXPECT_NE(::access((bin / name).c_str(), F_OK), 0) << name;
  TmuxSession s(install.start("ktmain"));
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("ktmain"));
  ASSERT_TRUE(j.text("p", {.program = "kt777o"}));
  const int pid = programPid(s);
  std::error_code ec;
  EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec),
            programs / "kt777o");
  ASSERT_TRUE(j.key("Enter", {.program = "ktmain"}));
  j.send("x");
  e2e::expectModesRestored(s);
}

}  // namespace
