// The payment log's records under the faults of a shared office, on the installed programs in
// a terminal: two users on one loan, a disk that fills up, a directory that turns read-only, a
// terms file damaged by hand, and existing given a name already on file. In each the user is
// told, and every file stays whole and consistent.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <string>
#include <thread>

#include "tests/e2e/e2e_checks.h"

namespace {

namespace fs = std::filesystem;
using e2e::Journey;
using e2e::ScreenDump;
using e2e::TmuxSession;

const std::string kTerms = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
const std::string kBalance = " 1 \r\n 100000 \r\n03-15-94\r\n 0 \r\n";

void put(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ktsetup's delivered files, the launch marker as ktmain leaves it, and the loan HOME.
std::string paylogCommand(const std::string& dir = ".") {
  return e2e::startCommand("kt777o", {.before = "cd " + e2e::shellQuote(dir) + " && ",
                                      .prefix = "printf 'KTLINK\\r\\n' > KT1033.CXX && ",
                                      .modeCheck = false});
}

// `program` alone in `dir`, as a second user starts it there.
std::string inDir(const fs::path& dir, const std::string& program) {
  return e2e::startCommand(
      program, {.before = "cd " + e2e::shellQuote(dir.string()) + " && ", .setUp = false,
                .modeCheck = false});
}

void putLoan(const fs::path& dir) {
  put(dir / "HOME.DAT", kTerms);
  put(dir / "HOME.BAL", kBalance);
  put(dir / "HOME.LOG", "");
}

// A small tmpfs of its own at `dir`, or why there is none.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& dir) : dir_(dir) {
    fs::create_directories(dir);
    if (::geteuid() != 0) {
      why_ = "mounting a tmpfs needs root";
      return;
    }
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
      why_ = std::string("mount failed: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (!view_.empty()) ::umount2(view_.c_str(), MNT_DETACH);
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  const std::string& why() const { return why_; }
  // The same files seen through a read-only bind mount at `view` (a remount of the tmpfs
  // itself would be refused while a program holds a file of it open for writing).
  bool readOnlyView(const fs::path& view) {
    fs::create_directories(view);
    if (::mount(dir_.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    view_ = view;
    return ::mount(nullptr, view.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  // Fills every free page with one file.
  void fill() {
    std::ofstream out(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && out; ++i) out << block << std::flush;
  }

 private:
  fs::path dir_, view_;
  bool mounted_ = false;
  std::string why_;
};

#define SKIP_WITHOUT_DISK(disk) \
  if (!(disk).why().empty()) GTEST_SKIP() << "no tmpfs for this test: " << (disk).why()

// At "Is this ok?" of the next payment of HOME, Express, the default amount.
ScreenDump toConfirmation(Journey& j) {
  j.line("HOME");
  j.text("e");
  j.key("Enter");
  return j.key("Enter");
}

TEST(MoneyRecords, TwoRunsOnOneLoanTheSecondIsToldItIsInUse) {
  SKIP_WITHOUT_TMUX();
  TmuxSession a(e2e::startCommand());
  ASSERT_TRUE(a.started());
  Journey ja(a);
  ASSERT_TRUE(ja.restart("ktmain"));
  putLoan(a.dataDir());
  ASSERT_EQ(ja.text("p", {.program = "kt777o"}).program, "kt777o");
  ja.line("HOME");
  ScreenDump d = ja.text("e");
  EXPECT_EQ(d.text(13, 25, 27), "Change date? (Y/N) or <Esc>");

  // A second user's ktmain in the same directory asks for the same loan.
  TmuxSession b(inDir(a.dataDir(), "ktmain"));
  ASSERT_TRUE(b.started());
  Journey jb(b);
  ASSERT_TRUE(jb.restart("ktmain"));
  ASSERT_EQ(jb.text("p", {.program = "kt777o"}).program, "kt777o");
  d = jb.line("HOME");
  EXPECT_EQ(d.text(24, 1, 61), " HOME: In use by another user. Try again later.  Press a key.");
  d = jb.text(" ");
  EXPECT_EQ(d.text(11, 25, 18), "Name of Data file?");
  // ... and leaves: the launch marker stays for the first user's kt777o.
  jb.key("Enter", {.program = "ktmain"});
  jb.send("x");
  ASSERT_TRUE(a.waitFor([&] { return bytesOf(a.dataDir() / "KT1034.CXX") == " 2 \r\n"; }));
  ASSERT_TRUE(b.waitFor([&] { return b.paneDead(); })) << "its exit's last step";
  EXPECT_TRUE(fs::exists(a.dataDir() / "KT1033.CXX"));

  // The first user posts and goes back to ktmain's menu, not thrown out.
  ja.key("Enter");
  d = ja.key("Enter");
  EXPECT_EQ(d.text(21, 28, 26), "Is this ok? (Y/N) or <Esc>");
  d = ja.text("y");
  EXPECT_EQ(d.text(12, 29, 24), "Print payment log? (Y/N)");
  EXPECT_EQ(bytesOf(a.dataDir() / "HOME.BAL").substr(0, 5), " 2 \r\n");
  ja.text("n");
  d = ja.key("Enter", {.program = "ktmain"});
  EXPECT_EQ(d.program, "ktmain");
  EXPECT_EQ(d.text(13, 26, 18), "   Select choice: ");
  ja.send("x");
  e2e::expectModesRestored(a);
  EXPECT_FALSE(fs::exists(a.dataDir() / "KT1033.CXX"));  // the last to leave takes it
}

// Whatever becomes of the lock file while the first run is at "Is this ok?", a second run on
// the loan is told it is in use, and the payment is posted once.
TEST(MoneyRecords, TheLoanStaysHeldWhateverHappensToItsLockFile) {
  SKIP_WITHOUT_TMUX();
  const struct {
    const char* what;
    std::function<void(const fs::path&)> happen;
  } cases[] = {
      {"deleted", [](const fs::path& lock) { fs::remove(lock); }},
      {"replaced",
       [](const fs::path& lock) {
         put(lock.string() + ".new", "x\n");
         fs::rename(lock.string() + ".new", lock);
       }},
      {"written over", [](const fs::path& lock) { put(lock, "written over\r\n"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TmuxSession a(paylogCommand());
    ASSERT_TRUE(a.started());
    Journey ja(a);
    ASSERT_TRUE(ja.restart("kt777o"));
    putLoan(a.dataDir());
    EXPECT_EQ(toConfirmation(ja).text(21, 28, 26), "Is this ok? (Y/N) or <Esc>");
    c.happen(a.dataDir() / ".kt-lock-home");

    TmuxSession b(paylogCommand(a.dataDir().string()));
    ASSERT_TRUE(b.started());
    Journey jb(b);
    ASSERT_TRUE(jb.restart("kt777o"));
    ScreenDump d = jb.line("HOME");
    EXPECT_EQ(d.text(24, 1, 61), " HOME: In use by another user. Try again later.  Press a key.");

    d = ja.text("y");
    EXPECT_EQ(d.text(12, 29, 24), "Print payment log? (Y/N)");
    const std::string log = bytesOf(a.dataDir() / "HOME.LOG");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_EQ(log.substr(0, 2), " 1");
    EXPECT_EQ(bytesOf(a.dataDir() / "HOME.BAL").substr(0, 5), " 2 \r\n");
    // Still the first run's while it stays on the loan.
    jb.text(" ");
    d = jb.line("HOME");
    EXPECT_EQ(d.text(24, 1, 61), " HOME: In use by another user. Try again later.  Press a key.");
  }
}

TEST(MoneyRecords, ADiskThatFillsUpPostsNothingAndSaysSo) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s("sleep 3600");
  ASSERT_TRUE(s.started());
  SmallDisk disk(s.dataDir() / "full");
  SKIP_WITHOUT_DISK(disk);
  TmuxSession run(paylogCommand((s.dataDir() / "full").string()));
  ASSERT_TRUE(run.started());
  Journey j(run);
  ASSERT_TRUE(j.restart("kt777o"));
  putLoan(s.dataDir() / "full");
  toConfirmation(j);
  disk.fill();
  const std::string bal = bytesOf(s.dataDir() / "full/HOME.BAL");
  ScreenDump d = j.text("y");
  EXPECT_EQ(d.text(24, 1, 59), " HOME.LOG: Disk full. The payment was NOT posted.  Press a ");
  EXPECT_EQ(bytesOf(s.dataDir() / "full/HOME.BAL"), bal);
  EXPECT_EQ(bytesOf(s.dataDir() / "full/HOME.LOG"), "");
  d = j.text(" ");
  EXPECT_EQ(d.text(11, 25, 18), "Name of Data file?");
  fs::remove(s.dataDir() / "full/filler");
  toConfirmation(j);
  d = j.text("y");
  EXPECT_EQ(d.text(12, 29, 24), "Print payment log? (Y/N)");
  EXPECT_EQ(bytesOf(s.dataDir() / "full/HOME.BAL").substr(0, 5), " 2 \r\n");
}

TEST(MoneyRecords, AReadOnlyDirectoryPostsNothingAndSaysSo) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s("sleep 3600");
  ASSERT_TRUE(s.started());
  const fs::path rw = s.dataDir() / "rw", ro = s.dataDir() / "ro";
  SmallDisk disk(rw);
  SKIP_WITHOUT_DISK(disk);
  ASSERT_EQ(std::system(("cd " + e2e::shellQuote(rw.string()) + " && " +
                         e2e::shellQuote(e2e::binPath("ktsetup")))
                            .c_str()),
            0);
  put(rw / "KT1033.CXX", "KTLINK\r\n");
  putLoan(rw);
  ASSERT_TRUE(disk.readOnlyView(ro));
  TmuxSession run(inDir(ro, "kt777o"));
  ASSERT_TRUE(run.started());
  Journey j(run);
  // The return flag cannot be written: said at once, and the run goes on.
  ScreenDump d = j.restart("kt777o");
  EXPECT_EQ(d.text(24, 1, 30), " KT1034.CXX: Permission denied");
  j.text(" ");
  toConfirmation(j);
  d = j.text("y");
  EXPECT_EQ(d.text(24, 1, 65), " HOME.LOG: Permission denied. The payment was NOT posted.  Press ");
  EXPECT_EQ(bytesOf(ro / "HOME.BAL"), kBalance);
  EXPECT_EQ(bytesOf(ro / "HOME.LOG"), "");
}

TEST(MoneyRecords, ADamagedTermsFileIsRefusedNamingTheLine) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(paylogCommand());
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("kt777o"));
  putLoan(s.dataDir());
  put(s.dataDir() / "HOME.DAT", "John Smith\r\nFirst Bank\r\n");
  j.line("HOME");
  ScreenDump d = j.text("e");
  // Too long for the row with its key: the row's end gives way, the key stays.
  EXPECT_EQ(d.text(24, 1, 80),
            " HOME.DAT line 3: Input past end of file. Not opened; mend or del~  Press a key.");
  EXPECT_EQ(d.attr(24, 2), 0x40 | 15);
  d = j.text(" ");
  EXPECT_EQ(d.text(11, 25, 18), "Name of Data file?");
  EXPECT_EQ(bytesOf(s.dataDir() / "HOME.DAT"), "John Smith\r\nFirst Bank\r\n");
  EXPECT_EQ(bytesOf(s.dataDir() / "HOME.BAL"), kBalance);
}

TEST(MoneyRecords, ExistingOnANameOnFileAsksAgain) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand("existing"));
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("existing"));
  putLoan(s.dataDir());
  j.text(" ");
  for (const char* entry : {"Ann Lee", "City Bank", "100000", "10", "360", "24", "06-01-94", "95432.17"})
    j.line(entry);
  ScreenDump d = j.line("home");
  EXPECT_EQ(d.text(24, 1, 59), " home: Already on file. Give another name.  Press a key.   ");
  j.text(" ");
  d = j.line("LEE");
  EXPECT_EQ(d.text(18, 30, 20), "<A>nother, or <Q>uit");
  j.send("q");
  e2e::expectModesRestored(s);
  EXPECT_EQ(bytesOf(s.dataDir() / "HOME.DAT"), kTerms);
  EXPECT_EQ(bytesOf(s.dataDir() / "HOME.BAL"), kBalance);
  EXPECT_EQ(bytesOf(s.dataDir() / "LEE.BAL"), " 25 \r\n 95432.17 \r\n06 01 94\r\n");
}

}  // namespace
