#include "tests/support/script_device.h"

namespace console {

void ScriptDevice::queue(std::string_view keys) {
  // No keys wake no program: a waiting one stays idle, so the test need not wait for it.
  if (keys.empty()) return;
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      keys_.push_back(std::string(keys.substr(i, 2)));
      ++i;
    } else {
      keys_.push_back(std::string(1, keys[i]));
    }
  }
  idle_ = false;
  changed_.notify_all();
}

std::optional<std::string> ScriptDevice::readKey(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (keys_.empty() && wait.count() > 0 && emptyWaits_++ > 0) {
    // A second poll in a row that would wait: the program has nothing more to do until a
    // key comes. (The first one returns empty, so a program sees that no key is waiting.)
    idle_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !keys_.empty() || closed_; });
    if (keys_.empty()) throw ScriptEnd{};
  }
  if (closed_) throw ScriptEnd{};
  if (keys_.empty()) return std::nullopt;
  emptyWaits_ = 0;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void ScriptDevice::pause(std::chrono::milliseconds length) {
  std::lock_guard lock(mutex_);
  pauses_.push_back(length);
}

void ScriptDevice::beep() {
  std::lock_guard lock(mutex_);
  ++beeps_;
}

void ScriptDevice::waitUntilIdleOrDone() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return done_ || (idle_ && keys_.empty()); });
}

void ScriptDevice::markDone() {
  std::lock_guard lock(mutex_);
  done_ = true;
  changed_.notify_all();
}

void ScriptDevice::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

bool ScriptDevice::done() const {
  std::lock_guard lock(mutex_);
  return done_;
}

std::size_t ScriptDevice::pending() const {
  std::lock_guard lock(mutex_);
  return keys_.size();
}

int ScriptDevice::beeps() const {
  std::lock_guard lock(mutex_);
  return beeps_;
}

std::vector<std::chrono::milliseconds> ScriptDevice::pauses() const {
  std::lock_guard lock(mutex_);
  return pauses_;
}

}  // namespace console
