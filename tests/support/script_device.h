#pragma once
// The test device: keys come from a queue, nothing is drawn, pauses do not sleep.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "console/device.h"

namespace console {

// Thrown out of readKey when the script is closed while the program waits.
struct ScriptEnd {};

// The program runs on its own thread; a test queues keys and waits until the program has
// taken them all and waits for more (idle), or has ended.
class ScriptDevice : public Device {
 public:
  // Splits the text into keys: a code 0 and the next character make one two-character key.
  void queue(std::string_view keys);
  void present(const Screen&) override {}
  std::optional<std::string> readKey(std::chrono::milliseconds wait) override;
  void pause(std::chrono::milliseconds length) override;
  void beep() override;

  // Test side.
  void waitUntilIdleOrDone();
  void markDone();   // the program thread has ended
  void close();      // wakes a waiting program with ScriptEnd
  bool done() const;
  std::size_t pending() const;
  int beeps() const;
  std::vector<std::chrono::milliseconds> pauses() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> keys_;
  bool idle_ = false, done_ = false, closed_ = false;
  int beeps_ = 0;
  int emptyWaits_ = 0;  // polls that found no key since the last key
  std::vector<std::chrono::milliseconds> pauses_;
};

}  // namespace console
