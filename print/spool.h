#pragma once
// The hand-over to the system's print spooler: lp (CUPS) run on a finished file.
#include <string>
#include <vector>

namespace print {

// Runs `lp OPTIONS... FILE` without a shell (found on PATH; `program` for another lp). Its
// standard output is ours; its standard error is passed on when it succeeds. Throws PrintError
// with lp's own message when it cannot be run or fails.
void spool(const std::vector<std::string>& options, const std::string& file,
           const std::string& program = "lp");

}  // namespace print
