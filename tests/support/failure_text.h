#pragma once
// The failure text an operation throws, for tests of the file and data layers.
#include <string>

#include "console/failure.h"

namespace kt::test {

// Runs f and returns the text of the console::Failure it throws, or "" when it throws none.
template <typename F>
std::string failureOf(F f) {
  try {
    f();
  } catch (const console::Failure& e) {
    return e.text();
  }
  return "";
}

}  // namespace kt::test
