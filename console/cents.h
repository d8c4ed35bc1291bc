#pragma once
// Cent rounding of the whole suite: floor(x * 100 + 0.5) / 100 in 64-bit (halves go up); the
// caller narrows the result to the width of the value that receives it.
#include <cmath>

namespace console {

inline double centRound(double x) { return std::floor(x * 100 + 0.5) / 100; }

}  // namespace console
