#pragma once
// ktmain's control files. Any failure is ktmain's fatal error stop, with the file as its place.
#include <string>
#include <string_view>

#include "console/console.h"

namespace ktmain {

std::string readControlText(console::Console& con, std::string_view name);
float readControlNumber(console::Console& con, std::string_view name);
void writeControlText(console::Console& con, std::string_view name, std::string_view text);
// The same, not synced to the disk: for a file that no run after a crash reads.
void writeUnsyncedControlText(console::Console& con, std::string_view name, std::string_view text);
void writeControlNumber(console::Console& con, std::string_view name, float value);
void deleteControlFile(console::Console& con, std::string_view name);

}  // namespace ktmain
