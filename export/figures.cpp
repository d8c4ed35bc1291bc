/*
 * Turns stored amounts, numbers, dates and loan file texts into the strings the export writes, and
 * gets whole cents from doubles or from printed pictures. Money passes through integer cents
 * first, so centsText works on exact digits and never on a double. The functions keep no state
 * between calls. Those that can meet a value they cannot represent give nullopt and leave the
 * caller to choose the failure.
 */
#include "export/figures.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "console/cents.h"
#include "console/cp437.h"

namespace ktexport {
namespace {

// Well inside the 53-bit mantissa: every cent up to here is exact.
constexpr double kLargestAmount = 1e13;

// Digits and exponent of the shortest round-trip text, written out positionally.
template <class T>
std::string positional(T value) {
  // Negative zero compares equal here too, so it prints without a sign.
  if (value == 0) return "0";
  char buf[64];
  // Without a precision to_chars gives the fewest digits that read back in T itself, so a float is
  // not widened to a double's longer tail.
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  // value = 0.d1d2...dn x 10^(exponent + 1)
  const int point = exponent + 1;
  std::string out = negative ? "-" : "";
  const int n = static_cast<int>(digits.size());
  // 0.05 comes as 5e-02: point is -1, so one zero goes before the 5. 360 comes as 3.6e+02: point 3
  // exceeds the two digits, so one zero follows. 7.375 has point 1 and is split after the 7.
  if (point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= n) {
    out += digits + std::string(static_cast<std::size_t>(point - n), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

}  // namespace

std::optional<Cents> centsOf(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= kLargestAmount) return std::nullopt;
  // The product can fall just beside the whole number, as 0.29 * 100 gives 28.999999999999996; a
  // plain cast would lose that cent.
  return static_cast<Cents>(std::llround(console::centRound(value) * 100));
}

std::optional<Cents> shownCents(const console::PictureItem& item) {
  // Wide enough for any figure centsOf takes, its sign in one of the positions.
  const std::string shown = console::formatPicture("###################.##", {&item, 1});
  // The point is skipped, so the digits run on into cents: "-12.34" gives 1234, then -1234.
  Cents cents = 0;
  bool negative = false, digits = false;
  for (char c : shown) {
    if (c == '-')
      negative = true;
    else if (c >= '0' && c <= '9')
      cents = cents * 10 + (c - '0'), digits = true;
    else if (c != ' ' && c != '.')
      return std::nullopt;  // the overflow marker
  }
  if (!digits) return std::nullopt;
  return negative ? -cents : cents;
}

std::string centsText(Cents cents) {
  const bool negative = cents < 0;
  // Adding one before negating keeps the lowest Cents value from overflowing.
  const std::uint64_t magnitude =
      negative ? static_cast<std::uint64_t>(-(cents + 1)) + 1 : static_cast<std::uint64_t>(cents);
  std::string whole = std::to_string(magnitude / 100);
  const std::uint64_t fraction = magnitude % 100;
  // The sign comes from the flag because the whole part can be zero: -5 gives "-0.05".
  return (negative ? "-" : "") + whole + "." + static_cast<char>('0' + fraction / 10) +
         static_cast<char>('0' + fraction % 10);
}

std::string plainNumber(double value) {
  return positional(value);
}
std::string plainNumber(float value) {
  return positional(value);
}

std::string isoDate(int year, int month, int day) {
  auto digits = [](int value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(text.size() < width ? width - text.size() : 0, '0') + text;
  };
  return digits(year, 4) + "-" + digits(month, 2) + (day > 0 ? "-" + digits(day, 2) : "");
}

std::string utf8Text(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto code = static_cast<std::uint8_t>(c);
    // Control bytes stay as they are, and cp437Text does the same on the way back.
    if (code < 128)
      out += c;
    else
      out += console::cp437ToUtf8(code);
  }
  return out;
}

std::optional<std::string> cp437Text(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    // A continuation byte, C0, C1 or anything from F5 up cannot start a character and gets length
    // 0.
    const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0   ? 3
                                   : lead >= 0xF0 && lead < 0xF5   ? 4
                                                                    : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > utf8.size()) return std::nullopt;
    // The shift leaves the lead's payload bits: C3 A9 gives 3, then 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[length]) return std::nullopt;  // an overlong form
    i += static_cast<std::size_t>(length);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const int code = console::unicodeToCp437(c);
    if (code < 0) return std::nullopt;
    out += static_cast<char>(code);
  }
  return out;
}

}  // namespace ktexport
