/*
 * Cuts the number text of an mmddyy date into month, day and year, widens two-digit years, checks
 * such parts against the calendar, and picks the English ending of an ordinal.
 */
#include "records/log_dates.h"

#include "console/number_text.h"

namespace records {

namespace {

// The last n characters, or all of them when there are fewer.
std::string_view right(std::string_view s, std::size_t n) {
  return s.size() > n ? s.substr(s.size() - n) : s;
}

std::string left(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

}  // namespace

std::string recordDateText(float dateNumber) { return console::numberText(dateNumber); }

// Counts from the right end, so a leading blank in the text does no harm: 30599 gives 03, 05, 99.
PaymentLineDate splitPaymentDate(float dateNumber, std::string_view t) {
  PaymentLineDate d;
  d.year = std::string(right(t, 2));
  d.day = left(right(t, 4), 2);
  // Months 10 to 12 make a six-digit number; the others have five digits.
  d.month = dateNumber > 100000 ? left(right(t, 6), 2) : "0" + left(right(t, 5), 1);
  return d;
}

// The two characters compare as text: "50" gives 2050, "51" gives 1951.
std::string fourDigitYear(std::string_view dateText) {
  const std::string yy(right(dateText, 2));
  return (yy > "50" ? "19" : "20") + yy;
}

bool isCalendarDate(std::string_view month, std::string_view day, std::string_view year) {
  int number[3] = {};
  const std::string_view parts[3] = {month, day, year};
  for (int i = 0; i < 3; ++i) {
    if (parts[i].size() != 2) return false;
    for (const char c : parts[i]) {
      if (c < '0' || c > '9') return false;
      number[i] = number[i] * 10 + (c - '0');
    }
  }
  const int m = number[0], d = number[1];
  // Both characters are known to be digits by now, so stoi cannot throw.
  const int y = std::stoi(fourDigitYear(year));
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the table lookup, which month 0 or 13 would take out of bounds.
  if (m < 1 || m > 12 || d < 1) return false;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::string ordinalSuffix(float ordinal) {
  const std::string s = console::numberText(ordinal);
  const char last = s.empty() ? ' ' : s.back();
  if (s == " 11") return "th";
  if (last == '1') return "st";
  if (s.compare(0, 3, " 12") == 0) return "th";
  if (last == '2') return "nd";
  // Index 1 is the first digit, after the leading blank: 13 gets "th", 23 goes on to "rd".
  if (s.size() > 1 && s[1] == '1') return "th";
  if (last == '3') return "rd";
  return "th";
}

}  // namespace records
