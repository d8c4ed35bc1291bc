/*
 * Drives the number conversions with one arbitrary line and throws Finding where they disagree.
 * numberEntry converts the line leniently at both widths first, since checkEntry needs those
 * values to judge the strict entry. It then compares the two strict verdicts and sends the lenient
 * values to text and back, with checkNumberText testing the shape of the text before it is read.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "console/number_text.h"
#include "fuzz/inputs.h"

namespace fuzz {
namespace {

template <class T>
bool sameBits(T a, T b) {
  // Comparing bytes tells 0 from -0, which == treats as equal, and lets a NaN match its own copy.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void checkNumberText(const std::string& text, char exponentLetter) {
  require(text.size() >= 2 && text.size() <= 24, "number text length: '" + text + "'");
  require(text[0] == ' ' || text[0] == '-', "number text sign position: '" + text + "'");
  if (text == " NAN" || text == " INF" || text == "-INF") return;
  std::size_t i = 1, digits = 0;
  bool point = false;
  for (; i < text.size() && text[i] != exponentLetter; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else {
      // A second point lands here and fails, as does the exponent letter of the other width.
      require(c >= '0' && c <= '9', "number text character: '" + text + "'");
      ++digits;
    }
  }
  require(digits >= 1, "number text without digits: '" + text + "'");
  if (i == text.size()) return;
  // From the letter at i there must be four or five characters left: in " 1.5D+10" i is 4 and the
  // size 8. This also keeps the index i + 1 below inside the text.
  require(i + 4 <= text.size() && i + 5 >= text.size(), "exponent length: '" + text + "'");
  require(text[i + 1] == '+' || text[i + 1] == '-', "exponent sign: '" + text + "'");
  for (std::size_t j = i + 2; j < text.size(); ++j)
    require(text[j] >= '0' && text[j] <= '9', "exponent digit: '" + text + "'");
}

namespace {

// Written and read back, a value keeps its 16 (double) or 7 (float) significant digits.
template <class T>
void checkThroughText(T value) {
  const std::string text = console::numberText(value);
  checkNumberText(text, sizeof(T) == sizeof(float) ? 'E' : 'D');
  const double back = sizeof(T) == sizeof(float)
                          ? static_cast<double>(console::textToFloat(text))
                          : console::textToNumber(text);
  const double v = static_cast<double>(value);
  const double normal = static_cast<double>(std::numeric_limits<T>::min());
  const double tolerance = sizeof(T) == sizeof(float) ? 1e-6 : 1e-15;
  // Below the smallest normal value a number has fewer significant bits, so a relative tolerance
  // cannot hold; there the result need only stay close to zero.
  if (std::fabs(v) >= normal)
    require(std::fabs(back - v) <= tolerance * std::fabs(v), "through text '" + text + "'");
  else
    require(std::fabs(back) <= 2 * normal, "tiny value through text '" + text + "'");
}

// The strict entry takes a line the lenient conversion reads whole, with the same value; a
// refusal leaves the target alone.
template <class T>
bool checkEntry(std::string_view line, T lenient, T& accepted) {
  // This value is exact in both float and double, so the cast loses nothing and a refused entry
  // must leave these very bits.
  const T untouched = static_cast<T>(-12345.75);
  T out = untouched;
  const bool ok = console::parseEntryNumber(line, out);
  if (!ok) {
    require(sameBits(out, untouched), "refused entry changed its target");
    return false;
  }
  require(std::isfinite(out), "entry accepted a value that is not finite");
  require(sameBits(out, lenient), "entry and lenient conversion differ");
  accepted = out;
  return true;
}

}  // namespace

void numberEntry(std::string_view line) {
  const double lenient = console::textToNumber(line);
  const float lenientFloat = console::textToFloat(line);
  require(std::isfinite(lenient), "textToNumber gave a value that is not finite");
  require(std::isfinite(lenientFloat), "textToFloat gave a value that is not finite");

  double d = 0;
  float f = 0;
  const bool doubleOk = checkEntry(line, lenient, d);
  const bool floatOk = checkEntry(line, lenientFloat, f);
  // Every float is a double: a line the float entry takes, the double entry takes too; one
  // only the double entry takes lies beyond the float range.
  require(!floatOk || doubleOk, "float entry took what double entry refused");
  if (doubleOk && !floatOk)
    require(std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()),
            "float entry refused a value inside the float range");

  // The lenient values are finite even when the strict entry refused the line, so refused lines
  // exercise the number text too.
  checkThroughText(lenient);
  checkThroughText(lenientFloat);
}

}  // namespace fuzz
