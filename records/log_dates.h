#pragma once
// How the log report reads a payment's date back out of its mmddyy number, and how it names
// the calendar years it closes.
#include <string>
#include <string_view>

namespace records {

struct PaymentLineDate {
  std::string month, day, year;  // two characters each for any real date
};

// The date text of a record: the number text of its mmddyy number (a blank, then the digits).
std::string recordDateText(float dateNumber);

// Month, day and year of a payment line. A month below 10 lost its leading zero in the
// number; it is put back here.
PaymentLineDate splitPaymentDate(float dateNumber, std::string_view dateText);

// "19yy" above "50", otherwise "20yy", from the last two characters of a date text.
std::string fourDigitYear(std::string_view dateText);

// Whether two-digit month, day and year name a day of the calendar, the year in the century
// fourDigitYear gives it.
bool isCalendarDate(std::string_view month, std::string_view day, std::string_view year);

// "st", "nd", "rd" or "th" for the year ordinal.
std::string ordinalSuffix(float ordinal);

}  // namespace records
