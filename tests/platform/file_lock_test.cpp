#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST_F(FileLockTest, AMissingDirectoryIsAFailure) {
  try {
    FileLock::tryTake(dir / "gone", "HOME", Mode::Exclusive);
    FAIL() << "no failure";
  } catch (const console::Failure& f) {
    EXPECT_EQ(f.text(), "Path not found");
  }
}

}  // namespace
