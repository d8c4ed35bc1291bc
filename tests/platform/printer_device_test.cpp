// Printers that do not answer never hold the program: a FIFO nobody reads, a reader that stops
// reading, a command that never reads or fails. Every failure names the printer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "console/failure.h"
#include "platform/printers.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kStall = 300ms;

class PrinterDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("KT_PRINTER")) saved_ = v;
  }
  void TearDown() override {
    if (saved_)
      ::setenv("KT_PRINTER", saved_->c_str(), 1);
    else
      ::unsetenv("KT_PRINTER");
  }
  std::unique_ptr<console::Printer> printer(const std::string& target) {
    ::setenv("KT_PRINTER", target.c_str(), 1);
    return platform::printerFromEnvironment(dir_.string(), kStall);
  }
  fs::path fifo(const std::string& name) {
    const fs::path p = dir_ / name;
    EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
    return p;
  }
  // The failure of a call, with how long it took; fails the test when there is none.
  template <class Call>
  console::Failure failureOf(Call call, std::chrono::milliseconds& took) {
    const auto t0 = Clock::now();
    try {
      call();
    } catch (const console::Failure& f) {
      took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0);
      return f;
    }
    ADD_FAILURE() << "no failure";
    return console::Failure("");
  }

  kt::test::ScratchDir scratch_{"kt-printer-device"};
  fs::path dir_ = scratch_.path();
  std::optional<std::string> saved_;
};

TEST_F(PrinterDeviceTest, FifoWithoutAReaderIsADeviceFaultAtOnce) {
  const fs::path p = fifo("printer.fifo");
  auto pr = printer(p.string());
  std::chrono::milliseconds took{};
  const auto f = failureOf([&] { pr->send("line\r\n"); }, took);
  EXPECT_EQ(f.text(), "Device fault");
  EXPECT_EQ(f.place(), "printing to " + p.string());
  EXPECT_LT(took, 100ms);
}

// A printer file on a full disk (or past the file size the user may write) says "Disk full",
// not that the device is at fault; the default file in the directory as much as a named one.
TEST_F(PrinterDeviceTest, FullDiskUnderThePrinterIsDiskFull) {
  std::chrono::milliseconds took{};
  {
    auto pr = printer("/dev/full");
    const auto f = failureOf([&] { pr->send("line\r\n"); }, took);
    EXPECT_EQ(f.text(), "Disk full");
    EXPECT_EQ(f.place(), "printing to /dev/full");
  }
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  for (const std::string& target : {(dir_ / "printer.txt").string(), std::string("")}) {
    SCOPED_TRACE(target);
    ::unsetenv("KT_PRINTER");
    auto pr = target.empty() ? platform::printerFromEnvironment(dir_.string(), kStall) : printer(target);
    pr->send("first line\r\n");
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto f = failureOf([&] { pr->send(std::string(4096, 'x')); }, took);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(f.text(), "Disk full");
    EXPECT_EQ(f.place(), "printing to " + (target.empty() ? "LPT1.PRN" : target));
  }
  std::signal(SIGXFSZ, oldHandler);
}

TEST_F(PrinterDeviceTest, FifoKeepsOneStreamForItsReaderAcrossJobs) {
  const fs::path p = fifo("printer.fifo");
  std::string got;
  std::thread reader([&] {
    std::ifstream in(p, std::ios::binary);  // opens once the printer does
    std::stringstream ss;
    ss << in.rdbuf();
    got = ss.str();
  });
  // The reader must be there before the printer opens without blocking.
  std::this_thread::sleep_for(50ms);
  auto pr = printer(p.string());
  bool sent = false;
  for (int attempt = 0; attempt < 50 && !sent; ++attempt) {
    try {
      pr->send("first job\r\n");
      sent = true;
    } catch (const console::Failure&) {
      std::this_thread::sleep_for(20ms);  // the reader's open has not happened yet
    }
  }
  ASSERT_TRUE(sent);
  pr->send("second job\r\n\x0c");
  pr->close();
  reader.join();
  EXPECT_EQ(got, "first job\r\nsecond job\r\n\x0c");
}

TEST_F(PrinterDeviceTest, ReaderThatStopsReadingIsADeviceFaultAfterTheStallLimit) {
  const fs::path p = fifo("printer.fifo");
  const int keep = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);  // opened, never read
  ASSERT_GE(keep, 0);
  auto pr = printer(p.string());
  std::chrono::milliseconds took{};
  const auto f = failureOf([&] { pr->send(std::string(1 << 20, 'x')); }, took);
  EXPECT_EQ(f.text(), "Device fault");
  EXPECT_GE(took, kStall);
  EXPECT_LT(took, kStall + 2s);
  // Still stalled: the next line fails at once rather than after another wait.
  const auto again = failureOf([&] { pr->send("next line\r\n"); }, took);
  EXPECT_EQ(again.place(), "printing to " + p.string());
  EXPECT_LT(took, 100ms);
  ::close(keep);
}

TEST_F(PrinterDeviceTest, CommandThatNeverReadsIsADeviceFaultAfterTheStallLimit) {
  auto pr = printer("|sleep 3");
  std::chrono::milliseconds took{};
  const auto f = failureOf([&] { pr->send(std::string(1 << 20, 'x')); }, took);
  EXPECT_EQ(f.text(), "Device fault");
  EXPECT_EQ(f.place(), "printing to |sleep 3");
  EXPECT_LT(took, kStall + 2s);
}

// The wait for a printer that takes nothing ends on the break key, long before the stall limit,
// for a command and for a device alike.
TEST_F(PrinterDeviceTest, BreakKeyEndsTheWaitForAPrinterThatTakesNothing) {
  const fs::path dev = fifo("printer.fifo");
  const int reader = ::open(dev.c_str(), O_RDONLY | O_NONBLOCK);  // open, but never reads
  ASSERT_GE(reader, 0);
  for (const std::string& target : {std::string("|sleep 5"), dev.string()}) {
    SCOPED_TRACE(target);
    ::setenv("KT_PRINTER", target.c_str(), 1);
    auto pr = platform::printerFromEnvironment(dir_.string(), 10s);
    const auto t0 = Clock::now();
    pr->setBreakCheck([&] { return Clock::now() - t0 > 200ms; });
    EXPECT_THROW(pr->send(std::string(1 << 20, 'x')), console::PrintingBroken);
    EXPECT_LT(Clock::now() - t0, 1s);
    pr->endInput();
  }
  ::close(reader);
}

TEST_F(PrinterDeviceTest, MissingCommandNamesItself) {
  auto pr = printer("|kt-no-such-command-anywhere -x");
  std::chrono::milliseconds took{};
  const auto f = failureOf([&] { pr->send("x"); }, took);
  EXPECT_EQ(f.place(), "printing to |kt-no-such-command-anywhere -x");
}

TEST_F(PrinterDeviceTest, CommandThatFailsIsADeviceFaultAtTheEnd) {
  auto pr = printer("|false");
  std::chrono::milliseconds took{};
  // The command may have ended before the job is sent (the pipe then refuses it) or after
  // (its status tells at the close): a fault naming the printer either way.
  const auto f = failureOf([&] {
    pr->send("a small job");
    pr->close();
  }, took);
  EXPECT_EQ(f.text(), "Device fault");
  EXPECT_EQ(f.place(), "printing to |false");
}

TEST_F(PrinterDeviceTest, CommandStillRunningAtTheEndCanBeWaitedForWithoutBlocking) {
  const fs::path script = dir_ / "slow-printer";
  std::ofstream(script) << "cat > /dev/null\nsleep 0.3\n";
  auto pr = printer("|sh " + script.string());
  pr->send("job");
  const auto t0 = Clock::now();
  const int ended = pr->endInput();
  ASSERT_GE(ended, 0) << "the command still runs";
  EXPECT_LT(Clock::now() - t0, 100ms) << "ending the input does not wait";
  pollfd p{ended, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0);
  EXPECT_EQ(::poll(&p, 1, 5000), 1) << "readable once the command has ended";
  EXPECT_NO_THROW(pr->close());
}

TEST_F(PrinterDeviceTest, FileOrDeviceHasNothingToWaitFor) {
  auto file = printer((dir_ / "printer.out").string());
  file->send("x");
  EXPECT_EQ(file->endInput(), -1);
  auto device = printer("/dev/null");
  device->send("x");
  EXPECT_EQ(device->endInput(), -1);
  EXPECT_NO_THROW(device->close());
}

}  // namespace
