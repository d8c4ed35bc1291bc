// Data files are regular files. A FIFO, a device or a directory under a data file's name is a
// failure of the operation, at once: nothing waits for a writer or a reader that never comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/disk_files.h"
#include "console/failure.h"
#include "console/files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FilesKindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo((dir_ / "PIPE.DAT").c_str(), 0600), 0);
    fs::create_directory(dir_ / "FOLDER.DAT");
    fs::create_symlink("/dev/null", dir_ / "NULL.DAT");
  }

  // The failure text of an operation, which must come within a moment.
  std::string failureOf(const std::function<void()>& op) {
    const auto t0 = std::chrono::steady_clock::now();
    std::string text = "(none)";
    try {
      op();
    } catch (const console::Failure& f) {
      text = f.text();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    return text;
  }

  kt::test::ScratchDir scratch_{"kt-files-kind"};
  fs::path dir_ = scratch_.path();
};

TEST_F(FilesKindTest, OnlyARegularFileIsReadWrittenOrReplaced) {
  platform::DiskFiles files(dir_);
  struct Case {
    const char* name;
    const char* failure;
    const char* writeFailure;  // a link is never written through, whatever it leads to
  };
  for (const Case& c : {Case{"PIPE.DAT", "Device fault", "Device fault"},
                        Case{"NULL.DAT", "Device fault", "Permission denied"},
                        Case{"FOLDER.DAT", "Permission denied", "Permission denied"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf([&] { files.read(c.name); }), c.failure);
    EXPECT_EQ(failureOf([&] { files.append(c.name, "line\r\n"); }), c.writeFailure);
    EXPECT_EQ(failureOf([&] { files.replace(c.name, "whole\r\n"); }), c.writeFailure);
  }
  // Nothing was put in their place, and no temporary file is left.
  struct stat st {};
  ASSERT_EQ(::lstat((dir_ / "PIPE.DAT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat((dir_ / "NULL.DAT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(fs::is_directory(dir_ / "FOLDER.DAT"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 3);
}

TEST_F(FilesKindTest, FifoWithAWriterIsStillNoDataFile) {
  // A writer holding the FIFO open would let a blocking read wait for its data for ever.
  const int writer = ::open((dir_ / "PIPE.DAT").c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  platform::DiskFiles files(dir_);
  EXPECT_EQ(failureOf([&] { files.read("pipe.dat"); }), "Device fault");
  EXPECT_EQ(failureOf([&] { files.append("pipe.dat", "x"); }), "Device fault");
  ::close(writer);
}

TEST_F(FilesKindTest, RegularFilesWorkAsBefore) {
  platform::DiskFiles files(dir_);
  files.replace("SMITH.BAL", "1\r\n");
  files.append("SMITH.LOG", "a\r\n");
  files.append("SMITH.LOG", "b\r\n");
  EXPECT_EQ(files.read("smith.bal"), "1\r\n");
  EXPECT_EQ(files.read("SMITH.LOG"), "a\r\nb\r\n");
}

}  // namespace
