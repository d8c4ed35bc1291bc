#pragma once
// ktexport as a whole, apart from the process: the arguments in, the bytes for standard
// output and standard error and the exit status out. With -o the output goes to its file
// instead, written whole or not at all. A failure is one line on standard error with no
// output; the loans listing also names each loan it leaves out, one line each, with status 1
// and the rows of the others.
#include <string>
#include <vector>

namespace ktexport {

struct ExportResult {
  int status = 0;
  std::string out;  // standard output
  std::string err;  // standard error: a line for each failure
};

// today: the year and month a schedule without a first month starts after.
ExportResult runExport(const std::vector<std::string>& args, int todayYear, int todayMonth);

}  // namespace ktexport
