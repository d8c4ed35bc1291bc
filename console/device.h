#pragma once
// The platform boundary: where the screen is shown and keys come from.
#include <chrono>
#include <optional>
#include <string>

namespace console {

class Screen;

class Device {
 public:
  virtual ~Device() = default;
  // Show the screen as it stands (only what changed needs sending).
  virtual void present(const Screen& screen) = 0;
  // A key: one character, or code 0 and a scan code. Waits at most `wait` (never spins).
  virtual std::optional<std::string> readKey(std::chrono::milliseconds wait) = 0;
  virtual void pause(std::chrono::milliseconds length) = 0;
  virtual void beep() = 0;
  // Give the terminal back (end of program, or before starting another one).
  virtual void release() {}
};

}  // namespace console
