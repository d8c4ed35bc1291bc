#pragma once
// The command line of ktexport, parsed into a plain value before anything is read.
#include <string>
#include <vector>

#include "export/format.h"

namespace ktexport {

enum class Command { Help, Version, Loans, Log, Schedule };

// The accounts of a journal; empty for the default.
struct JournalAccounts {
  std::string liability;  // Liabilities:Mortgage:NAME
  std::string interest;   // Expenses:Interest:Mortgage
  std::string paying;     // Assets:Checking
  std::string opening;    // Equity:Opening-Balances
};

// A schedule as the schedule questions of ktmain take it, the calculated payment accepted.
struct ScheduleRequest {
  double principal = 0;
  float rate = 0;                     // percent a year, as a 32-bit entry
  double rateTyped = 0;               // the same as typed, for the lender's schedule
  float months = 0;                   // the amortization
  int firstMonth = 0, firstYear = 0;  // 0: the month after today's
  bool feb29 = false;
  float term = 0;  // 0: no mortgage term shorter than the amortization
  bool totals = false;
  bool asPrinted = false;  // the printed schedule's own figures instead of the lender's
};

struct Options {
  Command command = Command::Help;
  std::string loanName;
  Format format = Format::Csv;
  std::string dataDir;  // -C; empty: KT_DATA's, else the current directory
  std::string outputFile;  // empty: standard output
  JournalAccounts accounts;
  std::string commodity = "USD";
  bool openAccounts = true;
  bool declare = true;  // account and commodity declarations in the journal
  ScheduleRequest schedule;
};

// Throws a usage error (exit status 2) for anything it cannot take.
Options parseOptions(const std::vector<std::string>& args);

std::string usageText();
// "ktexport (Kantrello loan suite) VERSION" and a line end.
std::string versionText();

}  // namespace ktexport
