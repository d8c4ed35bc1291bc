#pragma once
// What programs call: the screen, keyboard, entries, printer and system operations.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console/device.h"
#include "console/failure.h"
#include "console/files.h"
#include "console/picture.h"
#include "console/printer.h"
#include "console/screen.h"
#include "console/screen_dump.h"

namespace console {

// Thrown to end the running program (after the fatal error stop, at Ctrl-C, at exit).
struct ProgramEnd {};

// Thrown by an in-process launcher: the program asked to be replaced by another.
struct SwitchRequest {
  std::string program;
};

class Console;

// Starts the program of that name in place of the running one; never returns normally.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Before the switch: ends the printer stream as the end of a run does (waiting for a printer
  // command with the screen saying so; the break key ends the wait), the screen left as it
  // was. Throws the failure of a printer command that failed.
  virtual void endPrinting(Console&) {}
  [[noreturn]] virtual void start(std::string_view name, Console& console) = 0;
};

struct ConsoleSetup {
  std::string program;  // "ktmain", "kt777o" or "existing"
  Device* device = nullptr;
  Files* files = nullptr;
  Printer* printer = nullptr;
  Launcher* launcher = nullptr;
  std::function<std::chrono::system_clock::time_point()> clock;  // default: system clock
  // Takes each screen dump (the writer of KT_SCREEN_DUMP's file); empty: no dump.
  std::function<void(const std::string& text)> dump;
  std::uint64_t keysTaken = 0;  // carried across program switches
};

class Console {
 public:
  explicit Console(ConsoleSetup setup);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Files& files() { return *setup_.files; }
  const std::string& program() const { return setup_.program; }
  std::uint64_t keysTaken() const { return setup_.keysTaken; }
  // The process exit status the run has earned so far: 0, kFatalStatus after a fatal stop,
  // kBreakStatus after the break key (a fatal stop keeps its status).
  int exitStatus() const { return exitStatus_; }
  static constexpr int kFatalStatus = 1;
  static constexpr int kBreakStatus = 128 + 2;  // as if ended by SIGINT
  void setProgram(std::string program) { setup_.program = std::move(program); }
  // A program started in place of another: the screen stays as that one left it, but the text
  // cursor and the printer column are this run's own (hidden, default shape; column 1).
  void beginRunAfterSwitch();

  // Screen.
  void position(int row, int col);
  void position(int row, int col, bool visible, int startLine, int stopLine);
  void colour(int foreground, int background);
  void colour(int foreground, int background, int border);
  void clearScreen();
  void writeText(std::string_view text, bool endLine = true);
  void writeNumber(float value, bool endLine = true);
  void writeNumber(double value, bool endLine = true);
  void writeFormatted(std::string_view picture, std::initializer_list<PictureItem> items,
                      bool endLine = true);
  static std::string repeatChar(int count, int code);
  void hideKeyLine() {}
  void beep();

  // Keyboard. keyPoll returns "", one character, or code 0 and a scan code. The first empty
  // poll after a key or a change of the screen returns after a moment; the same empty poll
  // again, with nothing changed, waits in the device until a key comes.
  std::string keyPoll();
  std::string waitKey();  // key poll until a key is waiting
  double enterDouble(std::string_view prompt);
  // The same, and a number `accept` refuses is refused like one past its range.
  double enterDouble(std::string_view prompt, const std::function<bool(double)>& accept);
  float enterFloat(std::string_view prompt, const std::function<bool(float)>& accept);
  float enterFloat(std::string_view prompt);
  std::string enterString(std::string_view prompt);
  std::string enterString(std::string_view prompt, const std::function<bool(const std::string&)>& accept);
  std::string lineEntry(std::string_view prompt);

  // Printer.
  void printerText(std::string_view text, bool endLine = true);
  void printerFormatted(std::string_view picture, std::initializer_list<PictureItem> items,
                        bool endLine = true);
  void printerTab(int column);

  // Files and system.
  void listDirectory(std::string_view pattern);  // Failure("File not found") when none match
  void deleteFile(std::string_view name);
  std::string dateText();  // mm-dd-yyyy
  void pause(std::chrono::milliseconds length);
  // Writes the failure and its place (the failure's own place when none is given),
  // "Hit any key to return to system", waits, ends with kFatalStatus.
  [[noreturn]] void fatalStop(const Failure& failure, std::string_view place);
  // The printer stream is ended first; a printer command that failed is told by
  // `printerFailed` (by default on row 25 in the words of the fatal stop, until a key), and
  // then the switch goes on.
  [[noreturn]] void startProgram(std::string_view name,
                                 const std::function<void(const Failure&)>& printerFailed = {});
  [[noreturn]] void endProgram();

  // Shows the screen if it changed, and writes the dump if the screen or the key count
  // changed since the last dump: when the program starts to wait for a key, and at its end.
  void presentIfChanged();

 private:
  std::string editLine(std::string_view prompt);
  std::optional<std::string> takeKey(std::chrono::milliseconds wait);
  [[noreturn]] void breakKey();
  void breakCheck();
  void sendToPrinter(std::string_view bytes);
  void showIfChanged();
  void writeDump();

  ConsoleSetup setup_;
  Screen screen_;
  std::uint64_t shownVersion_ = ~std::uint64_t{0};
  std::uint64_t dumpedVersion_ = ~std::uint64_t{0};
  std::uint64_t dumpedKeys_ = ~std::uint64_t{0};
  std::optional<Screen> shown_, dumped_;  // the views last presented and dumped
  std::optional<Screen> polled_;  // the view at the last empty key poll
  std::uint64_t polledVersion_ = ~std::uint64_t{0};
  std::uint64_t polledKeys_ = ~std::uint64_t{0};
  bool hintsRound_ = false;  // the last poll came back unshown, for the idle hints
  int printerColumn_ = 1;
  int linesSinceBreakCheck_ = 0;
  int exitStatus_ = 0;
};

}  // namespace console
