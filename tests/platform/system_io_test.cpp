// The shared system jobs: all bytes written through short writes, EINTR and a full pipe; a
// file replaced whole or left as it was, never a temporary file left behind; a lock waited
// for until a deadline.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/file_lock.h"
#include "platform/system_io.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Step = platform::FileError::Step;

// Reads in binary so bytes compare exactly; a file that cannot be opened gives an empty string,
// which no expected content here matches.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes at most 3 bytes a call into `got`, with an EINTR between, and fails the call named.
class Flaky : public platform::SystemCalls {
 public:
  enum class Call { none, write, fsync, close, rename, stuck } failing = Call::none;
  mutable std::string got;
  // Flipped by each write that gets past the failure checks, so such calls alternate: the first is
  // interrupted, the second writes.
  mutable bool interrupted = false;
  ssize_t write(int fd, const char* data, std::size_t n) const override {
    // Zero bytes taken with no errno set: the caller must supply its own error or it would loop
    // for ever.
    if (failing == Call::stuck) return 0;
    if (failing == Call::write) return errno = ENOSPC, -1;
    if ((interrupted = !interrupted)) return errno = EINTR, -1;
    // The 16 bytes of "all of the bytes" need six real writes (five of 3 bytes, one of 1), each
    // after an EINTR: twelve calls in all.
    const ssize_t w = SystemCalls::write(fd, data, std::min<std::size_t>(n, 3));
    if (w > 0) got.append(data, static_cast<std::size_t>(w));
    return w;
  }
  int fsync(int fd) const override { return failing == Call::fsync ? (errno = EIO, -1) : SystemCalls::fsync(fd); }
  int close(int fd) const override {
    // The descriptor is really closed even when a failure is reported, so the failing case leaks
    // none.
    const int r = SystemCalls::close(fd);
    return failing == Call::close ? (errno = EIO, -1) : r;
  }
  int rename(const fs::path& from, const fs::path& to) const override {
    return failing == Call::rename ? (errno = EXDEV, -1) : SystemCalls::rename(from, to);
  }
};

class SystemIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests running in parallel out of each other's directory;
    // anything left under the same name is cleared first.
    dir = fs::temp_directory_path() / ("kt-sysio-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Counts dot files too, so a leftover temporary file with the ".file." prefix would show.
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }
  fs::path dir;
};

TEST_F(SystemIoTest, AllBytesThroughShortWritesAndInterruptions) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  Flaky calls;
  EXPECT_EQ(platform::writeAll(fds[1], "all of the bytes", calls), 0);
  EXPECT_EQ(calls.got, "all of the bytes");
  calls.failing = Flaky::Call::stuck;
  // The last argument is the error to report when a write takes nothing.
  EXPECT_EQ(platform::writeAll(fds[1], "x", calls, ENOSPC), ENOSPC);
  // A full pipe: without a wait the answer is EAGAIN; the wait is asked with what is left.
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  // One MiB is more than a pipe holds by default, and nobody reads the other end, so the write
  // must stop part way.
  const std::string big(1 << 20, 'x');
  std::size_t leftWhenFull = 0;
  EXPECT_EQ(platform::writeAll(fds[1], big, platform::systemCalls(), EIO,
                               [&](std::size_t left) { return leftWhenFull = left, false; }),
            EAGAIN);
  EXPECT_GT(leftWhenFull, 0u);
  EXPECT_LT(leftWhenFull, big.size());
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(SystemIoTest, AFileReplacedWholeOrLeftAsItWas) {
  const fs::path target = dir / "file";
  std::ofstream(target) << "old";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const platform::WholeFile how{".file.", ".tmp", 6, 0640, true};
  struct Case {
    Flaky::Call call;
    Step step;
    int error;
  };
  // Each case breaks one later step of the replacement; the steps before it really run, so a
  // temporary file exists to be cleaned up.
  for (const Case& c : {Case{Flaky::Call::write, Step::Write, ENOSPC}, Case{Flaky::Call::fsync, Step::Sync, EIO},
                        Case{Flaky::Call::close, Step::Close, EIO}, Case{Flaky::Call::rename, Step::Rename, EXDEV}}) {
    Flaky calls;
    calls.failing = c.call;
    const platform::FileError e = platform::replaceFileWhole(target, "new", how, calls);
    EXPECT_EQ(e.step, c.step);
    EXPECT_EQ(e.error, c.error);
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(entries(), 1u);  // no temporary file left
  }
  // A FileError tests false when nothing failed.
  EXPECT_FALSE(platform::replaceFileWhole(target, "new", how));
  EXPECT_EQ(slurp(target), "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(entries(), 1u);
  // With no parent directory the temporary file cannot be made, so it fails at the first step.
  EXPECT_EQ(platform::replaceFileWhole(dir / "missing" / "file", "x", how).step, Step::Create);
}

TEST_F(SystemIoTest, ALockIsWaitedForUntilTheDeadline) {
  using platform::FileLock;
  std::optional<FileLock> held = FileLock::tryTake(dir, "LOAN", FileLock::Mode::Exclusive, FileLock::Hold::Files);
  ASSERT_TRUE(held);
  EXPECT_FALSE(FileLock::takeWithin(dir, "LOAN", FileLock::Mode::Shared, FileLock::Hold::Files, 100ms, 20ms));
  // Only this thread touches the held lock until the join, which must come before the lock
  // variable goes out of scope.
  std::thread letGo([&] {
    std::this_thread::sleep_for(50ms);
    held.reset();
  });
  // The deadline is far beyond the 50ms release, so a slow machine does not fail the test; the
  // lower-case name is accepted too.
  EXPECT_TRUE(FileLock::takeWithin(dir, "loan", FileLock::Mode::Shared, FileLock::Hold::Files, 60s, 10ms));
  letGo.join();
}

}  // namespace
