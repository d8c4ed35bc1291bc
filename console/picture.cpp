#include "console/picture.h"

#include <cmath>
#include <optional>

#include "console/decimal.h"

namespace console {
namespace {

// Digit positions (integer positions plus decimals) one numeric field may hold; a longer
// run of field characters ends the field there and the rest is read as what follows it.
constexpr int kMaxFieldPositions = 24;

struct Field {
  size_t begin = 0;
  size_t end = 0;  // one past the field's last character
  bool isString = false;
  int stringWidth = 0;
  int integerPositions = 0;
  bool thousands = false;
  bool hasPoint = false;
  int decimals = 0;
};

// The numeric field that starts at `at` (a '#', or a '.' directly before a '#').
Field readNumericField(std::string_view picture, size_t at) {
  Field f;
  f.begin = at;
  size_t i = at;
  const size_t size = picture.size();
  while (i < size && (picture[i] == '#' || picture[i] == ',') &&
         f.integerPositions < kMaxFieldPositions) {
    if (picture[i] == ',') f.thousands = true;
    ++f.integerPositions;
    ++i;
  }
  if (i < size && picture[i] == '.' && f.integerPositions < kMaxFieldPositions) {
    f.hasPoint = true;
    ++i;
    while (i < size && picture[i] == '#' && f.integerPositions + f.decimals < kMaxFieldPositions) {
      ++f.decimals;
      ++i;
    }
  }
  f.end = i;
  return f;
}

// The first field at or after `from`; literal text is everything before it.
std::optional<Field> findField(std::string_view picture, size_t from) {
  const size_t size = picture.size();
  for (size_t i = from; i < size; ++i) {
    char c = picture[i];
    if (c == '#' || (c == '.' && i + 1 < size && picture[i + 1] == '#')) {
      return readNumericField(picture, i);
    }
    if (c == '\\') {
      size_t j = i + 1;
      while (j < size && picture[j] == ' ') ++j;
      if (j < size && picture[j] == '\\') {
        Field f;
        f.begin = i;
        f.end = j + 1;
        f.isString = true;
        f.stringWidth = static_cast<int>(j + 1 - i);
        return f;
      }
      // A backslash with no partner is plain text.
    }
  }
  return std::nullopt;
}

int fieldWidth(const Field& f) {
  return f.isString ? f.stringWidth : f.integerPositions + (f.hasPoint ? 1 : 0) + f.decimals;
}

void appendDecimals(std::string& out, const Field& f, const detail::DecimalDigits& d) {
  if (!f.hasPoint) return;
  out.push_back('.');
  for (int power = -1; power >= -f.decimals; --power) out.push_back(detail::digitAt(d, power));
}

// Overflow by five or more: the value in exponential form inside the field's layout.
void appendExponential(std::string& out, const Field& f, double value, char exponentLetter) {
  int before = f.integerPositions - 1;  // one integer position holds the sign
  if (before < 0) before = 0;
  if (before + f.decimals == 0) before = 1;  // a mantissa shows at least one digit
  detail::DecimalDigits d = detail::decimal16(value);
  detail::roundToDigits(d, before + f.decimals);  // a carry renormalises through the exponent
  out.push_back(d.negative ? '-' : ' ');
  const int lead = d.exponent;  // power of ten of the first mantissa digit
  for (int k = 0; k < before; ++k) out.push_back(detail::digitAt(d, lead - k));
  if (f.hasPoint) {
    out.push_back('.');
    for (int k = 0; k < f.decimals; ++k) out.push_back(detail::digitAt(d, lead - before - k));
  }
  out.push_back(exponentLetter);
  detail::appendExponent(out, d.exponent - (before - 1));
}

void appendNumber(std::string& out, const Field& f, double value, char exponentLetter) {
  if (!std::isfinite(value)) {
    // No figure fits: the overflow marker and a word instead of digits.
    out.push_back('%');
    out += std::isnan(value) ? " NAN" : (value < 0 ? "-INF" : " INF");
    return;
  }
  detail::DecimalDigits d = detail::decimal16(value);
  // Keep the digits down to 10^-decimals.
  if (d.count > 0) detail::roundToDigits(d, d.exponent + 1 + f.decimals);

  const int integerDigits = d.count > 0 && d.exponent >= 0 ? d.exponent + 1 : 0;
  const int separators = f.thousands && integerDigits > 0 ? (integerDigits - 1) / 3 : 0;
  const int sign = d.negative ? 1 : 0;
  int needed = sign + integerDigits + separators;
  const bool leadingZero = integerDigits == 0 && needed < f.integerPositions;
  if (leadingZero) ++needed;

  const int excess = needed - f.integerPositions;
  if (excess >= 5) {
    out.push_back('%');
    appendExponential(out, f, value, exponentLetter);
    return;
  }
  if (excess > 0) {
    out.push_back('%');
  } else {
    out.append(static_cast<size_t>(-excess), ' ');
  }
  if (d.negative) out.push_back('-');
  if (leadingZero) out.push_back('0');
  for (int power = integerDigits - 1; power >= 0; --power) {
    out.push_back(detail::digitAt(d, power));
    if (f.thousands && power > 0 && power % 3 == 0) out.push_back(',');
  }
  appendDecimals(out, f, d);
}

void appendString(std::string& out, const Field& f, const std::string& s) {
  const size_t width = static_cast<size_t>(f.stringWidth);
  if (s.size() >= width) {
    out.append(s, 0, width);
  } else {
    out += s;
    out.append(width - s.size(), ' ');
  }
}

void appendItem(std::string& out, const Field& f, const PictureItem& item) {
  const auto& v = item.value();
  if (f.isString) {
    if (const auto* s = std::get_if<std::string>(&v)) {
      appendString(out, f, *s);
      return;
    }
  } else if (const auto* x = std::get_if<float>(&v)) {
    appendNumber(out, f, static_cast<double>(*x), 'E');
    return;
  } else if (const auto* y = std::get_if<double>(&v)) {
    appendNumber(out, f, *y, 'D');
    return;
  }
  // An item of the other kind than its field: the field stays blank, the walk goes on.
  out.append(static_cast<size_t>(fieldWidth(f)), ' ');
}

}  // namespace

std::string formatPicture(std::string_view picture, std::span<const PictureItem> items) {
  std::string out;
  out.reserve(picture.size() + 16);
  const std::optional<Field> first = findField(picture, 0);
  if (!first) {
    // Nothing to put the items in: the picture once.
    out.append(picture);
    return out;
  }
  const std::string_view leading = picture.substr(0, first->begin);
  out.append(leading);
  Field field = *first;
  for (size_t n = 0; n < items.size(); ++n) {
    appendItem(out, field, items[n]);
    if (std::optional<Field> next = findField(picture, field.end)) {
      out.append(picture.substr(field.end, next->begin - field.end));
      field = *next;
    } else {
      out.append(picture.substr(field.end));
      if (n + 1 < items.size()) {
        out.append(leading);
        field = *first;
      }
    }
  }
  return out;
}

}  // namespace console
