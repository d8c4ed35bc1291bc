// Data files are regular files. A FIFO, a device or a directory under a data file's name is a
// failure of the operation, at once: nothing waits for a writer or a reader that never comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

// A data file that may not be written as it stands: every write is refused, and neither it nor
// what it leads to changes; a dangling link makes no file where it points.
TEST_F(FilesKindTest, NoWriteThroughALinkOrOntoAProtectedFile) {
  const fs::path outside = scratch_.path().parent_path() / ("kt-outside-" + std::to_string(::getpid()));
  struct Case {
    const char* what;
    std::function<void()> make;
    fs::path leadsTo;  // what must stay as it was
  };
  const auto write = [](const fs::path& p, const char* bytes) { std::ofstream(p, std::ios::binary) << bytes; };
  const Case cases[] = {
      {"write-protected", [&] { write(dir_ / "HOME.BAL", "old\r\n"); fs::permissions(dir_ / "HOME.BAL", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
       dir_ / "HOME.BAL"},
      {"hard-linked", [&] { write(dir_ / "OTHER.LOG", "old\r\n"); fs::create_hard_link(dir_ / "OTHER.LOG", dir_ / "HOME.BAL"); },
       dir_ / "OTHER.LOG"},
      {"a link outside", [&] { write(outside, "old\r\n"); fs::create_symlink(outside, dir_ / "HOME.BAL"); }, outside},
      {"a link to another loan's file", [&] { write(dir_ / "OTHER.LOG", "old\r\n"); fs::create_symlink("OTHER.LOG", dir_ / "HOME.BAL"); },
       dir_ / "OTHER.LOG"},
      {"a dangling link", [&] { fs::create_symlink(outside, dir_ / "HOME.BAL"); }, outside},
  };
  platform::DiskFiles files(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* leaf : {"HOME.BAL", "OTHER.LOG"}) {
      if (fs::exists(dir_ / leaf)) fs::permissions(dir_ / leaf, fs::perms::owner_write, fs::perm_options::add);
      fs::remove(dir_ / leaf);
    }
    fs::remove(outside);
    c.make();
    const bool existed = fs::exists(c.leadsTo);
    EXPECT_EQ(failureOf([&] { files.checkWritable("home.bal"); }), "Permission denied");
    EXPECT_EQ(failureOf([&] { files.replace("HOME.BAL", "new\r\n"); }), "Permission denied");
    EXPECT_EQ(failureOf([&] { files.append("HOME.BAL", "new\r\n"); }), "Permission denied");
    EXPECT_EQ(failureOf([&] { files.truncate("HOME.BAL", 0); }), "Permission denied");
    if (existed) {
      std::ifstream in(c.leadsTo, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old\r\n");
    } else {
      EXPECT_FALSE(fs::exists(c.leadsTo));
    }
  }
  fs::remove(outside);
  EXPECT_EQ(failureOf([&] { files.checkWritable("NONE.BAL"); }), "(none)");  // a new file may be made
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
