// Test tool: shows each key the terminal device delivers as hex bytes, one key per row.
// Ctrl-C (or a stop signal) ends it. KT_SCREEN_DUMP gets the dump after every key.
#include <chrono>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "platform/dump.h"
#include "console/screen.h"
#include "platform/terminal.h"

namespace {

std::string hex(const std::string& key) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : key) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

void dump(const console::Screen& s, std::uint64_t keys) {
  if (const char* path = std::getenv("KT_SCREEN_DUMP"))
    platform::writeDumpFile(path, console::screenDump(s, "keyecho", keys));
}

}  // namespace

int main() {
  platform::TerminalDevice device;
  console::Screen screen;
  screen.clear();
  screen.writePlain("Keys:", true);
  std::uint64_t keys = 0;
  device.present(screen);
  dump(screen, keys);
  for (;;) {
    const auto key = device.readKey(std::chrono::milliseconds(15));
    if (!key) continue;
    ++keys;
    screen.writePlain(hex(*key), true);
    device.present(screen);
    dump(screen, keys);
    if (*key == "\x03") break;
  }
  device.release();
  return 0;
}
