#pragma once
// The platform boundary: where the screen is shown and keys come from.
#include <chrono>
#include <optional>
#include <string>

namespace console {

class Screen;

class Device {
 public:
  // A wait with no deadline: readKey returns when a key comes (or the program must end).
  static constexpr std::chrono::milliseconds kForever = std::chrono::milliseconds::max();

  virtual ~Device() = default;
  // Show the screen as it stands (only what changed needs sending).
  virtual void present(const Screen& screen) = 0;
  // A key: one character, or code 0 and a scan code. Waits at most `wait` (never spins);
  // kForever waits in the kernel until a key, a signal or a resize.
  virtual std::optional<std::string> readKey(std::chrono::milliseconds wait) = 0;
  virtual void pause(std::chrono::milliseconds length) = 0;
  virtual void beep() = 0;
  // Whether the break key (Ctrl-C) or a stop is waiting, looked at without blocking and
  // without losing the keys typed before it. Called between the rows of long output.
  virtual bool breakPending() { return false; }
  // Give the terminal back (end of program, or before starting another one).
  virtual void release() {}
};

}  // namespace console
