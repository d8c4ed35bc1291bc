#include "figures/magic_figures.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "console/number_text.h"
#include "console/picture.h"

namespace figures::magic {

bool usableLevelPayment(double payment, double months, double principal) {
  return std::isfinite(payment) && std::isfinite(payment * months - principal);
}

bool rateCountsAsZero(double ratePercent) { return 1 + ratePercent / 1200 == 1; }

double suggestedPayment(double regularPayment, double twelfths) {
  return regularPayment * twelfths / 12 - 1;
}

PayoffRun simulatePayoff(double payment, double principal, double ratePercent) {
  PayoffRun r;
  r.balance = principal;
  for (;;) {
    r.months += 1;
    const double interest = r.balance * ratePercent / 1200;
    const double before = r.balance;
    r.balance = r.balance - (payment - interest);
    if (!(r.balance / 1.75 > 0)) break;
    // A month that does not lower the balance means no later month will.
    if (!(r.balance < before) || r.months >= kLongestPayoff) {
      r.payoff = Payoff::NeverClears;
      return r;
    }
  }
  r.months -= 1;
  r.payoff = r.months == 0 ? Payoff::ClearsAtOnce : Payoff::Found;
  return r;
}

bool hasEarlierPayoff(double principal, double ratePercent, double regularPayment) {
  const double tried = principal * (1 + ratePercent / 1200) - 0.005;
  if (!(tried >= regularPayment + 0.01)) return false;
  return simulatePayoff(tried, principal, ratePercent).payoff == Payoff::Found;
}

void splitMonthsSaved(double monthsSaved, double& years, double& months) {
  years = 0;
  months = monthsSaved;
  if (!(months > 11)) return;
  constexpr double kExact = 4503599627370496.0;  // 2^52: below it every step of 12 is exact
  if (!(months < kExact)) {
    // Only whole numbers up here; the remainder is exact, the years as near as they go.
    const double rest = std::fmod(months, 12);
    years = std::floor(months / 12);
    months = rest;
    return;
  }
  // The steps of 12 at once (never more than the loop would take), then the last ones.
  years = std::floor((months - 11) / 12);
  months = months - 12 * years;
  while (months > 11) {
    years += 1;
    months -= 12;
  }
}

double ratioOrZero(double quotient) { return std::isnan(quotient) ? 0 : quotient; }

double shownValue(double value, int decimals) {
  if (!(std::fabs(value) < 1e15)) return value;  // far beyond every threshold
  const std::string picture = std::string(16, '#') + (decimals > 0 ? "." : "") +
                              std::string(static_cast<std::size_t>(decimals), '#');
  const std::array<console::PictureItem, 1> item{console::PictureItem(value)};
  return console::textToNumber(console::formatPicture(picture, item));
}

// The "(" by the size of the figure as shown; a minus sign takes one column more, and a
// figure that fills its field gets none.
int monthsSavedParenColumn(double monthsSaved) {
  const double shown = shownValue(monthsSaved, 0);
  const double size = std::fabs(shown);
  const int col = size < 10 ? 71 : size < 100 ? 70 : size < 1000 ? 69 : size < 10000 ? 68 : 0;
  if (shown < 0) return col > 68 ? col - 1 : 0;
  return col;
}

int interestSavedParenColumn(double interestSaved) {
  const double shown = shownValue(interestSaved, 2);
  const double size = std::fabs(shown);
  const int col = size < 10       ? 68
                  : size < 100    ? 67
                  : size < 1000   ? 66
                  : size < 10000  ? 64
                  : size < 100000 ? 63
                  : size < 1e6    ? 62
                                  : 0;
  if (shown < 0 && col != 0) return col - 1;
  return col;
}

float singleCopy(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (value > kLargest) return std::numeric_limits<float>::infinity();
  if (value < -kLargest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace figures::magic
