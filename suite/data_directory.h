#pragma once
// A delivered installation's data directory: the control files the programs need.
#include <string>

#include "console/files.h"

namespace suite {

// The files of a delivered installation, created where missing, existing ones left as they are.
void installDataDirectory(console::Files& files);

// False when none of the control files is there: a directory never prepared, as against one
// that lost a file (which the program that needs it reports itself).
bool isDataDirectory(const console::Files& files);

// The line (without the program's name) for `dir`, which is no data directory: what it lacks
// and the two ways out, ktsetup and KT_DATA.
std::string notADataDirectory(const std::string& dir);

}  // namespace suite
