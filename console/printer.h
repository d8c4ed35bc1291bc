#pragma once
// Where printer output goes.
#include <functional>
#include <string_view>

namespace console {

// Thrown by send when the break key came while the printer was taking no bytes.
struct PrintingBroken {};

class Printer {
 public:
  virtual ~Printer() = default;
  // Bytes unchanged. Throws Failure("Device fault", "printing to <the printer>") when the
  // printer cannot take them, PrintingBroken when the break check says so while it waits.
  virtual void send(std::string_view bytes) = 0;
  // Asked now and then while a printer takes no bytes: true ends the wait (the break key).
  void setBreakCheck(std::function<bool()> check) { breakCheck_ = std::move(check); }
  // The job in hand is over: the program waits for the user. A printer file the job wrote
  // through one open descriptor is closed, so the next job appends after whatever came since.
  virtual void endJob() {}
  // End of the run, first step: the device is closed, or the command's input ended. Returns a
  // descriptor that turns readable once a printer command that still runs has ended, or -1
  // when there is nothing to wait for.
  virtual int endInput() { return -1; }
  // End of the run: closes the device or the command's input and waits for the command.
  // Throws Failure("Device fault", "printing to ...") when the command failed (an exit status
  // other than 0, or a signal).
  virtual void close() {}

 protected:
  bool breakWanted() const { return breakCheck_ && breakCheck_(); }

 private:
  std::function<bool()> breakCheck_;
};

}  // namespace console
