#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/failure.h"
#include "platform/file_lock.h"

namespace {

namespace fs = std::filesystem;
using platform::FileLock;
using Mode = platform::FileLock::Mode;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kt-lock-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir;
};

// Each lock is its own open file description, so two in one process conflict like two runs.
TEST_F(FileLockTest, ConflictsFollowTheModesAndIgnoreLetterCase) {
  struct Case {
    Mode first, second;
    bool secondTaken;
  };
  for (const Case& c : {Case{Mode::Exclusive, Mode::Exclusive, false},
                        Case{Mode::Exclusive, Mode::Shared, false},
                        Case{Mode::Shared, Mode::Exclusive, false},
                        Case{Mode::Shared, Mode::Shared, true}}) {
    auto first = FileLock::tryTake(dir, "HOME", c.first);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(FileLock::tryTake(dir, "home", c.second).has_value(), c.secondTaken);
  }
  EXPECT_TRUE(fs::exists(dir / ".kt-lock-home"));
}

TEST_F(FileLockTest, ReleasedWhenTheHolderGoesAndOtherNamesAreFree) {
  {
    auto held = FileLock::tryTake(dir, "HOME", Mode::Exclusive);
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(FileLock::tryTake(dir, "OTHER", Mode::Exclusive).has_value());
    FileLock moved = std::move(*held);
    EXPECT_FALSE(FileLock::tryTake(dir, "HOME", Mode::Exclusive).has_value());
  }
  EXPECT_TRUE(FileLock::tryTake(dir, "HOME", Mode::Exclusive).has_value());
}

TEST_F(FileLockTest, AProcessThatDiesLeavesNoLock) {
  const pid_t child = ::fork();
  if (child == 0) {
    auto held = FileLock::tryTake(dir, "HOME", Mode::Exclusive);
    ::_exit(held ? 0 : 1);  // dies holding it
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(FileLock::tryTake(dir, "HOME", Mode::Exclusive).has_value());
}

TEST_F(FileLockTest, ADirectoryThatCannotBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any directory";
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  auto shared = FileLock::tryTake(dir, "HOME", Mode::Shared);  // no lock file: nothing to hold
  EXPECT_TRUE(shared.has_value());
  EXPECT_THROW(FileLock::tryTake(dir, "HOME", Mode::Exclusive), console::Failure);
}

// Another user's lock file in a directory both may write: the exclusive lock is refused, never
// quietly made shared (two runs would then both have the loan).
TEST_F(FileLockTest, AnotherUsersLockFileInASharedDirectoryIsNoSharedLock) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  ASSERT_TRUE(FileLock::tryTake(dir, "HOME", Mode::Exclusive).has_value());  // root's 0644 file
  fs::permissions(dir, fs::perms::all);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    try {
      auto lock = FileLock::tryTake(dir, "HOME", Mode::Exclusive);
      ::_exit(lock ? 1 : 2);
    } catch (const console::Failure& f) {
      ::_exit(f.text() == "Permission denied" ? 0 : 4);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: taken, 2: in use, 3: no second user, 4: other failure";
}

// What can happen to a lock file while a run holds the loan: it is removed, a new file is
// renamed over it (as an output written there would be), or it is written over in place.
struct LockFileFate {
  const char* what;
  std::function<void(const fs::path&)> happen;
};

const std::vector<LockFileFate>& lockFileFates() {
  static const std::vector<LockFileFate> fates = {
      {"deleted", [](const fs::path& lock) { fs::remove(lock); }},
      {"replaced",
       [](const fs::path& lock) {
         std::ofstream(lock.string() + ".new") << "x\n";
         fs::rename(lock.string() + ".new", lock);
       }},
      {"written over", [](const fs::path& lock) { std::ofstream(lock, std::ios::trunc) << "over\r\n"; }},
  };
  return fates;
}

// A loan with a log is held on the log too: a second run is kept out whatever became of the
// lock file, and the holder's re-check finds its hold standing.
TEST_F(FileLockTest, ALoanWithALogStaysHeldWhateverHappensToItsLockFile) {
  for (const LockFileFate& fate : lockFileFates()) {
    SCOPED_TRACE(fate.what);
    std::ofstream(dir / "HOME.LOG") << "";
    auto first = FileLock::tryTake(dir, "HOME", Mode::Exclusive, FileLock::Hold::Loan, dir / "HOME.LOG");
    ASSERT_TRUE(first.has_value());
    fate.happen(dir / FileLock::lockFileName("HOME"));
    EXPECT_FALSE(FileLock::tryTake(dir, "HOME", Mode::Exclusive, FileLock::Hold::Loan, dir / "HOME.LOG"));
    EXPECT_TRUE(FileLock::reaffirmLoan(dir, "HOME"));
    EXPECT_FALSE(FileLock::tryTake(dir, "home", Mode::Exclusive, FileLock::Hold::Loan, dir / "HOME.LOG"));
  }
}

// A loan with no log yet has only its lock file: a second run may get in over a new one, and
// then the holder's re-check fails, so its posting is refused; with no second run the holder
// takes the new file and keeps the loan.
TEST_F(FileLockTest, ALoanWithoutALogIsReaffirmedBeforeItIsWritten) {
  for (const LockFileFate& fate : lockFileFates()) {
    SCOPED_TRACE(fate.what);
    const fs::path log = dir / "NEW.LOG";
    {
      auto first = FileLock::tryTake(dir, "NEW", Mode::Exclusive, FileLock::Hold::Loan, log);
      ASSERT_TRUE(first.has_value());
      fate.happen(dir / FileLock::lockFileName("NEW"));
      auto second = FileLock::tryTake(dir, "NEW", Mode::Exclusive, FileLock::Hold::Loan, log);
      EXPECT_EQ(second.has_value(), std::string(fate.what) != "written over");
      EXPECT_EQ(FileLock::reaffirmLoan(dir, "NEW"), !second.has_value());
    }
    auto first = FileLock::tryTake(dir, "NEW", Mode::Exclusive, FileLock::Hold::Loan, log);
    ASSERT_TRUE(first.has_value());
    fate.happen(dir / FileLock::lockFileName("NEW"));
    EXPECT_TRUE(FileLock::reaffirmLoan(dir, "NEW"));
    EXPECT_FALSE(FileLock::tryTake(dir, "NEW", Mode::Exclusive, FileLock::Hold::Loan, log));
    // The log the first posting makes is held from the next re-check on.
    std::ofstream(log) << "";
    EXPECT_TRUE(FileLock::reaffirmLoan(dir, "NEW"));
    fs::remove(dir / FileLock::lockFileName("NEW"));
    EXPECT_FALSE(FileLock::tryTake(dir, "NEW", Mode::Exclusive, FileLock::Hold::Loan, log));
    fs::remove(log);
  }
}

// Runs `job` as the user `uid` in a child; its exit status (99 when the user cannot be had).
int asUser(uid_t uid, const std::function<int()>& job) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(99);
    ::_exit(job());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 98;
  return WEXITSTATUS(status);
}

// Two users of one shared directory: the lock file the first made lets the second lock the
// loan after it, whatever the first one's umask.
TEST_F(FileLockTest, EveryUserWhoMayWriteASharedDirectoryCanLockIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  constexpr uid_t kNobody = 65534, kDaemon = 1;
  fs::permissions(dir, fs::perms::all);
  const auto lockAndLeave = [&] {
    ::umask(077);
    try {
      return FileLock::tryTake(dir, "HOME", Mode::Exclusive).has_value() ? 0 : 1;
    } catch (const console::Failure&) {
      return 2;
    }
  };
  ASSERT_EQ(asUser(kNobody, lockAndLeave), 0);
  struct stat st {};
  ASSERT_EQ(::stat((dir / FileLock::lockFileName("HOME")).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(asUser(kDaemon, lockAndLeave), 0) << "1: in use, 2: a failure";
  EXPECT_EQ(asUser(kNobody, lockAndLeave), 0);
}

// A lock file another user made 0644 (as earlier versions did) in a shared directory: the
// loan is held on its log, and the holder's re-check before a write lets it write.
TEST_F(FileLockTest, AnotherUsersOldLockFileLeavesTheLoanHeldOnItsLog) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  fs::permissions(dir, fs::perms::all);
  std::ofstream(dir / FileLock::lockFileName("HOME")) << "";
  std::ofstream(dir / "HOME.LOG") << "";
  fs::permissions(dir / "HOME.LOG", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  EXPECT_EQ(asUser(1, [&] {
              auto first = FileLock::tryTake(dir, "HOME", Mode::Exclusive, FileLock::Hold::Loan, dir / "HOME.LOG");
              if (!first) return 1;
              if (!FileLock::reaffirmLoan(dir, "HOME")) return 2;
              if (FileLock::tryTake(dir, "HOME", Mode::Exclusive, FileLock::Hold::Loan, dir / "HOME.LOG")) return 3;
              return 0;
            }),
            0) << "1: not taken, 2: not reaffirmed, 3: taken twice";
}

// A directory the users may not write but a loan whose files they may: no lock file can be
// made, and the loan is held on its log.
TEST_F(FileLockTest, WithNoLockFileTheLoanIsHeldOnItsLog) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a user who cannot write the directory";
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  std::ofstream(dir / "HOME.LOG") << "";
  fs::permissions(dir / "HOME.LOG", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  EXPECT_EQ(asUser(65534, [&] {
              auto first = FileLock::tryTake(dir, "HOME", Mode::Exclusive, FileLock::Hold::Loan, dir / "HOME.LOG");
              if (!first) return 1;
              if (FileLock::tryTake(dir, "HOME", Mode::Exclusive, FileLock::Hold::Loan, dir / "HOME.LOG")) return 2;
              if (FileLock::tryTake(dir, "HOME", Mode::Exclusive, FileLock::Hold::Files, dir / "HOME.LOG") &&
                  FileLock::tryTake(dir, "HOME", Mode::Shared, FileLock::Hold::Files, dir / "HOME.LOG"))
                return 3;
              return 0;
            }),
            0) << "1: not taken, 2: taken twice, 3: a writer and a reader at once";
  EXPECT_FALSE(fs::exists(dir / FileLock::lockFileName("HOME")));
}

// A reader never makes a lock file in the directory it reads.
TEST_F(FileLockTest, AReaderMakesNoLockFile) {
  std::ofstream(dir / "HOME.LOG") << "";
  auto reader = FileLock::tryTake(dir, "HOME", Mode::Shared, FileLock::Hold::Files, dir / "HOME.LOG");
  ASSERT_TRUE(reader.has_value());
  EXPECT_FALSE(fs::exists(dir / FileLock::lockFileName("HOME")));
  EXPECT_FALSE(FileLock::tryTake(dir, "HOME", Mode::Exclusive, FileLock::Hold::Files, dir / "HOME.LOG"));
}

TEST_F(FileLockTest, AMissingDirectoryIsAFailure) {
  try {
    FileLock::tryTake(dir / "gone", "HOME", Mode::Exclusive);
    FAIL() << "no failure";
  } catch (const console::Failure& f) {
    EXPECT_EQ(f.text(), "Path not found");
  }
}

}  // namespace
