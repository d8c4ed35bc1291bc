#pragma once
// ktexport as a whole, apart from the process: the arguments in, the bytes for standard
// output and standard error and the exit status out. With -o the output goes to its file
// instead, written whole or not at all. A failure is one line on standard error with no
// output; the loans listing also names each loan it leaves out, one line each, with status 1
// and the rows of the others.
#include <string>
#include <vector>

#include "export/output.h"

namespace ktexport {

struct ExportResult {
  int status = 0;
  std::string out;  // standard output
  std::string err;  // standard error: a line for each failure
};

// today: the year and month a schedule without a first month starts after.
ExportResult runExport(const std::vector<std::string>& args, int todayYear, int todayMonth);
// The same writing standard output to `out` as it goes: a log is checked whole before its
// first row, so only a failure of the disk or of `out` itself comes after rows were written.
// Gives the status; `err` the bytes for standard error.
int runExport(const std::vector<std::string>& args, int todayYear, int todayMonth, Output& out,
              std::string& err);

}  // namespace ktexport
