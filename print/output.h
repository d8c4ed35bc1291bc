#pragma once
// Where ktprint's output lands: whole files or none (a temporary file beside the target,
// synced, then renamed into place). The bytes are made as they are written: each function
// runs `fill` with a writer, and an exception from it leaves no file.
#include <ctime>
#include <string>
#include <string_view>

#include "platform/system_io.h"

namespace print {

using platform::ByteFiller;

// Writes the bytes as the regular file at path, replacing an older one (which keeps its
// permissions). A symbolic link is followed and the file it names written, also a new one in
// an existing directory. A path that is something else (a directory, a FIFO, a device) is
// refused and left as it is. Throws PrintError.
void writeFileWhole(const std::string& path, const ByteFiller& fill);

// Writes the bytes as a new file in dir named ktprint-YYYYMMDD-HHMMSS-N.EXT after the local time
// `when`, N the first sequence number from 1 whose name is free; an existing file is never
// replaced. The directory itself is made when it is missing. Returns the path. Throws
// PrintError.
std::string writeDatedFile(const std::string& dir, const ByteFiller& fill, std::time_t when,
                           std::string_view ext = "pdf");

// A new file of the temporary directory ($TMPDIR, else /tmp) holding the bytes; the caller
// removes it. Throws PrintError.
std::string writeTemporaryFile(const ByteFiller& fill, std::string_view suffix);

// "~" and "~/..." are the home directory (a KT_PRINTER command runs without a shell to expand
// them); other paths are as they are.
std::string expandHome(const std::string& path);

}  // namespace print
