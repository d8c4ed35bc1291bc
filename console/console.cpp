#include "console/console.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <vector>

#include "console/keys.h"
#include "console/line_editor.h"
#include "console/number_text.h"

namespace console {

namespace {

using namespace std::chrono_literals;

// How long a key poll that finds nothing waits in the device before it returns empty.
constexpr auto kIdleWait = 15ms;
constexpr std::size_t kLongestLine = 255;
// Printed lines between two looks for the break key: a look is one system call, a line a few
// microseconds of formatting.
constexpr int kBreakCheckLines = 16;

std::span<const PictureItem> asSpan(std::initializer_list<PictureItem> items) {
  return {items.begin(), items.size()};
}

// String target of a prompted entry; false when anything but blanks follows the value.
bool parseEntryString(std::string_view line, std::string& out) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\n')) ++i;
  std::size_t rest;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) {
      out = std::string(line.substr(i + 1));
      return true;
    }
    out = std::string(line.substr(i + 1, close - i - 1));
    rest = close + 1;
  } else {
    const std::size_t comma = line.find(',', i);
    std::string_view value = line.substr(i, comma == std::string_view::npos ? line.npos : comma - i);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    out = std::string(value);
    if (comma == std::string_view::npos) return true;
    rest = comma;
  }
  return line.find_first_not_of(' ', rest) == std::string_view::npos;
}

}  // namespace

Console::Console(ConsoleSetup setup) : setup_(std::move(setup)) {
  if (!setup_.clock) setup_.clock = [] { return std::chrono::system_clock::now(); };
  // A printer that takes nothing must not hold the break key back.
  if (setup_.printer && setup_.device)
    setup_.printer->setBreakCheck([device = setup_.device] { return device->breakPending(); });
}

void Console::position(int row, int col) { screen_.locate(row, std::min(col, Screen::kCols)); }

void Console::position(int row, int col, bool visible, int startLine, int stopLine) {
  position(row, col);
  screen_.setCursor(visible, startLine, stopLine);
}

void Console::colour(int foreground, int background) { screen_.setColor(foreground, background); }

void Console::colour(int foreground, int background, int border) {
  screen_.setColor(foreground, background);
  screen_.setBorder(std::clamp(border, 0, 15));
}

void Console::clearScreen() { screen_.clear(); }

void Console::writeText(std::string_view text, bool endLine) { screen_.writePlain(text, endLine); }

void Console::writeNumber(float value, bool endLine) {
  screen_.writePlain(numberText(value) + " ", endLine);
}

void Console::writeNumber(double value, bool endLine) {
  screen_.writePlain(numberText(value) + " ", endLine);
}

void Console::writeFormatted(std::string_view picture, std::initializer_list<PictureItem> items,
                             bool endLine) {
  screen_.writeFormatted(formatPicture(picture, asSpan(items)), endLine);
}

std::string Console::repeatChar(int count, int code) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(code));
}

void Console::beep() { setup_.device->beep(); }

std::optional<std::string> Console::takeKey(std::chrono::milliseconds wait) {
  auto key = setup_.device->readKey(wait);
  if (!key) return key;
  ++setup_.keysTaken;
  if (*key == std::string(1, key::kCtrlC)) breakKey();
  return key;
}

void Console::breakKey() {
  if (exitStatus_ == 0) exitStatus_ = kBreakStatus;
  endProgram();
}

// Long output looks for the break key now and then, always at the start of a printed line, so
// the stream ends with a whole line.
void Console::breakCheck() {
  if (printerColumn_ != 1 || ++linesSinceBreakCheck_ < kBreakCheckLines) return;
  linesSinceBreakCheck_ = 0;
  if (!setup_.device->breakPending()) return;
  ++setup_.keysTaken;
  breakKey();
}

// True when the screen looks different from `last` (then `last` takes the new view).
static bool viewChanged(const Screen& screen, std::optional<Screen>& last,
                        std::uint64_t& lastVersion) {
  if (last && screen.version() == lastVersion) return false;
  lastVersion = screen.version();
  if (last && screen.sameView(*last)) return false;
  last = screen;
  return true;
}

void Console::showIfChanged() {
  if (viewChanged(screen_, shown_, shownVersion_)) setup_.device->present(screen_);
}

void Console::beginRunAfterSwitch() {
  const Screen fresh;
  screen_.setCursor(false, fresh.cursorStart(), fresh.cursorStop());
  printerColumn_ = 1;
}

void Console::presentIfChanged() {
  showIfChanged();
  const bool changed = viewChanged(screen_, dumped_, dumpedVersion_);
  if (!changed && setup_.keysTaken == dumpedKeys_) return;
  dumpedKeys_ = setup_.keysTaken;
  writeDump();
}

void Console::writeDump() {
  if (!setup_.dump) return;
  setup_.dump(screenDump(screen_, setup_.program, setup_.keysTaken));
}

std::string Console::keyPoll() {
  // Work on the disk beside the program ends before a key can move the program on.
  if (setup_.files) setup_.files->finishAhead();
  if (auto key = takeKey(0ms)) return *key;
  // No key waits: any print job is over.
  if (setup_.printer) setup_.printer->endJob();
  // A poll loop draws its idle hints (an entry's marker, the cursor) on the first empty poll;
  // that poll comes back at once, unshown, so the screen is shown with its hints. Once they
  // stand, polling again changes nothing, so the device may sleep until a key comes.
  const bool fresh =
      viewChanged(screen_, polled_, polledVersion_) || setup_.keysTaken != polledKeys_;
  polledKeys_ = setup_.keysTaken;
  if (fresh && !hintsRound_) {
    hintsRound_ = true;
    return {};
  }
  hintsRound_ = false;
  presentIfChanged();
  if (setup_.files) setup_.files->shown();
  if (auto key = takeKey(fresh ? kIdleWait : Device::kForever)) return *key;
  return {};
}

std::string Console::waitKey() {
  for (;;) {
    std::string key = keyPoll();
    if (!key.empty()) return key;
  }
}

namespace {

// Where a line being typed stands on the screen: every typed character is echoed as one
// written character would be, past column 80 it wraps, and a wrap from row 24 or 25 scrolls
// the window (a line begun on row 25 goes on at row 24).
class LineEcho {
 public:
  explicit LineEcho(Screen& screen) : screen_(screen), start_{screen.row(), screen.col()} {}

  // Echoes the line from position `from` on and blanks `blank` cells after its end.
  void redraw(const std::string& line, std::size_t from, std::size_t blank) {
    reach(line.size());
    for (std::size_t i = from; i < line.size(); ++i) put(i, static_cast<std::uint8_t>(line[i]));
    for (std::size_t i = line.size(); i < line.size() + blank && i < cells_.size(); ++i)
      put(i, 32);
  }

  // The cursor at editing position `at`, or where echoing `n` characters leaves it.
  void locateAt(std::size_t at) {
    const Place p = at < cells_.size() ? cells_[at] : after(at);
    screen_.locate(std::max(p.row, 1), p.col);
  }
  void locateAfter(std::size_t n) {
    const Place p = after(n);
    screen_.locate(std::max(p.row, 1), p.col);
  }

 private:
  struct Place {
    int row, col;
  };

  Place after(std::size_t n) const {  // where the cursor stands once n characters are echoed
    if (n == 0) return start_;
    return Place{cells_[n - 1].row, cells_[n - 1].col + 1};
  }

  void reach(std::size_t n) {
    while (cells_.size() < n) {
      Place next = after(cells_.size());
      if (next.col > Screen::kCols) next = wrapped(next);
      cells_.push_back(next);
    }
  }

  // The start of the next row, scrolling the window when the line is at its foot.
  Place wrapped(Place p) {
    if (p.row < Screen::kWindowRows) return {p.row + 1, 1};
    screen_.scroll();
    for (Place& cell : cells_)
      if (cell.row <= Screen::kWindowRows) --cell.row;
    if (start_.row <= Screen::kWindowRows) --start_.row;
    return {Screen::kWindowRows, 1};
  }

  void put(std::size_t i, std::uint8_t code) {
    const Place p = cells_[i];
    if (p.row >= 1) screen_.setCell(p.row, p.col, Cell{code, screen_.attribute()});
  }

  Screen& screen_;
  Place start_;  // column 81 when the prompt filled the row
  // The cell of every character position the line has reached so far. They stay reserved when
  // the line gets shorter, so typing it again never scrolls a second time.
  std::vector<Place> cells_;
};

}  // namespace

// The line editor of prompted entry and line entry. The prompt is written at the cursor as
// it stands (no fit rule). The visible cursor follows the editing position.
std::string Console::editLine(std::string_view prompt) {
  screen_.writeFormatted(prompt, false);
  LineEcho echo(screen_);
  const bool cursorWas = screen_.cursorVisible();
  const int shapeStart = screen_.cursorStart(), shapeStop = screen_.cursorStop();
  LineEditor line(kLongestLine);
  auto showCursor = [&] {
    echo.locateAt(line.cursor());
    screen_.setCursor(true, shapeStart, shapeStop);
  };
  showCursor();
  for (std::string key = waitKey(); key != std::string(1, key::kEnter); key = waitKey()) {
    const LineEditor::Edit edit = line.press(key);
    if (edit.kind == LineEditor::Edit::None) continue;
    if (edit.kind == LineEditor::Edit::Changed) echo.redraw(line.text(), edit.from, edit.blank);
    showCursor();
  }
  // The cursor stands where echoing the whole line would have left it, then a line end.
  echo.locateAfter(line.text().size());
  screen_.setCursor(cursorWas, shapeStart, shapeStop);
  screen_.lineEnd();
  return line.text();
}

double Console::enterDouble(std::string_view prompt) {
  return enterDouble(prompt, [](double) { return true; });
}

double Console::enterDouble(std::string_view prompt, const std::function<bool(double)>& accept) {
  for (;;) {
    double value = 0;
    if (parseEntryNumber(editLine(prompt), value) && accept(value)) return value;
    screen_.writePlain("Redo from start", true);
  }
}

float Console::enterFloat(std::string_view prompt) {
  return enterFloat(prompt, [](float) { return true; });
}

float Console::enterFloat(std::string_view prompt, const std::function<bool(float)>& accept) {
  for (;;) {
    float value = 0;
    if (parseEntryNumber(editLine(prompt), value) && accept(value)) return value;
    screen_.writePlain("Redo from start", true);
  }
}

std::string Console::enterString(std::string_view prompt) {
  return enterString(prompt, [](const std::string&) { return true; });
}

std::string Console::enterString(std::string_view prompt,
                                 const std::function<bool(const std::string&)>& accept) {
  for (;;) {
    std::string value;
    if (parseEntryString(editLine(prompt), value) && accept(value)) return value;
    screen_.writePlain("Redo from start", true);
  }
}

std::string Console::lineEntry(std::string_view prompt) { return editLine(prompt); }

void Console::printerText(std::string_view text, bool endLine) {
  breakCheck();
  std::string bytes(text);
  for (char c : text) {
    if (c == '\r') printerColumn_ = 1;
    else if (static_cast<unsigned char>(c) >= 32) ++printerColumn_;
  }
  if (endLine) {
    bytes += "\r\n";
    printerColumn_ = 1;
  }
  sendToPrinter(bytes);
}

void Console::sendToPrinter(std::string_view bytes) {
  try {
    setup_.printer->send(bytes);
  } catch (const PrintingBroken&) {
    ++setup_.keysTaken;
    breakKey();
  }
}

void Console::printerFormatted(std::string_view picture, std::initializer_list<PictureItem> items,
                               bool endLine) {
  printerText(formatPicture(picture, asSpan(items)), endLine);
}

void Console::printerTab(int column) {
  breakCheck();
  std::string bytes;
  if (printerColumn_ > column) {
    bytes += "\r\n";
    printerColumn_ = 1;
  }
  if (column > printerColumn_) {
    bytes.append(static_cast<std::size_t>(column - printerColumn_), ' ');
    printerColumn_ = column;
  }
  if (!bytes.empty()) sendToPrinter(bytes);
}

void Console::listDirectory(std::string_view pattern) {
  std::string path = std::filesystem::absolute(files().dir()).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  for (char& c : path)
    if (c == '/') c = '\\';
  screen_.writePlain("C:" + path, true);
  const auto entries = files().list(pattern);
  if (entries.empty()) throw Failure(failure::kFileNotFound);
  // Name and extension split at the last full stop, as the pattern matched them. A part
  // longer than its columns is cut and ends in "~", so the entry keeps its 18 columns and
  // does not pass for a shorter name of its own.
  auto fit = [](std::string part, std::size_t width) {
    if (part.size() > width) {
      part.resize(width - 1);
      part += '~';
    }
    part.resize(width, ' ');
    return part;
  };
  for (const DirEntry& entry : entries) {
    std::string name = entry.name, ext;
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) {
      ext = name.substr(dot + 1);
      name.resize(dot);
    }
    const char* kind = entry.directory ? "<DIR> " : "      ";
    screen_.writeFormatted(fit(name, 8) + "." + fit(ext, 3) + kind, false);
    if (Screen::kCols + 1 - screen_.col() < 18) screen_.lineEnd();
  }
  screen_.lineEnd();
  screen_.writePlain(numberText(static_cast<double>(files().freeSpace())) + " Bytes free", true);
}

void Console::deleteFile(std::string_view name) { files().remove(name); }

std::string Console::dateText() {
  const std::time_t t = std::chrono::system_clock::to_time_t(setup_.clock());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

// The user sees the screen during a pause, but the dump waits for the next key wait: a dump
// means the program took its keys and waits for more.
void Console::pause(std::chrono::milliseconds length) {
  showIfChanged();
  setup_.device->pause(length);
}

void Console::fatalStop(const Failure& failure, std::string_view place) {
  exitStatus_ = kFatalStatus;
  if (screen_.col() != 1) screen_.lineEnd();
  std::string text = failure.text() + " in " + setup_.program;
  if (place.empty()) place = failure.place();
  if (!place.empty()) text += " " + std::string(place);
  screen_.writePlain(text, true);
  screen_.writePlain("Hit any key to return to system", false);
  waitKey();
  endProgram();
}

void Console::startProgram(std::string_view name,
                           const std::function<void(const Failure&)>& printerFailed) {
  try {
    setup_.launcher->endPrinting(*this);
  } catch (const Failure& f) {
    if (printerFailed) {
      printerFailed(f);
    } else {
      std::string text = f.text() + " in " + setup_.program;
      if (!f.place().empty()) text += " " + f.place();
      text += "  Hit any key";
      text.resize(Screen::kCols, ' ');
      std::array<Cell, Screen::kCols> saved;
      const std::uint8_t attr = attributeOf(15, 4);
      for (int col = 1; col <= Screen::kCols; ++col) {
        saved[col - 1] = screen_.cell(Screen::kRows, col);
        screen_.setCell(Screen::kRows, col, Cell{static_cast<std::uint8_t>(text[col - 1]), attr});
      }
      beep();
      waitKey();
      for (int col = 1; col <= Screen::kCols; ++col)
        screen_.setCell(Screen::kRows, col, saved[col - 1]);
    }
  }
  setup_.launcher->start(name, *this);
  throw Failure(failure::kFileNotFound);  // a launcher never comes back; this keeps it so
}

void Console::endProgram() { throw ProgramEnd{}; }

}  // namespace console
