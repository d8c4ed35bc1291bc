// ktmain's one dispatcher over long runs: every screen returns where to go next, so hundreds of
// round trips from the main menu through the features, and between ktmain and the payment
// log, use constant stack and memory.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "main/ktmain.h"
#include "tests/main/ktmain_fixture.h"
#include "tests/support/unsynced_files.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ktmain_test {
namespace {

using kt::test::attr;
using kt::test::blanks;
using kt::test::Harness;
using kt::test::HarnessOptions;

using KtmainTest = ShellTest;

// Ample for one pass through any feature (about 20 kB, 25 kB with the sanitizers); far too
// little for a stack that grew with each trip.
constexpr std::size_t kStackBytes = 256 * 1024;

// Heap bytes in use by the whole process.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// Peak resident memory of the process, kB (VmHWM).
long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// No trip through the payment log: coming back from it is a fresh start of ktmain, which would
// hide anything a run piles up.
struct Trip {
  const char* name;
  const char* keys;  // from the redrawn main menu back to it
};

const Trip kTrips[] = {
    {"information", "i "},
    {"Mortgage 'Magic', a loan, quit", "m100000\r10\r360\r1000\rq"},
    {"What-If, three empty entries", "w\r\r\r"},
    {"schedule, Esc at the preparer's question", "a\x1b"},
    {"Mortgage 'Magic', another, new, quit", "m80000\r7.5\r240\r900\ra950\rn90000\r8\r300\r800\rq"},
};

struct Sample {
  std::size_t stack;
  std::size_t heap;
  long peakKb;
};

class LongRunTest : public ::testing::Test {
 protected:
  LongRunTest() : h(HarnessOptions{.stackBytes = kStackBytes}) {}

  void SetUp() override {
    h.installControlFiles();
    h.start();
    h.type("i ");  // from the title screen to the redrawn menu
    ASSERT_TRUE(atMenu());
  }

  bool atMenu() const {
    return h.program() == "ktmain" && h.at(13, 29, 14) == "Select choice:" &&
           h.at(15, 26, 28) == "  <I> - <I>nformation       " && h.escaped().empty() &&
           !h.ended();
  }

  // Round trips first..last-1, cycling through the trips.
  void run(int first, int last) {
    for (int i = first; i < last; ++i) {
      const Trip& t = kTrips[static_cast<std::size_t>(i) % std::size(kTrips)];
      h.type(t.keys);
      ASSERT_TRUE(atMenu()) << "round trip " << i + 1 << " (" << t.name << ") ended at\n"
                            << screenText() << h.escaped();
    }
  }

  Sample sample() const { return {h.stackUsed(), heapInUse(), peakResidentKb()}; }

  std::string screenText() const {
    std::string out;
    for (int r = 1; r <= 25; ++r) out += h.row(r) + "\n";
    return out;
  }

  Harness h;
};

TEST_F(LongRunTest, FiveHundredRoundTripsKeepStackAndMemory) {
  ASSERT_NO_FATAL_FAILURE(run(0, 100));
  const Sample early = sample();
  ASSERT_NO_FATAL_FAILURE(run(100, 500));
  const Sample late = sample();
  RecordProperty("stack_bytes", std::to_string(late.stack));
  RecordProperty("heap_bytes_after_100", std::to_string(early.heap));
  RecordProperty("heap_bytes_after_500", std::to_string(late.heap));

  ASSERT_GT(early.stack, 0u);
  EXPECT_LT(late.stack, kStackBytes / 2);
  // The deepest frame of any trip was reached in the first hundred: nothing piles up.
  EXPECT_LE(late.stack, early.stack + 1024) << "after 100: " << early.stack;
  // Nothing is kept per trip: a few hundred bytes a trip would show as 100 kB here.
  EXPECT_LE(late.heap, early.heap + 16 * 1024) << "after 100: " << early.heap;
#if !defined(__SANITIZE_ADDRESS__)
  // (The sanitizer keeps freed memory in quarantine, so only the heap figure counts there.)
  EXPECT_LE(late.peakKb, early.peakKb + 256) << "after 100: " << early.peakKb << " kB";
#endif
}


// Hundreds of visits to the features from the menu: the stack is as deep at the last visit as
// at the first, so nothing stays on it between visits.
TEST(KtmainRun, FiveHundredRoundTripsKeepTheStackFlat) {
  DirectRun run;
  run.start(&ktmain::runKtmain, "ktmain");
  const std::string trip = std::string("i ") + "w\r\r\r" + "a\x1b" + "m100000\r10\r360\r1000\rq";
  constexpr int kTrips = 500;
  // The first trip step by step: each feature is reached and left for the menu.
  const std::pair<const char*, const char*> steps[] = {
      {"i", "  'To be Kantrello`"}, {" ", "   Select choice: _"},
      {"w", "       W H A T   I F"}, {"\r\r\r", "   Select choice: _"},
      {"a", "        Change name? (Y/N)"}, {"\x1b", "   Select choice: _"},
      {"m", "         Principal?"}, {"100000\r10\r360\r1000\rq", "   Select choice: _"}};
  for (const auto& [keys, shown] : steps) {
    run.type(keys);
    bool found = false;
    for (int row = 1; row <= 24 && !found; ++row)
      found = run.screen().text(row, 1, 80).find(shown) != std::string::npos;
    ASSERT_TRUE(found) << "after " << keys;
  }
  for (int i = 1; i < kTrips; ++i) {
    run.type(trip);
    ASSERT_FALSE(run.ended()) << "trip " << i;
  }
  run.type("x");
  ASSERT_TRUE(run.ended());
  const auto& depths = run.keyboard.depths;
  ASSERT_EQ(depths.size(), trip.size() * kTrips + 1);
  // The deepest point of each trip; the first trip starts at the title screen, so trip 2 on.
  std::vector<std::uintptr_t> deepest;
  for (int t = 1; t < kTrips; ++t) {
    const auto from = depths.begin() + static_cast<std::ptrdiff_t>(trip.size() * t);
    deepest.push_back(*std::min_element(from, from + static_cast<std::ptrdiff_t>(trip.size())));
  }
  const auto [low, high] = std::minmax_element(deepest.begin(), deepest.end());
  EXPECT_LE(*high - *low, 256u);
  EXPECT_EQ(deepest.front(), deepest.back());
}

// Between the two programs and back, a hundred times: each return is a new start of ktmain at
// its redrawn menu.
TEST_F(KtmainTest, ManyRoundTripsKeepGoing) {
  h.useFiles(std::make_unique<kt::test::UnsyncedFiles>(h.dir()));
  h.start();
  for (int i = 0; i < 100; ++i) h.type("p\x1b");
  ASSERT_EQ(h.program(), "ktmain");
  Picture menu = menuPicture(false, attr(14, 0));
  menu.put(25, 1, blanks(80), attr(0, 0));
  EXPECT_EQ(menu.diff(h.screen(), 1, 25), "");
  h.type("x");
  EXPECT_TRUE(h.ended());
}

}  // namespace
}  // namespace ktmain_test
