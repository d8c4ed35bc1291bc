#pragma once
// Internal: the decimal digit string that number text and pictures both round from.
// Every figure starts as the value's 16-significant-digit expansion (correctly rounded by
// std::to_chars); later rounding works on that digit string, halves away from zero, so a
// stored 99.995 rounds like the decimal 99.995 and not like the binary value below it.
#include <charconv>
#include <cstddef>
#include <cmath>

namespace console::detail {

// magnitude = d1.d2...dn x 10^exponent; count == 0 means the magnitude is zero.
struct DecimalDigits {
  char digits[16];
  int count = 0;
  int exponent = 0;
  bool negative = false;
};

// The 16-significant-digit expansion of a finite value, trailing zeros kept.
inline DecimalDigits decimal16(double value) {
  DecimalDigits d;
  d.negative = value < 0;
  if (value == 0) return d;
  // "d.ddddddddddddddde-ddd" fits easily.
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 15);
  const char* p = buf;
  d.digits[0] = *p++;
  ++p;  // the point
  for (int i = 1; i < 16; ++i) d.digits[i] = *p++;
  d.count = 16;
  ++p;  // 'e'
  bool expNegative = *p++ == '-';
  int e = 0;
  for (; p < res.ptr; ++p) e = e * 10 + (*p - '0');
  d.exponent = expNegative ? -e : e;
  return d;
}

// Keeps `keep` significant digits: the first dropped digit decides, 5 and above rounding the
// magnitude up. A carry out of the top digit moves the exponent. keep <= 0 may leave zero
// (the sign stays, so a negative value that rounds away still reads as negative).
inline void roundToDigits(DecimalDigits& d, int keep) {
  if (d.count == 0 || keep >= d.count) return;
  if (keep < 0) {
    d.count = 0;
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (!up) {
    if (keep == 0) d.count = 0;
    return;
  }
  int i = keep - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
    return;
  }
  // All nines (or nothing kept): the magnitude becomes the next power of ten.
  d.digits[0] = '1';
  d.count = keep > 0 ? keep : 1;
  for (int j = 1; j < d.count; ++j) d.digits[j] = '0';
  ++d.exponent;
}

inline void stripTrailingZeros(DecimalDigits& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
}

// The digit for 10^power, '0' outside the kept digits.
inline char digitAt(const DecimalDigits& d, int power) {
  int index = d.exponent - power;
  return index >= 0 && index < d.count ? d.digits[index] : '0';
}

// Appends the exponent's sign and at least two digits.
template <class Out>
void appendExponent(Out& out, int exponent) {
  out.push_back(exponent < 0 ? '-' : '+');
  unsigned e = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  char buf[12];
  auto res = std::to_chars(buf, buf + sizeof buf, e);
  if (res.ptr - buf < 2) out.push_back('0');
  out.append(buf, static_cast<size_t>(res.ptr - buf));
}

}  // namespace console::detail
