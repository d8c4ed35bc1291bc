#pragma once
// The real device: an ncursesw terminal showing the 80x25 screen.
#include <memory>
#include <optional>
#include <string>

#include "console/device.h"

namespace console {

class TerminalDevice : public Device {
 public:
  // userModes: the user's terminal modes (as saved by saveModes) when this program was started
  // by another one of the suite; they, not the current raw modes, are restored at the end.
  explicit TerminalDevice(std::optional<std::string> userModes = std::nullopt);
  ~TerminalDevice() override;

  void present(const Screen& screen) override;
  std::optional<std::string> readKey(std::chrono::milliseconds wait) override;
  void pause(std::chrono::milliseconds length) override;
  void beep() override;
  // Ends curses and puts back the user's modes; called at every way out and before exec.
  void release() override;

  // Before exec: leave the picture on the terminal as it is (no clear, no leaving the
  // alternate screen) and put back the user's modes, so the next program takes over seamlessly.
  void handOver();

  // The user's original modes, to hand to the next program across exec.
  std::string userModes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace console
