#pragma once
// A loan's payments in cents. Every figure is the suite's cent rounding of what the log holds,
// the rounding a posting splits the payment with and the log report sums with, so interest
// and principal add up to the amount on every row, each balance is the one before less the
// principal, and the last is the balance of the balance file. Each payment number is the one
// before plus 1, and the balance file's next number and date follow the last line. A log whose
// lines do not chain so is refused at the first line that breaks the chain, never smoothed over.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/figures.h"
#include "export/loan_reading.h"

namespace ktexport {

struct PaymentRow {
  std::string number;  // the payment number
  std::string date;    // ISO 8601
  std::string rate;    // percent a year
  Cents amount = 0, interest = 0, principal = 0, balance = 0;
};

struct LoanLog {
  Cents opening = 0;        // the balance before the first payment of the log
  std::string openingDate;  // the earliest payment's date; the balance file's without payments
  Cents balanceOnFile = 0;
  std::string lastPaymentDate;  // of the balance file, ISO 8601; empty when it holds none
  std::vector<PaymentRow> rows;
};

LoanLog loanLogOf(const LoanOnFile& loan);

// YYYY-MM-DD of an mmddyy date number read as the log report reads it (the century by the
// report's rule: years above 50 are 19yy); nullopt when it is no calendar date.
std::optional<std::string> isoDateOfNumber(float dateNumber);
// Days of a month of the Gregorian calendar.
int daysInMonth(int month, int year);

// The same for a date text such as the balance file holds (mm-dd-yy, mm/dd/yy, mm dd yy).
std::optional<std::string> isoDateOfText(std::string_view date);

}  // namespace ktexport
