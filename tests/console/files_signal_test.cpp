// A stop signal that comes while a file is being replaced waits until the new file is in place:
// the program it ends leaves no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/files.h"

namespace console {
namespace {

namespace fs = std::filesystem;

volatile sig_atomic_t gDelivered = 0;
void countSignal(int) { gDelivered = gDelivered + 1; }

// Sends itself the signal in the middle of the write and notes whether the handler had run
// by the time of the rename.
class SignalledFiles : public Files {
 public:
  SignalledFiles(const fs::path& dir, int sig) : Files(dir), sig_(sig) {}
  mutable bool deliveredBeforeRename = false;

 protected:
  ssize_t osWrite(int fd, const char* data, std::size_t n) const override {
    ::raise(sig_);
    return Files::osWrite(fd, data, n);
  }
  int osRename(const fs::path& from, const fs::path& to) const override {
    deliveredBeforeRename = gDelivered != 0;
    return Files::osRename(from, to);
  }

 private:
  int sig_;
};

TEST(FilesSignalTest, StopSignalDuringAReplaceIsDeliveredOnceTheFileIsInPlace) {
  std::string tmpl = (fs::temp_directory_path() / "kt-files-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    struct sigaction sa {};
    struct sigaction old {};
    sa.sa_handler = countSignal;
    sigemptyset(&sa.sa_mask);
    ASSERT_EQ(sigaction(sig, &sa, &old), 0);
    gDelivered = 0;
    SignalledFiles files(dir, sig);
    files.replace("A.BAL", "new\r\n");
    sigaction(sig, &old, nullptr);
    EXPECT_FALSE(files.deliveredBeforeRename);
    EXPECT_EQ(gDelivered, 1);
    std::ifstream in(dir / "A.BAL", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "new\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace console
