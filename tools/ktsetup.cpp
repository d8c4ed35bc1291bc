// Prepares the current directory as a delivered installation: the control files the
// programs need, created where missing, existing ones left as they are.
#include <cstdio>

#include "console/failure.h"
#include "console/files.h"
#include "main/control_files.h"

int main() {
  try {
    console::Files files(".");
    ktmain::installDataDirectory(files);
  } catch (const console::Failure& f) {
    std::fprintf(stderr, "ktsetup: %s\n", f.text().c_str());
    return 1;
  }
  return 0;
}
