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
//
// The log is read twice, a line at a time: once to check it whole and find what the rows
// written before its end need to know of the lines after them, then again for the rows
// themselves. Neither holds more of it than a window of lines.
#include <cstdint>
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

// What the whole log comes to, found in a first pass over it.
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
  int rows = 0;
  int firstUndatedLine = 0;  // 0: every payment is dated
  std::string firstUndatedDate;

  // A payment dated before a payment above it, in the log's order (row index from 0, date as
  // YYYYMMDD); of those, only the ones no later payment of the same date or earlier stands
  // for. Their dates rise, so they are no more than the calendar days a log can date (100
  // years of them), and none at all in a log kept in date order.
  struct Earlier {
    int row = 0;
    int date = 0;
  };
  std::vector<Earlier> earlier;
  std::uint64_t digest = 0;  // of the log's bytes, to know the second pass read the same
};

// Reads and checks the whole log: the first line that does not read, else the first that does
// not follow, else a balance file that does not follow the last line, is refused.
LoanLog loanLogOf(const LoanOnFile& loan);

// The rows in turn, each checked against the one before.
class RowChain {
 public:
  // Unwritten: the rows' number and rate are left empty, for a pass that only checks.
  enum class Texts { Written, Unwritten };
  explicit RowChain(std::string file, Texts texts = Texts::Written)
      : file_(std::move(file)), texts_(texts) {}
  PaymentRow add(const LoggedPayment& payment);
  const figures::PaymentRecord& lastRecord() const { return lastRecord_; }
  const PaymentRow& lastRow() const { return lastRow_; }

 private:
  std::string file_;
  Texts texts_;
  bool any_ = false;
  figures::PaymentRecord lastRecord_;
  PaymentRow lastRow_;
};

// The second pass: the log's rows, as the first found them.
class LogRows {
 public:
  LogRows(const LoanOnFile& loan, const LoanLog& log);
  // False past the last row; throws when the log is no longer what the first pass read.
  bool next(PaymentRow& row);
  // Whether the tools can check the liability after the row next() gave: every payment
  // before it is dated no later, every one after it no earlier (they sort by date, keeping
  // the file's order). Only for a log whose payments are all dated.
  bool checkable() const { return checkable_; }

 private:
  [[noreturn]] void changed() const;

  const LoanOnFile& loan_;
  const LoanLog& log_;
  LoanLogLines lines_;
  RowChain chain_;
  int index_ = 0;
  std::size_t earlier_ = 0;  // the first of log_.earlier past the row
  std::string latest_;       // the latest date up to the row
  bool checkable_ = false;
};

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
