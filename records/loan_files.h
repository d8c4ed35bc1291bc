#pragma once
// The loan file set: terms (.DAT), balance (.BAL) and payment log (.LOG) of one data file
// name, and the last-file-worked file. Shared by kt777o, existing and ktexport.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
#include "console/files.h"
#include "figures/loan.h"

namespace records {

using figures::LoanBalance;
using figures::LoanTerms;
using figures::PaymentRecord;

// How existing writes its 32-bit figures: the rate and the balance as 32-bit number text.
enum class FigureWidth { Double, Single };

// Every operation throws console::Failure on a failure; a name that is empty or not a plain
// name of the directory is "Bad file name" before any file is touched. Texts that the item
// reader could not give back whole (a comma, blanks at either end) are written between double
// quotes, and a double quote inside becomes an apostrophe. The files are read only whole
// (below).
void writeTerms(console::Files& files, std::string_view name, const LoanTerms& terms,
                FigureWidth rateWidth = FigureWidth::Double);
// existing writes lines 1-3 only (no lastPaymentAmount), with a 32-bit balance.
void writeBalance(console::Files& files, std::string_view name, const LoanBalance& balance);
void writeExistingBalance(console::Files& files, std::string_view name, float nextPaymentNumber,
                          float currentBalance, std::string_view lastPaymentDate);
void appendPaymentRecord(console::Files& files, std::string_view name,
                         const PaymentRecord& record);
// Creates the log empty when missing, keeps its lines otherwise.
void touchPaymentLog(console::Files& files, std::string_view name);
// Deletes .BAL, .LOG, then .dat. Every one is tried; a missing one throws its failure after
// the other two were tried.
void deleteLoanFiles(console::Files& files, std::string_view name);
std::string readLastFileWorked(console::Files& files);
void writeLastFileWorked(console::Files& files, std::string_view name);

// ---- Whole reading: a loan file either holds every line its layout needs or is refused ----

// A failure of one file of a loan: the file as named ("SMITH.DAT"), the line (0: the file as
// a whole) and the failure's text.
class FileFailure : public console::Failure {
 public:
  FileFailure(std::string file, int line, const std::string& text)
      : console::Failure(text), file_(std::move(file)), line_(line) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  // "SMITH.DAT line 3", or "SMITH.DAT" for the file as a whole.
  std::string where() const;

 private:
  std::string file_;
  int line_ = 0;
};

// The texts of a line that is there but does not hold its item.
namespace damage {
inline constexpr const char* kBadNumber = "Bad number";  // not a number, or not a finite one
inline constexpr const char* kBadRecord = "Bad record";  // more items than the layout has
inline constexpr const char* kOverflow = "Overflow";     // figures that cannot be worked
}  // namespace damage

// The file names of a loan: name + ".DAT", ".BAL", ".LOG".
std::string termsFile(std::string_view name);
std::string balanceFile(std::string_view name);
std::string logFile(std::string_view name);

// A loan file's lines, read at once: CR LF, a lone CR or a lone LF end a line, code 26 ends
// the file. The whole readers take their items from it; a program that asks more of a file
// than they do can look at its lines. A failure of the disk names the file.
class LoanFileLines {
 public:
  LoanFileLines(const console::Files& files, std::string file);
  // The lines of bytes already read from `file`.
  LoanFileLines(std::string file, std::string_view bytes);
  const std::string& file() const { return file_; }
  // Lines up to the last that holds more than blanks: blank lines at the end are no lines.
  int count() const { return count_; }
  // Line n (from 1); "Input past end of file" naming the line past the last.
  const std::string& line(int n) const;
  // Every line, blank ones at the end too.
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // Line n ends with a line end (true for 0, no line).
  bool lineEnded(int n) const;
  // The offset after line n's line end (0 for line 0): where a line after it would go.
  std::uintmax_t endOf(int n) const;
  std::uintmax_t size() const { return size_; }  // bytes of the file, a code 26 and on too

 private:
  std::string file_;
  std::vector<std::string> lines_;
  std::vector<std::size_t> ends_;
  int count_ = 0;
  std::uintmax_t size_ = 0;
};

// Line n of a log's lines as a payment record, checked as PaymentLogReader checks it.
PaymentRecord recordOn(const LoanFileLines& log, int n);

// Each reads its file line by line: a text line is the whole line (in double quotes when it
// was written so), a number line one finite number, ended as the item reader ends it (at a
// blank or a comma). A missing line is "Input past end of file", a line that is not its number
// "Bad number", a number followed by more "Bad record"; the FileFailure names the file and the
// line. Blank lines at the end are no lines. Nothing is stored unless the file reads whole.
// Failures of the disk name the file.
LoanTerms readTermsWhole(const console::Files& files, std::string_view name);
LoanTerms termsOf(const LoanFileLines& terms);
// Four lines, or the three lines existing writes (lastPaymentAmount 0 then).
LoanBalance readBalanceWhole(const console::Files& files, std::string_view name);
LoanBalance balanceOf(const LoanFileLines& balance);
// The bytes writeBalance writes.
std::string balanceBytes(const LoanBalance& balance);
// The bytes of one log line, as appendPaymentRecord writes it.
std::string paymentRecordBytes(const PaymentRecord& record);

// The payment log line by line, each line checked whole. A line that does not read throws a
// FileFailure naming it and the reader is past it, so the lines after it can still be read.
// Blank lines at the end of the file are no lines. A missing log reads as empty.
class PaymentLogReader {
 public:
  PaymentLogReader(const console::Files& files, std::string_view name);
  bool atEnd() const { return next_ >= lines_.size(); }
  // The line number (1-based) next() reads next.
  int lineNumber() const { return static_cast<int>(next_) + 1; }
  // Past the last line: "Input past end of file" naming the line after it.
  PaymentRecord next();
  std::uintmax_t size() const { return size_; }  // bytes of the file

 private:
  std::string file_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::uintmax_t size_ = 0;
};

// mmddyy as a number from an 8-character date text (characters 1-2, 4-5 and 7-8).
float dateNumberOf(std::string_view date);

}  // namespace records
