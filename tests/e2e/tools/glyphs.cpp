// Test tool: every glyph and colour pair the programs use, drawn on the real terminal.
//
// Environment:
//   KT_SCREEN_DUMP   where the dump goes (at the wait for a key and at the end)
//   KT_GLYPHS_EXEC=1 after the first key, hand the terminal over and exec this tool again
//   KT_GLYPHS_EXEC=missing  the same with an exec that fails
//   KT_GLYPHS_BUSY=1 after the first key, compute for up to 20 s without looking at the keyboard
//   KT_USER_MODES    the user's terminal modes, set by the previous tool of an exec chain
//   KT_GLYPHS_KEYS   keys taken so far in the chain
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.h"
#include "platform/dump.h"
#include "console/screen.h"
#include "platform/terminal.h"

using console::Screen;

namespace {

std::string repeat(int count, int code) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}
std::string ch(int code) {
  return repeat(1, code);
}

void row(Screen& s, int r, int fg, int bg, const std::string& text) {
  s.setColor(fg, bg);
  s.locate(r, 1);
  s.writeFormatted(text, false);
}

void draw(Screen& s) {
  s.setBorder(12);
  s.setColor(15, 1);
  s.clear();
  // Double frame with all its joints.
  row(s, 1, 11, 1, ch(201) + repeat(38, 205) + ch(203) + repeat(39, 205) + ch(187));
  row(s, 2, 15, 1,
      ch(186) + " Glyphs" + repeat(31, 255) + ch(186) + " " + ch(204) + repeat(3, 205) + ch(206) +
          repeat(3, 205) + ch(185) + " " + ch(202) + " " + ch(203) + repeat(25, 255) + ch(186));
  row(s, 3, 11, 1, ch(200) + repeat(38, 205) + ch(202) + repeat(39, 205) + ch(188));
  // Single frame, arrows, full block, non-breaking blank.
  row(s, 5, 14, 0,
      ch(218) + repeat(3, 196) + ch(194) + repeat(3, 196) + ch(191) + " " + ch(24) + " " + ch(26) +
          " " + repeat(5, 219) + repeat(3, 255) + "|" + repeat(57, 32));
  row(s, 6, 14, 0, ch(179) + "   " + ch(197) + "   " + ch(179) + repeat(71, 32));
  row(s, 7, 14, 0, ch(192) + repeat(3, 196) + ch(193) + repeat(3, 196) + ch(217) + repeat(71, 32));
  // Printable ASCII.
  std::string ascii;
  for (int c = 32; c < 127; ++c) ascii += ch(c);
  row(s, 9, 7, 0, ascii.substr(0, 80));
  row(s, 10, 7, 0, ascii.substr(80) + repeat(65, 32));
  // Every foreground on every background.
  static constexpr int kForegrounds[] = {0, 1, 3, 4, 7, 10, 11, 12, 14, 15, 27, 30, 31};
  static constexpr int kBackgrounds[] = {0, 1, 4, 12};
  int r = 12;
  for (int bg : kBackgrounds) {
    s.locate(r++, 1);
    for (int fg : kForegrounds) {
      s.setColor(fg, bg);
      s.writeFormatted(ch(255) + "Az" + ch(219) + ch(26) + ch(255), false);
    }
    s.setColor(7, 0);
    s.writeFormatted("  ", false);
  }
  row(s, 25, 14, 4, "Press any key" + repeat(67, 255));
  s.setColor(7, 0);
  s.setCursor(true, 6, 7);
  s.locate(2, 10);
}

void dump(const Screen& s, std::uint64_t keys) {
  if (const char* path = std::getenv("KT_SCREEN_DUMP"))
    platform::writeDumpFile(path, console::screenDump(s, "glyphs", keys));
}

bool flag(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && std::string(v) == "1";
}

}  // namespace

int main(int, char** argv) {
  std::optional<std::string> modes;
  if (const char* m = std::getenv("KT_USER_MODES")) modes = m;
  std::uint64_t keys = 0;
  if (const char* k = std::getenv("KT_GLYPHS_KEYS")) keys = std::strtoull(k, nullptr, 10);

  platform::TerminalDevice device(modes);
  Screen screen;
  draw(screen);
  device.present(screen);
  dump(screen, keys);
  auto waitKey = [&] {
    while (!device.readKey(std::chrono::milliseconds(15))) {
    }
    if (device.stopSignal() != 0) return false;
    ++keys;
    return true;
  };
  bool stopped = !waitKey();

  const char* exec = std::getenv("KT_GLYPHS_EXEC");
  if (!stopped && exec != nullptr) {
    // "1": this tool again; "missing": an exec that fails, after which this one carries on.
    const std::string target = std::string(exec) == "1" ? "/proc/self/exe" : "/nonexistent/glyphs";
    setenv("KT_USER_MODES", device.userModes().c_str(), 1);
    setenv("KT_GLYPHS_KEYS", std::to_string(keys).c_str(), 1);
    unsetenv("KT_GLYPHS_EXEC");
    device.handOver();
    execv(target.c_str(), argv);
    device.present(screen);
    dump(screen, keys);
    stopped = !waitKey();
  }
  if (!stopped && flag("KT_GLYPHS_BUSY")) {
    dump(screen, keys);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    volatile std::uint64_t sum = 0;
    while (std::chrono::steady_clock::now() < end) sum = sum + 1;
  }
  device.release();
  dump(screen, keys);
  if (stopped) {
    std::signal(device.stopSignal(), SIG_DFL);
    std::raise(device.stopSignal());
  }
  return 0;
}
