// Prepares the current directory as a delivered installation: the control files the
// programs need, created where missing, existing ones left as they are.
#include <cstdio>

#include "console/failure.h"
#include "platform/disk_files.h"
#include "suite/data_directory.h"

int main() {
  try {
    platform::DiskFiles files(".");
    suite::installDataDirectory(files);
  } catch (const console::Failure& f) {
    std::fprintf(stderr, "ktsetup: %s\n", f.text().c_str());
    return 1;
  }
  return 0;
}
