#include "platform/dump.h"

#include "platform/system_io.h"

namespace platform {

// Not synced: the dump is rewritten at every screen change and read at once, never after a
// crash, and a sync each time would slow every test journey.
bool writeDumpFile(const std::string& path, const std::string& text) {
  const std::filesystem::path target(path);
  const WholeFile how{"." + target.filename().string() + ".", "", 6, 0644, false};
  return !replaceFileWhole(target, text, how);
}

}  // namespace platform
