#include "console/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "console/decimal.h"

namespace console {
namespace {

// Number text from the 16-digit expansion rounded to `precision` significant digits.
std::string numberTextOf(double value, int precision, char exponentLetter) {
  std::string out;
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : " INF";

  detail::DecimalDigits d = detail::decimal16(value);
  out.push_back(d.negative ? '-' : ' ');
  if (d.count == 0) {
    out.push_back('0');
    return out;
  }
  detail::roundToDigits(d, precision);
  detail::stripTrailingZeros(d);

  // value = D x 10^k, D the n-digit integer of the significant digits.
  const int n = d.count;
  const int k = d.exponent - (n - 1);
  if (k >= -precision && n + k <= precision) {
    if (k >= 0) {
      out.append(d.digits, static_cast<size_t>(n));
      out.append(static_cast<size_t>(k), '0');
    } else if (n + k > 0) {
      out.append(d.digits, static_cast<size_t>(n + k));
      out.push_back('.');
      out.append(d.digits + n + k, static_cast<size_t>(-k));
    } else {
      out.push_back('.');
      out.append(static_cast<size_t>(-(n + k)), '0');
      out.append(d.digits, static_cast<size_t>(n));
    }
    return out;
  }
  out.push_back(d.digits[0]);
  if (n > 1) {
    out.push_back('.');
    out.append(d.digits + 1, static_cast<size_t>(n - 1));
  }
  out.push_back(exponentLetter);
  detail::appendExponent(out, d.exponent);
  return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number scanned from text: value = (negative ? -1 : 1) x digits x 10^exponent.
struct ScannedNumber {
  bool negative = false;
  std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
  long long exponent = 0;
  size_t end = 0;  // just past the last character that belongs to the number
};

// Exponents beyond this are far outside every floating type; saturating here keeps the
// arithmetic below free of overflow however many exponent digits are typed.
constexpr long long kExponentCap = 1'000'000'000;

// A place in the text being read: blanks and tabs between a number's characters are skipped.
struct NumberReader {
  std::string_view text;
  size_t i = 0;
  // The next character past any blanks, '\0' at the end.
  char peek() {
    while (i < text.size() && isBlank(text[i])) ++i;
    return i < text.size() ? text[i] : '\0';
  }
};

// Digits with at most one point into `s`; false when there was no digit.
bool scanMantissa(NumberReader& r, ScannedNumber& s) {
  bool anyDigit = false;
  bool seenPoint = false;
  long long zerosPending = 0;  // zeros that count only if a nonzero digit follows
  for (;;) {
    const char c = r.peek();
    if (isDigit(c)) {
      anyDigit = true;
      if (c == '0') {
        if (!s.digits.empty()) ++zerosPending;
      } else {
        s.digits.append(static_cast<size_t>(zerosPending), '0');
        zerosPending = 0;
        s.digits.push_back(c);
      }
      if (seenPoint) --s.exponent;  // every fraction digit divides the integer by ten
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    s.end = ++r.i;
  }
  // Trailing zeros were left out of `digits`; they multiply it back.
  s.exponent = s.digits.empty() ? 0 : s.exponent + zerosPending;
  return anyDigit;
}

// E/e/D/d with optional sign and digits: the exponent, capped (0 when there is no letter or
// no digit). `end` moves past what was read.
long long scanExponent(NumberReader& r, size_t& end) {
  const char letter = r.peek();
  if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return 0;
  end = ++r.i;
  bool negative = false;
  if (const char c = r.peek(); c == '+' || c == '-') {
    negative = c == '-';
    end = ++r.i;
  }
  long long e = 0;
  while (isDigit(r.peek())) {
    if (e < kExponentCap) e = e * 10 + (r.text[r.i] - '0');
    end = ++r.i;
  }
  if (e > kExponentCap) e = kExponentCap;
  return negative ? -e : e;
}

// Reads the longest leading number, blanks and tabs between its characters ignored:
// optional sign, digits with at most one point, then, only after at least one mantissa
// digit, E/e/D/d with optional sign and digits. A sign or point with no digit reads as 0;
// an exponent letter with no digits after it reads as exponent 0 (so "1e" is 1).
ScannedNumber scanNumber(std::string_view text) {
  ScannedNumber s;
  NumberReader r{text};
  if (const char c = r.peek(); c == '+' || c == '-') {
    s.negative = c == '-';
    s.end = ++r.i;
  }
  if (scanMantissa(r, s)) {
    const long long e = scanExponent(r, s.end);
    if (!s.digits.empty()) s.exponent += e;
  }
  return s;
}

enum class Range { inside, over, under };

// Converts exactly from the decimal text, rounding once to T.
template <class T>
T toNearest(const ScannedNumber& s, Range& range) {
  range = Range::inside;
  if (s.digits.empty()) return T(0);
  // Order of magnitude of the leading digit; far outside every type it needs no parse.
  const long long order = s.exponent + static_cast<long long>(s.digits.size()) - 1;
  if (order > 400) {
    range = Range::over;
  } else if (order < -400) {
    range = Range::under;
  } else {
    std::string clean;
    clean.reserve(s.digits.size() + 8);
    if (s.negative) clean.push_back('-');
    clean += s.digits;
    clean.push_back('e');
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, s.exponent);
    clean.append(buf, res.ptr);
    T value{};
    auto parsed = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (parsed.ec == std::errc()) {
      if (std::isinf(value)) {
        range = Range::over;
      } else {
        return value;
      }
    } else {
      range = order > 0 ? Range::over : Range::under;
    }
  }
  if (range == Range::over) {
    T largest = std::numeric_limits<T>::max();
    return s.negative ? -largest : largest;
  }
  return T(0);
}

template <class T>
bool parseEntry(std::string_view line, T& out) {
  ScannedNumber s = scanNumber(line);
  for (size_t i = s.end; i < line.size(); ++i) {
    if (!isBlank(line[i])) return false;
  }
  Range range;
  T value = toNearest<T>(s, range);
  // Too large for the type: the entry is asked again. Too small rounds to 0 like any
  // other nearest-value conversion.
  if (range == Range::over) return false;
  out = value;
  return true;
}

}  // namespace

std::string numberText(float value) {
  // Widening a float to double is exact: the 16-digit expansion sees the float itself.
  return numberTextOf(static_cast<double>(value), 7, 'E');
}

std::string numberText(double value) { return numberTextOf(value, 16, 'D'); }

// Out of range never fails here: a magnitude beyond the type gives the largest finite
// value with the number's sign, one too small for the type gives 0.
double textToNumber(std::string_view text) {
  Range range;
  return toNearest<double>(scanNumber(text), range);
}

float textToFloat(std::string_view text) {
  Range range;
  return toNearest<float>(scanNumber(text), range);
}

bool parseEntryNumber(std::string_view line, double& out) { return parseEntry(line, out); }
bool parseEntryNumber(std::string_view line, float& out) { return parseEntry(line, out); }

}  // namespace console
