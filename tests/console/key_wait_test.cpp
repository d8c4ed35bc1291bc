// How the console waits for keys and ends: a poll loop whose empty polls change nothing asks the
// device to wait without end, the break key and the fatal stop give their exit statuses, and
// long printing looks for the break key between lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/disk_files.h"
#include "console/console.h"
#include "console/keys.h"
#include "tests/support/capture_printer.h"

namespace {

using namespace std::chrono_literals;
using console::Console;
using console::Device;

struct OutOfKeys {};

// Keys from a list; every wait asked for is noted. A wait without end on an empty list is the
// program at rest: the run ends there.
class RecordingDevice : public Device {
 public:
  void present(const console::Screen& screen) override { shown.push_back(screen.text(2, 1, 12)); }
  std::optional<std::string> readKey(std::chrono::milliseconds wait) override {
    waits.push_back(wait);
    if (keys.empty()) {
      if (wait == kForever) throw OutOfKeys{};
      return std::nullopt;
    }
    std::string k = keys.front();
    keys.pop_front();
    if (k.empty()) return std::nullopt;  // no key this time
    return k;
  }
  void pause(std::chrono::milliseconds) override {}
  void beep() override {}
  bool breakPending() override { return ++breakLooks == breakAtLook; }

  std::deque<std::string> keys;
  std::vector<std::chrono::milliseconds> waits;
  std::vector<std::string> shown;  // row 2 of every screen presented
  int breakLooks = 0;
  int breakAtLook = 0;  // the look that finds the break key; 0: never
};

class KeyWaitTest : public ::testing::Test {
 protected:
  KeyWaitTest() {
    console::ConsoleSetup setup;
    setup.program = "test";
    setup.device = &device;
    setup.files = &files;
    setup.printer = &printer;
    con = std::make_unique<Console>(std::move(setup));
  }
  // Runs a body until it ends or rests; true when it ended (ProgramEnd).
  template <class Body>
  bool run(Body body) {
    try {
      body(*con);
    } catch (const console::ProgramEnd&) {
      return true;
    } catch (const OutOfKeys&) {
    }
    return false;
  }
  std::size_t foreverWaits() const {
    return static_cast<std::size_t>(
        std::count(device.waits.begin(), device.waits.end(), Device::kForever));
  }

  RecordingDevice device;
  platform::DiskFiles files{"."};
  console::CapturePrinter printer;
  std::unique_ptr<Console> con;
};

TEST_F(KeyWaitTest, PollLoopThatChangesNothingWaitsWithoutEnd) {
  device.keys = {"a"};
  // A menu loop: the same hint on every empty poll, a key answered on the screen.
  const bool ended = run([](Console& c) {
    for (;;) {
      const std::string k = c.keyPoll();
      c.position(2, 1);
      c.writeText(k.empty() ? "Choose: " : "Taken: " + k, false);
    }
  });
  EXPECT_FALSE(ended);
  // The key at once. The first empty poll after it comes back at once, for the hint to be drawn
  // over the answer; the next returns soon, as the screen changed; once the hint stands, the
  // next one waits for a key.
  const std::vector<std::chrono::milliseconds> expected = {0ms, 0ms, 0ms, 15ms, 0ms,
                                                           Device::kForever};
  EXPECT_EQ(device.waits, expected);
  EXPECT_EQ(con->screen().text(2, 1, 8), "Choose: ");
}

// The hint an empty poll draws is on the screen the first time it is shown after a key, and a
// print job is over once the program waits: printing, a key, printing again make two jobs.
TEST_F(KeyWaitTest, FirstShowingAfterAKeyCarriesTheIdleHintAndEndsThePrintJob) {
  device.keys = {"", "", "a"};
  run([](Console& c) {
    c.printerText("job one");
    for (;;) {
      const std::string k = c.keyPoll();
      c.position(2, 1);
      c.writeText(k.empty() ? "Choose: [.]" : "Taken: " + k, false);
      if (!k.empty()) c.printerText("job two");
    }
  });
  ASSERT_FALSE(device.shown.empty());
  for (const std::string& row : device.shown) EXPECT_EQ(row, "Choose: [.] ");
  EXPECT_EQ(printer.jobs(), (std::vector<std::string>{"job one\r\n", "job two\r\n"}));
}

TEST_F(KeyWaitTest, PollLoopThatChangesTheScreenEveryTimeKeepsPollingBriefly) {
  int polls = 0;
  run([&](Console& c) {
    while (polls < 6) {
      c.keyPoll();
      ++polls;
      c.position(1, 1);
      c.writeText(polls % 2 ? "*" : " ", false);  // a mark blinking by hand
    }
  });
  EXPECT_EQ(polls, 6);
  EXPECT_EQ(foreverWaits(), 0u);
}

TEST_F(KeyWaitTest, WaitKeyRestsAfterOneBriefPoll) {
  device.keys = {"x"};
  run([](Console& c) {
    c.waitKey();
    c.waitKey();
  });
  EXPECT_EQ(foreverWaits(), 1u);
  EXPECT_EQ(device.waits.back(), Device::kForever);
}

TEST_F(KeyWaitTest, ExitStatusOfTheBreakKeyAndTheFatalStop) {
  struct Case {
    const char* what;
    bool fatal;
    std::string keyAfter;
    int status;
  };
  for (const Case& c : {Case{"break key", false, "", 130}, Case{"fatal stop", true, "k", 1},
                        Case{"break key at the fatal stop", true, "\x03", 1}}) {
    SCOPED_TRACE(c.what);
    RecordingDevice d;
    console::ConsoleSetup setup;
    setup.program = "test";
    setup.device = &d;
    setup.files = &files;
    setup.printer = &printer;
    Console local(std::move(setup));
    d.keys = {c.fatal ? c.keyAfter : std::string("\x03")};
    EXPECT_EQ(local.exitStatus(), 0);
    bool ended = false;
    try {
      if (c.fatal) local.fatalStop(console::Failure("Device fault", "printing to |lp"), "");
      local.waitKey();
    } catch (const console::ProgramEnd&) {
      ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(local.exitStatus(), c.status);
    if (c.fatal) {
      EXPECT_EQ(local.screen().text(1, 1, 41), "Device fault in test printing to |lp     ");
    }
  }
}

TEST_F(KeyWaitTest, FatalStopNamesThePlaceItIsGivenBeforeTheFailuresOwn) {
  device.keys = {"k"};
  run([](Console& c) {
    c.fatalStop(console::Failure("Device fault", "printing to |lp"), "reading KT1035.CXX");
  });
  EXPECT_EQ(con->screen().text(1, 1, 38), "Device fault in test reading KT1035.CX");
}

// Rows printed the way a schedule prints them: a tab to column 4, then the row.
void printRows(Console& c) {
  for (int n = 1; n <= 100000; ++n) {
    c.printerTab(4);
    c.printerFormatted("Row #######", {static_cast<double>(n)});
  }
}

TEST_F(KeyWaitTest, BreakKeyEndsLongPrintingAtTheEndOfALine) {
  device.breakAtLook = 3;
  EXPECT_TRUE(run(printRows));
  EXPECT_EQ(con->exitStatus(), 130);
  EXPECT_EQ(con->keysTaken(), 1u) << "the break key counts as taken";
  const std::string& out = printer.bytes();
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
  const auto lines = static_cast<int>(std::count(out.begin(), out.end(), '\n'));
  // Looked for between lines, every 16: the third look comes after 47 lines.
  EXPECT_EQ(lines, 47);
  EXPECT_EQ(out.substr(out.rfind("\r\n", out.size() - 3) + 2), "   Row      47\r\n");
}

TEST_F(KeyWaitTest, PrintingWithoutABreakRunsToTheEnd) {
  run([](Console& c) {
    for (int n = 1; n <= 1000; ++n) c.printerText("line");
  });
  EXPECT_EQ(std::count(printer.bytes().begin(), printer.bytes().end(), '\n'), 1000);
  EXPECT_EQ(con->exitStatus(), 0);
  EXPECT_GE(device.breakLooks, 60);
}

}  // namespace
