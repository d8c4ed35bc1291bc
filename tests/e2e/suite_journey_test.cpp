// The whole suite as a user gets it: the programs installed with `cmake --install` into a
// temporary prefix, a data directory prepared by the installed ktsetup (as ./run does), and
// journeys across the programs in a terminal, checking the screens, every file of the data
// directory byte by byte, the printer stream and the terminal modes at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "console/screen.h"
#include "suite/suite.h"
#include "tests/e2e/e2e_checks.h"
#include "tests/e2e/installation.h"

namespace {

using e2e::ScreenDump;
using e2e::TmuxSession;
using e2e::Journey;
using e2e::logLine;
using e2e::attr;
using e2e::blanks;

// ---- the installation ---------------------------------------------------------------------

using e2e::Installation;

// The executable a process runs (to tell the installed programs from the built ones).
std::string executableOf(int pid) {
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  return ec ? std::string() : path.string();
}

std::string programExecutable(const TmuxSession& s) {
  const auto kids = e2e::childrenOf(s.panePid());
  return kids.empty() ? std::string() : executableOf(kids.front());
}

// ---- files --------------------------------------------------------------------------------

// The files of the data directory with their bytes, without the mode check's own files.
std::map<std::string, std::string> dataFiles(const TmuxSession& s) {
  static const std::set<std::string> kModeCheck = {"stty.before", "stty.between", "stty.after",
                                                   "status"};
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(s.dataDir(), ec)) {
    const std::string name = e.path().filename().string();
    if (kModeCheck.count(name) != 0 || platform::FileLock::isLockFileName(name)) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    out[name] = bytes.str();
  }
  return out;
}

// The control files of a fresh installation, as ktsetup leaves them.
std::map<std::string, std::string> freshControlFiles() {
  return {{suite::kAddressFile, "\r\n"}, {suite::kCompanyFile, "\r\n"},
          {suite::kMenuFile, "\r\n"},    {suite::kReturnFlagFile, " 2 \r\n"},
          {suite::kStartFile, "\r\n"},   {suite::kLastFileWorked, "\r\n"}};
}

std::string marker() {
  return std::string(suite::kLaunchMarker) + "\r\n";
}

void writeDataFile(const TmuxSession& s, const std::string& name, const std::string& bytes) {
  std::ofstream(s.dataDir() / name, std::ios::binary) << bytes;
}

std::vector<std::string> printedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(bytes.substr(from, at - from));
  if (from < bytes.size()) lines.push_back(bytes.substr(from));
  return lines;
}

// ---- text ---------------------------------------------------------------------------------

std::string repeated(const std::string& glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}
// A whole screen row: the text and blanks to column 80.
std::string row(const std::string& text) {
  return text + blanks(80 - static_cast<int>(e2e::splitGlyphs(text).size()));
}
// A figure right-aligned in its field.
std::string field(const std::string& figure, int width) {
  return blanks(width - static_cast<int>(figure.size())) + figure;
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[11];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

// Whole cents of a figure as the pictures show it ("99,955.76", "-1.00"); nothing if it is none.
std::optional<long> cents(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t point = text.find('.');
  if (text.empty() || point == std::string::npos || text.size() - point != 3) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != point && (text[i] < '0' || text[i] > '9')) return std::nullopt;
  const long whole = point == 0 ? 0 : std::atol(text.substr(0, point).c_str());
  const long value = whole * 100 + std::atol(text.substr(point + 1).c_str());
  return negative ? -value : value;
}

// ---- the payment log's screens ------------------------------------------------------------

// A screen log line of a loan at 10 %: number, date, rate, payment, interest, principal, balance.
std::string reportLine(int number, const std::string& date, const std::string& payment,
                       const std::string& interest, const std::string& principal,
                       const std::string& balance) {
  return "  " + field(std::to_string(number), 4) + "  " + date + " " + " 10.000%" + " " +
         field(payment, 10) + "  " + field(interest, 10) + " " + field(principal, 12) + "  " +
         field(balance, 14);
}

std::string yearLine(const std::string& ordinal, const std::string& year,
                     const std::string& payments, const std::string& interest,
                     const std::string& principal, const std::string& balance) {
  return "   +++ " + ordinal + " year /" + year + " " + field(payments, 13) + "  " +
         field(interest, 10) + " " + field(principal, 12) + "  " + field(balance, 14);
}

void expectReportHeading(const ScreenDump& d, const std::string& name) {
  EXPECT_EQ(d.text(1),
            row("   Pmt                       Amount of   Applied      Applied           New   "));
  EXPECT_EQ(d.text(2),
            row("   Num   Date      Int(%)    Payments    to Int.      to Prin.        Balance"));
  EXPECT_EQ(d.text(3), row("   " + repeated("═", 74)));
  EXPECT_EQ(d.text(25, 4, 18), repeated("═", 18));
  EXPECT_EQ(d.text(25, 22, 56), "  (" + name + ".log) / any key to continue..  " +
                                    repeated("═", 56 - 34 - static_cast<int>(name.size())));
  EXPECT_EQ(d.attr(1, 4), attr(14, 0));
}

// The redrawn main menu of ktmain, or kt777o's copy of it.
void expectMainMenu(const ScreenDump& d, bool headed) {
  EXPECT_EQ(d.text(10, 36, 7), headed ? "M E N U" : "       ");
  EXPECT_EQ(d.text(13, 26, 28), "   Select choice: _         ");
  EXPECT_EQ(d.text(15, 26, 28), "  <I> - <I>nformation       ");
  EXPECT_EQ(d.text(19, 26, 28), "  <P> - <P>ayment Log       ");
  EXPECT_EQ(d.text(20, 26, 28), "  <X> - e<X>it program      ");
  EXPECT_EQ(d.attr(19, 26), attr(14, 4));
}

// ---- (a) the typical road -----------------------------------------------------------------

// The loan as two postings in kt777o left it: 100,000 at 10 % for 360 months, the level
// payment on 11/15/94 and on 12/15/94.
const std::string kHomeTerms = "Ann Lee\r\nCity Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
const std::string kLevel = " 877.5715700887988";
const std::string kHomeLog = logLine({" 1", " 111594", " 10", kLevel, " 833.3333333333334",
                                      " 44.24000000000001", " 99955.75999999999"},
                                     " 111594") +
                             logLine({" 2", " 121594", " 10", kLevel, " 832.9646666666666",
                                      " 44.61000000000001", " 99911.14999999999"},
                                     " 121594");

TEST(SuiteJourney, TypicalRoadPostsAnExistingLoanAndShowsItsLog) {
  SKIP_WITHOUT_TMUX();
  Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  TmuxSession s(install.start("ktmain"),
                e2e::SessionOptions{.env = {{"KT_PRINTER", "printer.out"}}});
  ASSERT_TRUE(s.started());
  Journey k(s);
  ASSERT_TRUE(k.restart("ktmain"));
  writeDataFile(s, "HOME.DAT", kHomeTerms);
  writeDataFile(s, "HOME.BAL", " 3 \r\n 99911.14999999999 \r\n12/15/94\r\n 0 \r\n");
  writeDataFile(s, "HOME.LOG", kHomeLog);
  std::map<std::string, std::string> files = freshControlFiles();
  files[suite::kMarkerFile] = marker();
  files["HOME.DAT"] = kHomeTerms;
  files["HOME.BAL"] = " 3 \r\n 99911.14999999999 \r\n12/15/94\r\n 0 \r\n";
  files["HOME.LOG"] = kHomeLog;
  EXPECT_EQ(dataFiles(s), files);
  EXPECT_EQ(programExecutable(s), install.bin("ktmain"));

  // P from the title screen's menu: the splash, then kt777o, installed beside ktmain.
  ScreenDump d = k.text("p", {.program = "kt777o"});
  EXPECT_EQ(programExecutable(s), install.bin("kt777o"));
  EXPECT_EQ(d.text(9, 20, 41), "║   PAYMENT LOG / (Post Amortization)   ║");
  EXPECT_EQ(d.text(11, 25, 29), "Name of Data file? [........]");
  EXPECT_EQ(d.text(1, 1, 24), "Data Files:             ");
  EXPECT_EQ(d.text(2, 1, 18), "HOME    .LOG      ");
  EXPECT_EQ(d.text(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  e2e::expectPaneShows(s, d);
  files[suite::kReturnFlagFile] = " 1 \r\n";
  EXPECT_EQ(dataFiles(s), files);

  d = k.line("HOME");
  EXPECT_EQ(d.text(11, 44, 10), "[HOME.log]");
  EXPECT_EQ(d.text(12, 25, 28), "Select; <N>ew, or <E>xisting");

  // E: the loan's heading, and the date question offering today.
  const std::string dayBefore = today();
  d = k.text("e");
  EXPECT_EQ(d.text(1, 1, 31), "║ Mortgagee: Ann Lee ......... ");
  EXPECT_EQ(d.text(2, 1, 31), "║ Mortgagor: City Bank ....... ");
  EXPECT_EQ(d.text(3, 3, 28), "Principal:" + blanks(8) + "100,000.00");
  EXPECT_EQ(d.text(4, 3, 28), "Interest:" + blanks(12) + "10.000%");
  EXPECT_EQ(d.text(5, 3, 28), "Term (months):" + blanks(11) + "360");
  EXPECT_EQ(d.text(6, 3, 28), "Balance:" + blanks(11) + "99,911.15");
  EXPECT_EQ(d.text(7, 3, 28), "Last payment date:  12/15/94");
  EXPECT_EQ(d.text(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
  EXPECT_EQ(d.text(16, 29, 25), "  <Enter> for Express    ");
  const auto offered = [](const std::string& day) {
    return "  Default date = " + day.substr(0, 2) + "/" + day.substr(3, 2) + "/" +
           day.substr(8, 2) + " / (apostrophe = yes)";
  };
  const std::string defaultDate = d.text(23, 18, 46);
  EXPECT_TRUE(defaultDate == offered(dayBefore) || defaultDate == offered(today())) << defaultDate;
  e2e::expectPaneShows(s, d);

  // The date typed into its mask, then every pre-posting question answered no.
  d = k.text("y");
  EXPECT_EQ(d.text(13, 25, 31), "Enter date: (mm/dd/yy) ../../..");
  d = k.text("011595");
  EXPECT_EQ(d.text(13, 48, 8), "01/15/95");
  d = k.key("Enter");
  EXPECT_EQ(d.text(14, 25, 29), "Delete file (HOME.log)? (Y/N)");
  d = k.text("n");
  EXPECT_EQ(d.text(15, 25, 27), "Change interest rate? (Y/N)");
  d = k.text("n");
  EXPECT_EQ(d.text(16, 25, 24), "Print payment log? (Y/N)");
  d = k.text("n");

  // The posting screen: the level payment is offered, 1,000 is paid.
  EXPECT_EQ(d.text(9, 23, 34), "  This payment date:      01/15/95");
  EXPECT_EQ(d.text(10, 25, 34), "Amortized payment:" + blanks(8) + "877.57  ");
  EXPECT_EQ(d.text(11, 25, 32), "Actual payment?   " + blanks(8) + "877.57");
  EXPECT_EQ(d.text(23, 27, 27), "  Default = minimum payment");
  e2e::expectPaneShows(s, d);
  d = k.line("1000");
  EXPECT_EQ(d.text(11, 25, 32), "Actual payment:" + blanks(9) + "1,000.00");
  EXPECT_EQ(d.text(12, 25, 32), "Applied to interest:      832.59");
  EXPECT_EQ(d.text(13, 25, 32), "Applied to principal:     167.41");
  EXPECT_EQ(d.text(14, 25, 32), "Previous balance:      99,911.15");
  EXPECT_EQ(d.text(15, 25, 32), "New balance:           99,743.74");
  EXPECT_EQ(d.text(21, 28, 26), "Is this ok? (Y/N) or <Esc>");
  e2e::expectPaneShows(s, d);
  EXPECT_EQ(dataFiles(s), files);  // nothing written before the answer

  d = k.text("y");
  EXPECT_EQ(d.text(12, 29, 24), "Print payment log? (Y/N)");
  files[suite::kLastFileWorked] = "HOME\r\n";
  files["HOME.BAL"] = " 4 \r\n 99743.73999999999 \r\n01/15/95\r\n 1000 \r\n";
  files["HOME.LOG"] = kHomeLog + logLine({" 3", " 11595", " 10", " 1000", " 832.5929166666666",
                                          " 167.41", " 99743.73999999999"},
                                         " 11595");
  EXPECT_EQ(dataFiles(s), files);

  // The log on the screen: 1994 on the first page, closed by its year line when the first
  // payment of 1995 is read.
  d = k.text("y");
  EXPECT_EQ(d.text(14, 29, 22), "<S>creen or <P>rinter?");
  d = k.text("s");
  expectReportHeading(d, "HOME");
  EXPECT_EQ(d.text(4), row(reportLine(1, "11/15/94", "877.57", "833.33", "44.24", "99,955.76")));
  EXPECT_EQ(d.text(5), row(reportLine(2, "12/15/94", "877.57", "832.96", "44.61", "99,911.15")));
  EXPECT_EQ(d.text(6), row("   " + repeated("═", 74)));
  EXPECT_EQ(d.text(7), row(yearLine(" 1st", "1994", "1,755.14", "1,666.29", "88.85", "99,911.15")));
  EXPECT_EQ(d.attr(4, 7), attr(11, 0));
  EXPECT_EQ(d.attr(7, 8), attr(10, 0));
  EXPECT_EQ(d.text(8), blanks(80));
  e2e::expectPaneShows(s, d);

  // A key: 1995 on a new page, its year line, the totals of both years.
  d = k.key("Space");
  expectReportHeading(d, "HOME");
  EXPECT_EQ(d.text(4), row(reportLine(3, "01/15/95", "1,000.00", "832.59", "167.41", "99,743.74")));
  EXPECT_EQ(d.text(5), row("   " + repeated("═", 74)));
  EXPECT_EQ(d.text(6), row(yearLine(" 2nd", "1995", "1,000.00", "832.59", "167.41", "99,743.74")));
  EXPECT_EQ(d.text(7), row("   " + repeated("═", 74)));
  EXPECT_EQ(d.text(8),
            row("   +++ Totals to date " + field("2,755.14", 14) + "  " + field("2,498.88", 10) +
                " " + field("256.26", 12) + "  " + field("99,743.74", 14)));
  EXPECT_EQ(d.attr(8, 8), attr(15, 0));
  EXPECT_EQ(d.text(9), row("   " + repeated("═", 74)));
  EXPECT_EQ(d.text(10), blanks(80));  // not paid: no banner
  e2e::expectPaneShows(s, d);

  // A key: the payment log starts again, now offering the loan as the last file.
  d = k.key("Space");
  EXPECT_EQ(d.text(11, 25, 29), "Name of Data file? [........]");
  EXPECT_EQ(d.text(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  EXPECT_EQ(d.text(2, 1, 18), "HOME    .LOG      ");
  e2e::expectPaneShows(s, d);

  // Enter at the first position: ktmain, at its redrawn menu.
  d = k.key("Enter", {.program = "ktmain"});
  EXPECT_EQ(programExecutable(s), install.bin("ktmain"));
  expectMainMenu(d, false);
  e2e::expectPaneShows(s, d);
  EXPECT_EQ(dataFiles(s), files);

  k.send("x");
  e2e::expectModesRestored(s);
  files.erase(suite::kMarkerFile);
  files[suite::kReturnFlagFile] = " 2 \r\n";
  EXPECT_EQ(dataFiles(s), files);  // nothing went to the printer either
}

// ---- (b) existing, then the next payment -------------------------------------------------

TEST(SuiteJourney, ExistingSetsUpALoanAndThePaymentLogPostsItsNextPayment) {
  SKIP_WITHOUT_TMUX();
  Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  // One shell line, as a user would type it: existing, then ktmain; the modes are recorded
  // between the two as well.
  TmuxSession s(
      TmuxSession::withModeCheck(install.start("existing", {.modeCheck = false}) +
                                 " && stty -g > stty.between && " +
                                 e2e::shellQuote(install.bin("ktmain"))),
      e2e::SessionOptions{.env = {{"KT_PRINTER", "printer.out"}}});
  ASSERT_TRUE(s.started());
  Journey k(s);
  ScreenDump d = k.restart("existing");
  EXPECT_EQ(programExecutable(s), install.bin("existing"));
  EXPECT_EQ(d.text(3, 20, 34), "Existing Mortgage Setup Utility...");
  EXPECT_EQ(d.text(15, 10, 50), "press any key to continue...  or <ESC>ape to quit!");
  EXPECT_EQ(d.attr(3, 20), attr(11, 1));
  e2e::expectPaneShows(s, d);

  d = k.key("Space");
  EXPECT_EQ(d.text(15, 10, 60), blanks(60));
  k.line("Ann Lee");
  k.line("City Bank");
  k.line("100000");
  k.line("10");
  k.line("360");
  d = k.line("24");
  EXPECT_EQ(d.text(13, 29, 8), "__-__-__");
  EXPECT_EQ(d.text(23, 30, 20), "mm-dd-yy or mm/dd/yy");
  k.line("06-01-94");
  d = k.line("95432.17");
  EXPECT_EQ(d.text(23, 20, 44), "data file name (8 characters or less prefix)");
  d = k.line("SMITH");
  EXPECT_EQ(d.text(7, 10, 23), "Borrowers name? Ann Lee");
  EXPECT_EQ(d.text(8, 10, 23), "Lenders name? City Bank");
  EXPECT_EQ(d.text(9, 10, 26), "Original principal? 100000");
  EXPECT_EQ(d.text(12, 10, 27), "Number of payments paid? 24");
  EXPECT_EQ(d.text(13, 10, 27), "Last payment date? 06-01-94");
  EXPECT_EQ(d.text(14, 10, 27), "Balance remaining? 95432.17");
  EXPECT_EQ(d.text(15, 10, 16), "File name? SMITH");
  EXPECT_EQ(d.text(18, 30, 20), "<A>nother, or <Q>uit");
  EXPECT_EQ(d.text(23), blanks(80));
  e2e::expectPaneShows(s, d);

  // The terms, three balance lines (24 paid, the balance held in 32 bits, the date spaced)
  // and an empty log.
  const std::string terms = "Ann Lee\r\nCity Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
  std::map<std::string, std::string> files = freshControlFiles();
  files["SMITH.DAT"] = terms;
  files["SMITH.BAL"] = " 25 \r\n 95432.17 \r\n06 01 94\r\n";
  files["SMITH.LOG"] = "";
  EXPECT_EQ(dataFiles(s), files);

  // Q: existing ends, and the shell starts ktmain afresh at its title screen.
  k.send("q");
  d = k.restart("ktmain");
  EXPECT_EQ(s.readFile("stty.between"), s.modesBefore());
  EXPECT_EQ(programExecutable(s), install.bin("ktmain"));
  EXPECT_EQ(d.text(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
  files[suite::kMarkerFile] = marker();
  EXPECT_EQ(dataFiles(s), files);

  d = k.text("p", {.program = "kt777o"});
  EXPECT_EQ(d.text(2, 1, 18), "SMITH   .LOG      ");
  d = k.line("SMITH");
  d = k.text("e");
  EXPECT_EQ(d.text(1, 1, 31), "║ Mortgagee: Ann Lee ......... ");
  EXPECT_EQ(d.text(6, 3, 28), "Balance:" + blanks(11) + "95,432.17");
  EXPECT_EQ(d.text(7, 3, 28), "Last payment date:  06 01 94");
  e2e::expectPaneShows(s, d);

  // Payment 25 on 07/01/94, Express past the questions, the level payment taken with Enter:
  // one month's interest on 95,432.17.
  k.text("y");
  k.text("070194");
  d = k.key("Enter");
  EXPECT_EQ(d.text(14, 25, 30), "Delete file (SMITH.log)? (Y/N)");
  d = k.key("Enter");
  EXPECT_EQ(d.text(9, 23, 34), "  This payment date:      07/01/94");
  EXPECT_EQ(d.text(10, 25, 34), "Amortized payment:" + blanks(8) + "877.57  ");
  EXPECT_EQ(d.text(11, 25, 32), "Actual payment?   " + blanks(8) + "877.57");
  EXPECT_EQ(d.text(23, 27, 27), "  Default = minimum payment");
  d = k.key("Enter");
  EXPECT_EQ(d.text(11, 25, 32), "Actual payment:" + blanks(11) + "877.57");
  EXPECT_EQ(d.text(12, 25, 32), "Applied to interest:      795.27");
  EXPECT_EQ(d.text(13, 25, 32), "Applied to principal:      82.30");
  EXPECT_EQ(d.text(14, 25, 32), "Previous balance:      95,432.17");
  EXPECT_EQ(d.text(15, 25, 32), "New balance:           95,349.87");
  e2e::expectPaneShows(s, d);
  files[suite::kReturnFlagFile] = " 1 \r\n";
  EXPECT_EQ(dataFiles(s), files);

  d = k.text("y");
  EXPECT_EQ(d.text(12, 29, 24), "Print payment log? (Y/N)");
  files[suite::kLastFileWorked] = "SMITH\r\n";
  files["SMITH.BAL"] = " 26 \r\n 95349.87 \r\n07/01/94\r\n 0 \r\n";
  files["SMITH.LOG"] = logLine(
      {" 25", " 70194", " 10", kLevel, " 795.2680833333333", " 82.30000000000007", " 95349.87"},
      " 70194");
  EXPECT_EQ(dataFiles(s), files);

  // The log to the printer: the loan's heading and its one payment, then the file screen.
  k.text("y");
  d = k.text("p");
  EXPECT_EQ(d.text(11, 25, 29), "Name of Data file? [........]");
  EXPECT_EQ(d.text(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  const auto printed = s.readFile("printer.out");
  EXPECT_EQ(printed,
            "   Ann Lee, Mortgagee\r\n"
            "   City Bank, Mortgagor\r\n"
            "   Principal:   100,000.00   Term:  360 months   Interest: 10.000%\r\n"
            "\r\n"
            "   Pmt                      Amount of    Applied      Applied\r\n"
            "   Num  Date      Int(%)    Payment      to Int.      to Prin.       Balance\r\n"
            "\r\n"
            "   25  07/01/94  10.000%     877.57      795.27        82.30       95,349.87\r\n");
  files["printer.out"] = printed.value_or("");

  d = k.key("Escape", {.program = "ktmain"});
  expectMainMenu(d, false);
  e2e::expectPaneShows(s, d);
  EXPECT_EQ(dataFiles(s), files);

  k.send("x");
  e2e::expectModesRestored(s);
  files.erase(suite::kMarkerFile);
  files[suite::kReturnFlagFile] = " 2 \r\n";
  EXPECT_EQ(dataFiles(s), files);
}

// ---- (c) What-If, the printed schedule, Mortgage 'Magic' ---------------------------------

// One printed detail row: number, month/year, interest, interest to year, principal,
// principal to date, balance, in whole cents.
struct PrintedRow {
  int number = 0, month = 0, year = 0;
  long interest = 0, interestToYear = 0, principal = 0, principalToDate = 0, balance = 0;
};

// The row picture "###   ##/## ###,###.## ##,###,###.## ###,###.## ##,###,###.## ##,###,###.##"
// at printer column 4; nothing when the line is not one.
std::optional<PrintedRow> parsePrintedRow(const std::string& line) {
  if (line.size() != 78 || line.substr(0, 3) != "   " || line[11] != '/') return std::nullopt;
  auto whole = [&](std::size_t at, std::size_t len) -> std::optional<int> {
    const std::string t = line.substr(at, len);
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    for (std::size_t i = first; i < t.size(); ++i)
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
    return std::atoi(t.c_str());
  };
  const auto number = whole(3, 3), month = whole(9, 2), year = whole(12, 2);
  const auto interest = cents(line.substr(14, 11)), toYear = cents(line.substr(25, 14)),
             principal = cents(line.substr(39, 11)), toDate = cents(line.substr(50, 14)),
             balance = cents(line.substr(64, 14));
  if (!number || !month || !year || !interest || !toYear || !principal || !toDate || !balance)
    return std::nullopt;
  return PrintedRow{*number, *month, *year, *interest, *toYear, *principal, *toDate, *balance};
}

TEST(SuiteJourney, WhatIfHandsOverAPrintedScheduleThenMortgageMagic) {
  SKIP_WITHOUT_TMUX();
  Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  // An empty KT_PRINTER: the printer is LPT1.PRN in the data directory.
  TmuxSession s(install.start("ktmain"),
                e2e::SessionOptions{.env = {{"KT_PRINTER", ""}}});
  ASSERT_TRUE(s.started());
  Journey k(s);
  k.restart("ktmain");
  std::map<std::string, std::string> files = freshControlFiles();
  files[suite::kMarkerFile] = marker();

  // What-If: the worked loan, then A at the principal prompt hands it to the schedule.
  ScreenDump d = k.text("w");
  EXPECT_EQ(d.text(5, 12, 15), "W H A T   I F ?");
  k.line("100000");
  k.line("10");
  d = k.line("360");
  EXPECT_EQ(d.text(10, 9, 64), "Principal =      100,000.00  │  Monthly Payments =        877.57");
  EXPECT_EQ(d.text(12, 41, 32), "Total Interest =      215,925.77");
  EXPECT_EQ(d.text(16, 41, 32), "Total of Payments     315,925.77");
  EXPECT_EQ(d.text(22, 10, 59), "         Enter <A> to SAVE FACTORS for Amortization        ");
  e2e::expectPaneShows(s, d);

  d = k.line("a");
  EXPECT_EQ(d.text(4, 12, 57), "K A N T R E L L O   A M O R T I Z A T I O N   S Y S T E M");
  EXPECT_EQ(d.text(9, 17, 13), "Your Company:");
  EXPECT_EQ(d.text(11, 28, 27), "Change name? (Y/N) or <Esc>");
  e2e::expectPaneShows(s, d);

  // A preparer's name (no street: the address stays empty), the client, and the handed-over
  // loan shown without being asked.
  k.text("y");
  k.line("Acme Bank");
  k.line("");
  files[suite::kCompanyFile] = "Acme Bank\r\n";
  d = k.line("Jones");
  EXPECT_EQ(d.text(7, 17, 26), "Amortization by: Acme Bank");
  EXPECT_EQ(d.text(9, 17, 21), "Schedule for:   Jones");
  EXPECT_EQ(d.text(11, 17, 29), "Amount of loan?    100,000.00");  // the figure covers the "$"
  EXPECT_EQ(d.text(12, 17, 28), "Interest rate?     10.00 %  ");
  EXPECT_EQ(d.text(13, 17, 29), "How many months?   360 months");
  EXPECT_EQ(d.text(14, 17, 21), "First payment month? ");
  e2e::expectPaneShows(s, d);
  EXPECT_EQ(dataFiles(s), files);

  k.line("jan");
  d = k.line("1995");
  EXPECT_EQ(d.text(14, 38, 9), "January  ");
  EXPECT_EQ(d.text(15, 37, 6), " 1995 ");
  EXPECT_EQ(d.text(16, 17, 31), "Calculated payment =     877.57");
  k.key("Enter");      // the calculated payment
  k.key("Enter");      // no shorter term
  d = k.key("Enter");  // no February 29ths
  EXPECT_EQ(d.text(17, 38, 1), "Y");
  EXPECT_EQ(d.text(18, 52, 1), "N");
  EXPECT_EQ(d.text(20, 45, 1), "N");
  EXPECT_EQ(d.text(21, 17, 25), "Output to Printer (Y/N)? ");

  const std::string dayBefore = today();
  k.text("y");
  d = k.screen({.row = 23, .col = 5, .text = "Another Schedule? (Y/N)"});
  EXPECT_EQ(d.text(2, 2, 58), "Repaying      100,000.00 at 10.00% interest for 360 months");
  EXPECT_EQ(d.text(6, 2, 75),
            "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE");
  EXPECT_EQ(d.text(21, 1, 75), blanks(38) + "Final Payment =" + blanks(16) + "881.54");
  EXPECT_EQ(d.text(22, 1, 75), blanks(38) + "Total Interest Paid =   " + field("215,929.23", 13));
  EXPECT_EQ(d.text(23, 39, 37), "Unpaid Balance =" + blanks(17) + "0.00");
  e2e::expectPaneShows(s, d);

  // The printout: the headings, every month of the worked schedule and the totals.
  const auto bytes = s.readFile("LPT1.PRN");
  ASSERT_TRUE(bytes);
  const std::vector<std::string> lines = printedLines(*bytes);
  const std::string paymentLine = "   Monthly payment = $ 877.57 " + blanks(31) + "Date: ";
  const std::vector<std::string> head = {
      "\x1bN",
      "   Amortization Schedule prepared by:  Acme Bank",
      "",
      "   For: Jones",
      "",
      "   Repaying  100,000.00 at 10.00% interest amortized over 360 months.",
      paymentLine + dayBefore,
      "   " + std::string(75, '='),
      "",
      "   Pmt.                        Interest                 Principal",
      "   No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE",
      "   " + std::string(75, '-')};
  const std::string dashes = "   " + std::string(75, '-');
  std::vector<std::string> tail = {dashes, "", "   " + std::string(75, '='), ""};
  tail.push_back(blanks(42) + "Final payment =" + blanks(21 - 6) + "881.54");
  tail.push_back(blanks(42) + "Total interest paid =" + blanks(15 - 10) + "215,929.23");
  tail.push_back(blanks(42) + "Total unpaid balance =" + blanks(14 - 4) + "0.00");
  for (int i = 0; i < 9; ++i) tail.push_back("");
  tail.push_back("\x1bN6");
  tail.push_back("\f");
  // 360 rows and a dashed line after each of the 30 Decembers (the last row's among them).
  ASSERT_EQ(lines.size(), head.size() + 360 + 29 + tail.size()) << *bytes;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (i == 6 && lines[i] == paymentLine + today()) continue;  // midnight passed
    EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
  }
  for (std::size_t i = 0; i < tail.size(); ++i)
    EXPECT_EQ(lines[lines.size() - tail.size() + i], tail[i]) << "line " << i + 1 << " of the end";
  EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");

  // Every row follows from the one before: the month, one month's interest on the balance,
  // the level payment split, the sums and the balance; the worked rows exactly.
  std::vector<std::string> rowLines;
  std::size_t at = head.size();
  long balance = 10'000'000, yearInterest = 0, principalSum = 0;
  for (int n = 1; n <= 360; ++n, ++at) {
    const std::string& line = lines[at];
    const auto r = parsePrintedRow(line);
    if (!r) {
      ADD_FAILURE() << "line " << at + 1 << " is no schedule row: '" << line << "'";
      break;
    }
    rowLines.push_back(line);
    const int month = (n - 1) % 12 + 1, year = (95 + (n - 1) / 12) % 100;
    EXPECT_EQ(r->number, n);
    EXPECT_EQ(r->month, month) << "row " << n;
    EXPECT_EQ(r->year, year) << "row " << n;
    const double monthInterest = static_cast<double>(balance) * 10.0 / 1200.0;
    EXPECT_NEAR(static_cast<double>(r->interest), monthInterest, 1.0) << "row " << n;
    if (n < 360) {
      EXPECT_EQ(r->interest + r->principal, 87757) << "row " << n;
    }
    yearInterest += r->interest;
    principalSum += r->principal;
    EXPECT_NEAR(r->interestToYear, yearInterest, 1) << "row " << n;
    EXPECT_NEAR(r->principalToDate, principalSum, 1) << "row " << n;
    EXPECT_NEAR(r->balance, balance - r->principal, 1) << "row " << n;
    balance = r->balance;
    if (month == 12) {
      yearInterest = 0;
      if (n < 360) {
        ++at;
        EXPECT_EQ(lines[at], dashes) << "after row " << n;
      }
    }
  }
  ASSERT_EQ(rowLines.size(), 360u);
  EXPECT_EQ(rowLines[0],
            "     1    1/95     833.33        833.33      44.24         44.24     99,955.76");
  EXPECT_EQ(rowLines[1].substr(14, 11), "     832.96");
  const auto last = parsePrintedRow(rowLines[359]);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->interest, 729);
  EXPECT_EQ(last->principal, 87425);
  EXPECT_EQ(last->principalToDate, 10'000'000);
  EXPECT_EQ(last->balance, 0);
  // The screen keeps the last page, the same figures under the screen's picture.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(d.text(8 + i, 1, 76), rowLines[348 + static_cast<std::size_t>(i)].substr(2));
  files["LPT1.PRN"] = *bytes;

  // Another: the preparer screen again, with the name kept; Esc there is the main menu.
  d = k.text("y");
  EXPECT_EQ(d.text(9, 17, 13), "Your Company:");
  EXPECT_EQ(d.text(9, 32, 9), "Acme Bank");
  EXPECT_EQ(d.text(11, 28, 27), "Change name? (Y/N) or <Esc>");
  d = k.key("Escape");
  expectMainMenu(d, true);
  e2e::expectPaneShows(s, d);
  EXPECT_EQ(dataFiles(s), files);

  // Mortgage 'Magic': the same loan again, typed, and 1,000 a month proposed.
  d = k.text("m");
  EXPECT_EQ(d.text(5, 1, 19), "         Principal?");
  k.line("100000");
  k.line("10");
  d = k.line("360");
  EXPECT_EQ(d.text(4, 1, 34), "    Payments equal:         877.57");
  k.line("1000");
  d = k.screen({.row = 23, .col = 23, .text = "Select: <A>nother, <N>ew, or <Q>uit "});
  EXPECT_EQ(d.text(4, 40, 14), "      1,001.51");
  EXPECT_EQ(d.text(7, 40, 34), "           215    │          (145)");
  EXPECT_EQ(d.text(9, 5, 69),
            "Total Interest:     215,925.77    │    115,324.93    │   (100,600.83)");
  EXPECT_EQ(d.text(12, 19, 42), "Pay-off is 12 years and  1 month early... ");
  EXPECT_EQ(d.text(14, 19, 42), "EXCESS OF PAYMENTS ANNUAL YIELD =   21.07%");
  e2e::expectPaneShows(s, d);

  d = k.text("q");
  expectMainMenu(d, true);
  e2e::expectPaneShows(s, d);

  k.send("x");
  e2e::expectModesRestored(s);
  files.erase(suite::kMarkerFile);
  EXPECT_EQ(dataFiles(s), files);
}

}  // namespace
