#pragma once
// Printer streams as the suite's programs print them, run in-process on the harness: an
// amortization schedule from ktmain and a payment-log report from kt777o.
#include <string>

#include "console/cp437.h"
#include "console/datafile.h"
#include "console/number_text.h"
#include "paylog/log_report.h"
#include "tests/support/harness.h"

namespace print_test {

// The preparer of the printed schedules: a name with a letter outside ASCII (code page 437
// 0x81, ü) so that the stream carries one.
inline constexpr const char* kPreparer = "B\x81rgerbank";

// ktmain's printed schedule of 100,000 at 10 % over `months` from January 1995, prepared on
// 12-20-2026 for John Smith; "" when the run did not reach its closing question.
inline std::string printedSchedule(int months) {
  kt::test::Harness h;
  h.installControlFiles();
  h.writeFile("KT1031.CXX", std::string(kPreparer) + "\r\n");
  h.writeFile("KT1030.CXX", "1 Main St Springfield IL 62701\r\n");
  h.start();
  h.type("A");
  h.type("n");
  h.type("John Smith\r100000\r10\r" + std::to_string(months) + "\rjan\r1995\r\r\r\ry");
  if (h.at(23, 5, 23) != "Another Schedule? (Y/N)") return "";
  return h.printer();
}

namespace detail {
inline paylog::PaymentLogState reportState;
inline void reportBody(console::Console& con) { paylog::runLogReport(con, reportState); }
}  // namespace detail

// kt777o's printed log report of a loan with `payments` monthly payments of 877.57 from
// 01/15/95, its borrower's name with code page 437 letters (0x90 É, 0x9a Ü).
inline std::string printedLogReport(int payments) {
  std::string log;
  double balance = 100000;
  int month = 1, year = 95;
  for (int n = 1; n <= payments; ++n) {
    const double interest = balance * 0.10 / 12, principal = 877.57 - interest;
    balance -= principal;
    const float date = static_cast<float>(month * 10000 + 15 * 100 + year % 100);
    console::DataWriter w;
    w.number(static_cast<float>(n)).zone().number(date).zone().number(10.0).zone();
    w.number(877.57).zone().number(interest).zone().number(principal).zone().number(balance).zone();
    log += w.text(console::numberText(date)).endLine().bytes();
    if (++month == 13) month = 1, ++year;
  }
  kt::test::Harness h;
  h.writeFile("SMITH.LOG", log);
  detail::reportState = paylog::PaymentLogState{};
  detail::reportState.dataFileName = "SMITH";
  detail::reportState.terms = {"JOS\x90 M\x9aLLER", "FIRST BANK", 100000, 10, 360};
  h.startBody(&detail::reportBody, "kt777o");
  h.type("P");
  return h.ended() ? h.printer() : "";
}

// The stream's lines as text: split at CR LF, the schedules' escape sequences (ESC "N" at the
// start of a line, its parameter the CR, and ESC "N6") taken out, each byte as its code page
// 437 character in UTF-8, trailing blanks removed; a form feed's line stays "\f".
inline std::vector<std::string> streamLines(const std::string& stream) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = stream.find("\r\n", from)) != std::string::npos; from = at + 2) {
    std::string line = stream.substr(from, at - from);
    if (line.rfind("\x1bN6", 0) == 0)
      line.erase(0, 3);
    else if (line.rfind("\x1bN", 0) == 0)
      line.erase(0, 2);
    if (line == "\f") {
      out.push_back(line);
      continue;
    }
    std::string text;
    for (char c : line) text += console::cp437ToUtf8(static_cast<std::uint8_t>(c));
    text.erase(text.find_last_not_of(' ') + 1);
    out.push_back(text);
  }
  if (from < stream.size()) out.push_back(stream.substr(from));
  return out;
}

}  // namespace print_test
