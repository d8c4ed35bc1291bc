// The installed programs in a terminal: a loan set up and posted to across a year end in the
// real kt777o, its log report read off the screen, then the installed ktexport on the same
// data directory: every row and year line of the report, the balance file, a journal that
// hledger checks, and the exit status and message of a loan that is not there.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_checks.h"
#include "tests/e2e/installation.h"
#include "tests/export/export_fixture.h"

namespace export_test {
namespace {

using e2e::Journey;
using e2e::ScreenDump;
using e2e::TmuxSession;

// The report's payment lines and year lines from a dump of its page (rows 4 on).
void readPage(const ScreenDump& d, ScreenReport& report, bool& last) {
  last = false;
  for (int r = 4; r <= 24; ++r) {
    const std::string row = d.text(r);
    if (row.rfind("   ═", 0) == 0) continue;
    const std::vector<std::string> w = words(row);
    if (w.empty()) break;
    if (w[0] == "+++" && w[1] == "Totals") {
      report.totals = {plain(w[4]), plain(w[5]), plain(w[6]), plain(w[7])};
    } else if (w[0] == "+++") {
      report.years.push_back({w[3].substr(1), plain(w[4]), plain(w[5]), plain(w[6]), plain(w[7])});
      last = d.text(r + 1).rfind("   ═", 0) == 0;
    } else if (row.find("P A I D") == std::string::npos) {
      std::vector<std::string> p = {w[0], w[1], w[2]};
      for (std::size_t k = 3; k < w.size(); ++k) p.push_back(plain(w[k]));
      report.payments.push_back(p);
    }
  }
}

TEST(InstalledExport, TheReportOfARealPostingRunAndTheExportAgree) {
  SKIP_WITHOUT_TMUX();
  const e2e::Installation inst;
  ASSERT_TRUE(inst.installed()) << inst.report();
  TmuxSession s(inst.start("ktmain", {.modeCheck = false}));
  ASSERT_TRUE(s.started());
  Journey j(s);
  j.restart("ktmain");
  ScreenDump d = j.text("p", {.program = "kt777o"});
  ASSERT_EQ(d.program, "kt777o");
  j.line("HOME");
  j.text("n");
  for (const char* entry : {"Ann Lee", "City Bank", "100000", "9.5", "360"}) j.line(entry);
  j.text("a");
  const std::vector<std::pair<std::string, std::string>> postings = {
      {"111594", ""}, {"121594", "1000"}, {"011595", ""}, {"021595", "700"}};
  for (std::size_t k = 0; k < postings.size(); ++k) {
    if (k > 0) {
      j.text("n");  // no report
      j.text("'");  // the last file, existing
    }
    j.text("y");
    j.text(postings[k].first);
    j.key("Enter");
    j.key("Enter");  // Express
    j.line(postings[k].second);
    d = j.text("y");
    ASSERT_EQ(d.text(12, 29, 24), "Print payment log? (Y/N)");
  }
  j.text("y");
  d = j.text("S");
  ScreenReport report;
  bool last = false;
  for (int page = 0; page < 10 && !last; ++page) {
    readPage(d, report, last);
    if (!last) d = j.text(" ");
  }
  ASSERT_TRUE(last);
  ASSERT_EQ(report.payments.size(), postings.size());
  ASSERT_EQ(report.years.size(), 2u);

  const auto exported =
      e2e::runCommand({inst.bin("ktexport"), "-C", s.dataDir().string(), "log", "HOME"});
  ASSERT_EQ(exported.status, 0);
  const auto rows = csvRows(exported.out);
  ASSERT_EQ(rows.size(), postings.size());
  std::map<std::string, double> interest;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE("payment " + rows[k].at("payment"));
    const auto& shown = report.payments[k];
    EXPECT_EQ(rows[k].at("payment"), shown[0]);
    EXPECT_EQ(rows[k].at("date").substr(5, 2) + "/" + rows[k].at("date").substr(8, 2) + "/" +
                  rows[k].at("date").substr(2, 2),
              shown[1]);
    EXPECT_EQ(rows[k].at("amount"), shown[3]);
    EXPECT_EQ(rows[k].at("interest"), shown[4]);
    EXPECT_EQ(rows[k].at("principal"), shown[5]);
    EXPECT_EQ(rows[k].at("balance"), shown[6]);
    interest[rows[k].at("date").substr(0, 4)] += std::stod(rows[k].at("interest"));
  }
  for (const auto& year : report.years) {
    char sum[32];
    std::snprintf(sum, sizeof sum, "%.2f", interest[year[0]]);
    EXPECT_EQ(year[2], sum) << year[0];
  }
  EXPECT_EQ(report.totals.at(3), rows.back().at("balance"));
  const auto bal = s.readFile("HOME.BAL");
  ASSERT_TRUE(bal);
  const std::string second = bal->substr(bal->find("\r\n") + 2);
  EXPECT_EQ(std::llround(std::stod(second.substr(0, second.find("\r\n"))) * 100),
            std::llround(std::stod(rows.back().at("balance")) * 100));

  // A journal written whole to a file, which hledger checks.
  const std::string journal = (s.dataDir() / "home.journal").string();
  EXPECT_EQ(e2e::runCommand({inst.bin("ktexport"), "-C", s.dataDir().string(), "-o", journal, "log",
                             "home", "--format", "hledger"})
                .status,
            0);
  if (e2e::runCommand({"sh", "-c", "command -v hledger"}).status == 0) {
    EXPECT_EQ(e2e::runCommand({"hledger", "-f", journal, "check"}).status, 0);
  }

  // Errors: a plain line on standard error and the status.
  const auto missing = e2e::runCommand({"sh", "-c",
                                        "cd " + e2e::shellQuote(s.dataDir().string()) + " && " +
                                            e2e::shellQuote(inst.bin("ktexport")) +
                                            " log NOBODY 2>&1; echo status $?"});
  EXPECT_EQ(missing.out.rfind("ktexport: no loan NOBODY in .\nstatus 1\n", 0), 0u) << missing.out;
  const auto usage = e2e::runCommand(
      {"sh", "-c",
       e2e::shellQuote(inst.bin("ktexport")) + " --bogus 2>&1 >/dev/null; echo status $?"});
  EXPECT_EQ(usage.out,
            "ktexport: unrecognized option '--bogus'; try 'ktexport --help'\nstatus 2\n");
}

}  // namespace
}  // namespace export_test
