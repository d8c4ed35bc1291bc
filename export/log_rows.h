#pragma once
// A loan's payments in cents. Every figure is the suite's cent rounding of what the log holds,
// the rounding a posting splits the payment with and the log report sums with, so interest
// and principal add up to the amount on every row, each balance is the one before less the
// principal, and the last is the balance of the balance file. Each payment number is the one
// before plus 1, and the balance file's next number and date follow the last line. A log whose
// lines do not chain so is refused at the first line that breaks the chain, never smoothed over.
// A date that is no calendar date (the payment log takes whatever six characters were typed)
// is kept as the files hold it: a table writes it so, a journal, which must date every
// transaction, refuses the line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/figures.h"
#include "export/loan_reading.h"

namespace ktexport {

struct PaymentRow {
  int line = 0;        // in the log file
  std::string number;  // the payment number
  std::string date;    // ISO 8601, or as the log holds it when it is no calendar date
  bool dated = true;   // date is a calendar date
  std::string rate;    // percent a year
  Cents amount = 0, interest = 0, principal = 0, balance = 0;
};

struct LoanLog {
  Cents opening = 0;        // the balance before the first payment of the log
  // The earliest payment's date; the balance file's without payments. Empty when a date it
  // is taken from is no calendar date.
  std::string openingDate;
  Cents balanceOnFile = 0;
  // Of the balance file: ISO 8601, the text as it stands (in UTF-8) when it is no calendar
  // date, empty when it holds none.
  std::string lastPaymentDate;
  bool lastPaymentDated = true;
  std::vector<PaymentRow> rows;
};

LoanLog loanLogOf(const LoanOnFile& loan);

// A journal dates every transaction: "NAME.LOG line 2: 02/30/94 is not a date" for the first
// payment that is no calendar date, the balance file's date likewise when it opens the journal.
void requireCalendarDates(const LoanOnFile& loan, const LoanLog& log);

// A payment's date as the log holds it: mm/dd/yy of its mmddyy number, or the number itself
// when no six digits make it.
std::string storedDate(float dateNumber);

// YYYY-MM-DD of an mmddyy date number read as the log report reads it (the century by the
// report's rule: years above 50 are 19yy); nullopt when it is no calendar date.
std::optional<std::string> isoDateOfNumber(float dateNumber);
// Days of a month of the Gregorian calendar.
int daysInMonth(int month, int year);

// The same for a date text such as the balance file holds (mm-dd-yy, mm/dd/yy, mm dd yy).
std::optional<std::string> isoDateOfText(std::string_view date);

}  // namespace ktexport
