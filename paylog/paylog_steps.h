#pragma once
// kt777o's failure policy: a step that fails is skipped and work goes on with the next.
#include "console/failure.h"

namespace paylog {

template <class Step>
bool tryStep(Step&& step) {
  try {
    step();
    return true;
  } catch (const console::Failure&) {
    return false;
  }
}

}  // namespace paylog
