// The dump file: replaced whole, and written whenever the program waits for a key.
#include "platform/dump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/support/script_device.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(DumpFileTest, WriteReplacesTheFileAndLeavesNoTemporary) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("kt-dump-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "dump").string();
  ASSERT_TRUE(platform::writeDumpFile(path, "first\n"));
  ASSERT_TRUE(platform::writeDumpFile(path, "second\n"));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "second\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_FALSE(platform::writeDumpFile((dir / "missing" / "dump").string(), "x\n"));
  std::filesystem::remove_all(dir);
}

// Keeps the dump file's text as it stands whenever the program pauses.
class PeekingDevice : public console::ScriptDevice {
 public:
  explicit PeekingDevice(std::string path) : path_(std::move(path)) {}
  void pause(std::chrono::milliseconds length) override {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    atPauses.push_back(text.str());
    ScriptDevice::pause(length);
  }
  std::vector<std::string> atPauses;

 private:
  std::string path_;
};

std::string firstRow(const std::string& dump) {
  const auto lines = linesOf(dump);
  return lines.size() > 1 ? lines[1].substr(0, 3) : "";
}

// The dump says "waiting for a key": a pause shows the screen but writes no dump.
TEST(DumpFileTest, WrittenWhenTheProgramWaitsForAKeyNotAtAPause) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("kt-dump-wait-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "dump").string();
  PeekingDevice device(path);
  console::ConsoleSetup setup;
  setup.program = "ktmain";
  setup.device = &device;
  setup.dump = [path](const std::string& text) { platform::writeDumpFile(path, text); };
  console::Console c(std::move(setup));

  // A poll loop at rest: the first empty poll is the idle hints' round, the next one waits.
  const auto rest = [&] {
    EXPECT_EQ(c.keyPoll(), "");
    EXPECT_EQ(c.keyPoll(), "");
  };
  c.writeText("one", false);
  c.pause(std::chrono::milliseconds(10));
  rest();  // no key waiting: the dump is written
  c.position(1, 1);
  c.writeText("two", false);
  c.pause(std::chrono::milliseconds(10));
  device.queue("k");
  EXPECT_EQ(c.keyPoll(), "k");  // a key was waiting: no wait, no dump
  rest();
  ASSERT_EQ(device.atPauses.size(), 2u);
  EXPECT_TRUE(device.atPauses[0].empty()) << "no dump before the first wait";
  EXPECT_EQ(firstRow(device.atPauses[1]), "one");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(firstRow(text.str()), "two");
  EXPECT_EQ(linesOf(text.str())[0], "KTSCREEN 1 program=ktmain keys=1 cursor=1,4 hidden border=0");
  std::filesystem::remove_all(dir);
}

}  // namespace
