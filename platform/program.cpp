#include "platform/program.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/disk_files.h"
#include "platform/dump.h"
#include "platform/printers.h"
#include "console/ascii.h"
#include "console/keys.h"
#include "platform/terminal.h"
#include "platform/terminal_modes.h"

namespace platform {

using namespace console;

namespace {

// What crosses a switch, in one private file named by this variable.
constexpr const char* kStateVariable = "KT_SWITCH_STATE";

bool isProgram(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Each spelling looked at in turn where there are few, so the switch does not read a data
// directory of thousands of files; the directory read for a longer name.
std::string findIn(const std::filesystem::path& dir, std::string_view name) {
  if (const auto spellings = caseSpellings(name); !spellings.empty()) {
    for (const std::string& spelling : spellings)
      if (isProgram(dir / spelling)) return (dir / spelling).string();
    return {};
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string file = entry.path().filename().string();
    if (!console::equalIgnoringCase(file, name)) continue;
    if (isProgram(entry.path())) return entry.path().string();
  }
  return {};
}

struct CarriedState {
  std::uint64_t keys = 0;
  std::optional<std::string> userModes;
  std::optional<DiskFiles::HandedOver> listing;
  std::string screen;
};

std::string hexOf(std::string_view bytes) { return terminal::hexOf(bytes.data(), bytes.size()); }

std::optional<std::string> bytesOfHex(std::string_view hex) {
  std::string out(hex.size() / 2, '\0');
  if (!terminal::parseHex(hex, out.data(), out.size())) return std::nullopt;
  return out;
}

// The listing line: the watching descriptor, then (while the listing read under it is good)
// its pattern and each entry ("d" a directory, "f" a file) with its name, in hex, space between.
std::string listingLine(const DiskFiles::HandedOver& handed) {
  std::string line = std::to_string(handed.watch);
  if (!handed.listing) return line;
  line += " " + hexOf(handed.listing->pattern);
  for (const DirEntry& e : handed.listing->entries) line += (e.directory ? " d" : " f") + hexOf(e.name);
  return line;
}

std::optional<DiskFiles::HandedOver> listingOfLine(std::string_view line) {
  if (line.empty()) return std::nullopt;
  std::istringstream in{std::string(line)};
  DiskFiles::HandedOver handed;
  if (!(in >> handed.watch) || handed.watch < 3) return std::nullopt;
  std::string word;
  if (!(in >> word)) return handed;
  const auto pattern = bytesOfHex(word);
  if (!pattern) return handed;
  DiskFiles::Listing listing{*pattern, {}};
  while (in >> word) {
    const auto name = bytesOfHex(std::string_view(word).substr(1));
    if (!name || (word[0] != 'd' && word[0] != 'f')) return handed;
    listing.entries.push_back({*name, word[0] == 'd'});
  }
  handed.listing = std::move(listing);
  return handed;
}

// Reads and deletes the state the previous program left; nothing when started by the user.
std::optional<CarriedState> takeCarriedState() {
  const char* path = std::getenv(kStateVariable);
  if (!path || !*path) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  ::unlink(path);
  ::unsetenv(kStateVariable);
  const std::string bytes = all.str();
  // Layout: keys LF modes LF listing LF screen-bytes.
  const auto first = bytes.find('\n');
  if (first == std::string::npos) return std::nullopt;
  const auto second = bytes.find('\n', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const auto third = bytes.find('\n', second + 1);
  if (third == std::string::npos) return std::nullopt;
  CarriedState state;
  state.keys = std::strtoull(bytes.substr(0, first).c_str(), nullptr, 10);
  const std::string modes = bytes.substr(first + 1, second - first - 1);
  if (!modes.empty()) state.userModes = modes;
  state.listing = listingOfLine(std::string_view(bytes).substr(second + 1, third - second - 1));
  state.screen = bytes.substr(third + 1);
  return state;
}

// How long a printer command may take to finish at the end before the screen says it waits.
constexpr int kPrinterGraceMs = 200;

// The end of the printer stream. A command still running is waited for with row 25 saying so;
// the break key (or a stop) ends the wait and leaves the command to finish by itself. False
// when the wait was broken. The row is put back as it was when `keepScreen`. Throws the
// failure of a command that failed.
bool finishPrinting(Console& console, TerminalDevice& device, Printer& printer, bool keepScreen) {
  const int ended = printer.endInput();
  if (ended >= 0) {
    pollfd p{ended, POLLIN, 0};
    if (::poll(&p, 1, kPrinterGraceMs) == 0) {
      Screen& screen = console.screen();
      std::array<Cell, Screen::kCols> saved;
      std::string text = "Waiting for the printer command ...  (Ctrl-C ends the wait)";
      text.resize(Screen::kCols - 1, ' ');
      const std::uint8_t attr = attributeOf(7, 0);
      for (int col = 1; col <= Screen::kCols; ++col) {
        saved[col - 1] = screen.cell(Screen::kRows, col);
        if (col < Screen::kCols)
          screen.setCell(Screen::kRows, col, Cell{static_cast<std::uint8_t>(text[col - 1]), attr});
      }
      console.presentIfChanged();
      bool broken = false;
      for (;;) {
        const auto key = device.readKeyOrReadable(ended);
        if (!key) break;
        if (*key == std::string(1, key::kCtrlC)) {
          broken = true;
          break;
        }
      }
      if (keepScreen)
        for (int col = 1; col <= Screen::kCols; ++col)
          screen.setCell(Screen::kRows, col, saved[col - 1]);
      if (broken) return false;
    }
  }
  printer.close();
  return true;
}

class TerminalLauncher : public Launcher {
 public:
  TerminalLauncher(TerminalDevice& device, Printer& printer, DiskFiles& files)
      : device_(device), printer_(printer), files_(files) {}

  // The command's status would be lost at the exec, so it is waited for here. Broken off by
  // the break key, the switch goes on and the command finishes by itself; a signal that ends
  // the program ends it here.
  void endPrinting(Console& console) override {
    if (!finishPrinting(console, device_, printer_, true) && device_.stopSignal() != 0)
      console.endProgram();
  }

  [[noreturn]] void start(std::string_view name, Console& console) override {
    const std::string path = findExecutable(name);
    if (path.empty()) throw Failure(failure::kFileNotFound);
    std::string tmpl = (std::filesystem::temp_directory_path() / "kt-switch-XXXXXX").string();
    const int fd = ::mkstemp(tmpl.data());  // mode 0600: the screen is private
    if (fd < 0) throw Failure(failure::kDiskFull);
    // The watch on the directory goes over, and a listing read under it serves the other
    // program's first screen unread.
    const auto listing = files_.handOver();
    const std::string state = std::to_string(console.keysTaken()) + "\n" + device_.userModes() +
                              "\n" + (listing ? listingLine(*listing) : "") + "\n" +
                              console.screen().serialize();
    const bool written = ::write(fd, state.data(), state.size()) ==
                         static_cast<ssize_t>(state.size());
    ::close(fd);
    if (!written) {
      ::unlink(tmpl.c_str());
      throw Failure(failure::kDiskFull);
    }
    ::setenv(kStateVariable, tmpl.c_str(), 1);
    console.presentIfChanged();
    device_.handOver();
    if (listing) ::fcntl(listing->watch, F_SETFD, 0);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    // The program could not be started after all: give the terminal back and stop.
    ::unlink(tmpl.c_str());
    device_.release();
    std::_Exit(127);
  }

 private:
  TerminalDevice& device_;
  Printer& printer_;
  DiskFiles& files_;
};

}  // namespace

std::string findExecutable(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  if (std::string found = findIn(".", name); !found.empty()) return found;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return findIn(self.parent_path(), name);
}

namespace {

// The program itself; a failure no program policy caught makes the fatal error stop.
void runBody(Console& console, const ProgramBody& body) {
  try {
    body(console);
  } catch (const ProgramEnd&) {
  } catch (const Failure& f) {
    try {
      console.fatalStop(f, "");
    } catch (const ProgramEnd&) {
    }
  }
}

// Ends the printer stream after the run and gives the status the run ends with; a printer
// failure that comes too late for the program's own policy is kept in `failure`, to be said
// once the terminal is the user's again.
int endPrinting(Console& console, TerminalDevice& device, Printer& printer,
                std::string_view program, std::string& failure) {
  int status = console.exitStatus();
  try {
    // A run the user broke off, or a signal ended, does not wait for its printer command.
    if (status == Console::kBreakStatus || device.stopSignal() != 0)
      printer.endInput();
    else if (!finishPrinting(console, device, printer, false) && status == 0)
      status = Console::kBreakStatus;
  } catch (const Failure& f) {
    failure = f.text() + " in " + std::string(program) + " " + f.place();
    if (status == 0) status = Console::kFatalStatus;
  }
  return status;
}

}  // namespace

int runOnTerminal(std::string_view program, ProgramBody body, std::string_view listingAhead) {
  DiskFiles files(".");
  auto carried = takeCarriedState();
  if (carried && carried->listing) files.takeOver(std::move(*carried->listing));
  if (!listingAhead.empty()) files.listAhead(listingAhead);
  std::optional<TerminalDevice> terminal;
  try {
    terminal.emplace(carried ? carried->userModes : std::nullopt);
  } catch (const TerminalRefused& refused) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                 refused.what());
    return Console::kFatalStatus;
  }
  TerminalDevice& device = *terminal;
  std::unique_ptr<Printer> printer = printerFromEnvironment(".");
  TerminalLauncher launcher(device, *printer, files);
  ConsoleSetup setup;
  setup.program = std::string(program);
  setup.device = &device;
  setup.files = &files;
  setup.printer = printer.get();
  setup.launcher = &launcher;
  if (const char* dump = std::getenv("KT_SCREEN_DUMP")) {
    setup.dump = [path = std::string(dump)](const std::string& text) { writeDumpFile(path, text); };
  }
  if (carried) setup.keysTaken = carried->keys;
  Console console(std::move(setup));
  // Like video memory, the screen outlives the switch: the user sees one continuous picture.
  if (carried) {
    console.screen().deserialize(carried->screen);
    console.beginRunAfterSwitch();
  }
  runBody(console, body);
  console.presentIfChanged();
  std::string printerFailure;
  const int status = endPrinting(console, device, *printer, program, printerFailure);
  device.release();
  if (!printerFailure.empty()) std::fprintf(stderr, "%s\n", printerFailure.c_str());
  // Ended by a signal: end as that signal would have, terminal already back.
  if (const int sig = device.stopSignal(); sig != 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return 128 + sig;
  }
  return status;
}

}  // namespace platform
