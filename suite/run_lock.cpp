#include "suite/run_lock.h"

#include <optional>

#include "console/failure.h"
#include "platform/file_lock.h"
#include "suite/suite.h"

namespace suite {

namespace {

using platform::FileLock;

std::optional<FileLock>& held() {
  static std::optional<FileLock> lock;
  return lock;
}

}  // namespace

void holdRun(const std::filesystem::path& dir) {
  held().reset();
  try {
    held() = FileLock::tryTake(dir, kMarkerFile, FileLock::Mode::Shared);
  } catch (const console::Failure&) {
    // No lock file can be had here: the marker is kept and deleted as if this run were alone.
  }
}

void releaseRun() { held().reset(); }

bool leftAlone() { return held().has_value() && held()->mode() == FileLock::Mode::Exclusive; }

bool lastRunLeaving(const std::filesystem::path& dir) {
  held().reset();
  try {
    // Kept until the process ends, so no run starts in between and loses its fresh marker.
    held() = FileLock::tryTake(dir, kMarkerFile, FileLock::Mode::Exclusive);
    return held().has_value();
  } catch (const console::Failure&) {
    return true;
  }
}

}  // namespace suite
