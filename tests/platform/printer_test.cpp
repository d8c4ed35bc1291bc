// Where printer output goes: KT_PRINTER file or device, a command, or LPT1.PRN.
#include "platform/printers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "console/failure.h"

namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    dir_ = fs::temp_directory_path() /
           ("kt-printer-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(dir_);
    if (const char* v = std::getenv("KT_PRINTER")) saved_ = v;
  }
  void TearDown() override {
    if (saved_)
      ::setenv("KT_PRINTER", saved_->c_str(), 1);
    else
      ::unsetenv("KT_PRINTER");
    fs::remove_all(dir_);
  }

  std::unique_ptr<console::Printer> printer(const std::optional<std::string>& target) {
    if (target)
      ::setenv("KT_PRINTER", target->c_str(), 1);
    else
      ::unsetenv("KT_PRINTER");
    return platform::printerFromEnvironment(dir_.string());
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  void expectDeviceFault(console::Printer& p, std::string_view bytes) {
    try {
      p.send(bytes);
      ADD_FAILURE() << "no failure";
    } catch (const console::Failure& f) {
      EXPECT_EQ(f.text(), "Device fault");
    }
  }

  fs::path dir_;
  std::optional<std::string> saved_;
};

const std::string kJob =
    "LINE 1\r\n\x1b"
    "E\x0c";  // CR LF, an escape command, a form feed

TEST_F(PrinterTest, NamedFileIsAppendedToWithBytesUnchanged) {
  const fs::path file = dir_ / "printer.out";
  write(file, "earlier job\r\n");
  for (int run = 0; run < 2; ++run) {
    auto p = printer(file.string());
    p->send(kJob);
    p->close();
  }
  EXPECT_EQ(read(file), "earlier job\r\n" + kJob + kJob);
}

TEST_F(PrinterTest, UnsetOrEmptyPrintsToLpt1InTheDirectoryUnderItsExistingSpelling) {
  auto p = printer(std::nullopt);
  p->send(kJob);
  EXPECT_EQ(read(dir_ / "LPT1.PRN"), kJob);

  fs::rename(dir_ / "LPT1.PRN", dir_ / "lpt1.prn");
  printer("")->send("more");
  EXPECT_EQ(read(dir_ / "lpt1.prn"), kJob + "more");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

// A job is written through the file it opened: the printer file moved away mid-job keeps the
// rest of the job, the next job lands in the file found then. A spelling neither as written,
// nor upper or lower case is still the printer file.
TEST_F(PrinterTest, JobIsWrittenThroughOneOpenFileAndTheNextJobFindsTheFileAfresh) {
  write(dir_ / "Lpt1.Prn", "earlier job\r\n");
  auto p = printer(std::nullopt);
  p->send("page 1\x0c");
  fs::rename(dir_ / "Lpt1.Prn", dir_ / "moved.prn");
  p->send("page 2\x0c");
  p->endJob();
  p->send(kJob);
  p->endJob();
  p->send("third job");
  p->close();
  EXPECT_EQ(read(dir_ / "moved.prn"), "earlier job\r\npage 1\x0cpage 2\x0c");
  EXPECT_EQ(read(dir_ / "LPT1.PRN"), kJob + "third job");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2);
}

TEST_F(PrinterTest, CommandGetsTheWholeStreamOnItsInput) {
  const fs::path out = dir_ / "spooled";
  auto p = printer("|tee   -a\t" + out.string());  // split on blanks, no shell
  p->send(kJob);
  p->send("second job");
  p->close();
  EXPECT_EQ(read(out), kJob + "second job");
}

TEST_F(PrinterTest, PrinterThatCannotTakeTheBytesIsADeviceFault) {
  auto missingDir = printer((dir_ / "no" / "such" / "dir").string());
  expectDeviceFault(*missingDir, kJob);
  auto directory = printer(dir_.string());
  expectDeviceFault(*directory, kJob);
  auto noCommand = printer("|kt-no-such-command-anywhere");
  expectDeviceFault(*noCommand, kJob);
  auto emptyCommand = printer("|  ");
  expectDeviceFault(*emptyCommand, kJob);
  // A command that reads nothing and ends: the broken pipe is a failure, not a SIGPIPE.
  auto quits = printer("|true");
  expectDeviceFault(*quits, std::string(1 << 20, 'x'));
  quits->close();
}

}  // namespace
