#pragma once
// Writing the screen dump of the test contract (the text itself: screenDump in console.h).
#include <string>

namespace platform {

// Replaces the file at `path` atomically: a temporary file in the same directory, then rename.
// False (and no temporary file left) when it cannot be written.
bool writeDumpFile(const std::string& path, const std::string& text);

}  // namespace platform
