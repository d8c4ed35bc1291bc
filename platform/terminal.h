#pragma once
// The real device: an ncursesw terminal showing the 80x25 screen.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/device.h"

namespace platform {

// The terminal cannot show the screen (TERM unset, unknown, or without cursor addressing or
// clearing). The text says why and what to do; the terminal has not been touched.
class TerminalRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalDevice : public console::Device {
 public:
  // userModes: the user's terminal modes (the text of userModes()) when this program was started
  // by another one of the suite; they, not the modes found at start, are restored at the end.
  // Throws TerminalRefused when the terminal cannot be used.
  explicit TerminalDevice(std::optional<std::string> userModes = std::nullopt);
  ~TerminalDevice() override;

  void present(const console::Screen& screen) override;
  std::optional<std::string> readKey(std::chrono::milliseconds wait) override;
  // readKey with no deadline that also returns (empty) once `fd` turns readable.
  std::optional<std::string> readKeyOrReadable(int fd);
  void pause(std::chrono::milliseconds length) override;
  void beep() override;
  bool breakPending() override;
  // Ends curses, leaves the alternate screen and puts back the user's modes exactly; called at
  // every way out (normal end, fatal stop, break). Idempotent; later presents are ignored.
  void release() override;

  // Before exec: leave the picture on the terminal as it is (no clear, no leaving the
  // alternate screen) and put back the user's modes, so the next program takes over seamlessly.
  // Should the exec fail, the next present or readKey takes the terminal back.
  void handOver();

  // The user's original modes, to hand to the next program across exec: the bytes of the
  // saved struct termios as lowercase hex (empty when stdin is no terminal). A malformed string
  // given to the constructor is ignored and the modes found at start are used.
  std::string userModes() const;

  // The signal that ends the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT, ...) that made readKey
  // return Ctrl-C, else 0. A hang-up of the terminal itself counts as SIGHUP. The runner
  // re-raises it after release().
  int stopSignal() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
