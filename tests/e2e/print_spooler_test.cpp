// Printing for real: the installed ktmain in a terminal prints a schedule through
// KT_PRINTER='|ktprint --lp -d QUEUE' to a CUPS queue of the test's own, and the queue's
// cups-pdf writes a PDF with the schedule's pages and text in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/e2e/e2e_checks.h"
#include "tests/e2e/installation.h"
#include "tests/e2e/private_cups.h"

namespace {

using e2e::TmuxSession;

// Runs of blanks as one, lines joined by blanks: the PDF's words in order, whatever its layout.
std::string words(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string w; in >> w;) out += (out.empty() ? "" : " ") + w;
  return out;
}

TEST(PrintSpooler, AScheduleArrivesAsAPdfFromARealCupsQueue) {
  SKIP_WITHOUT_TMUX();
  if (const std::string why = e2e::PrivateCups::unavailable(); !why.empty()) GTEST_SKIP() << why;
  e2e::PrivateCups cups;
  ASSERT_TRUE(cups.running()) << "the test's own cupsd did not start or take the queue\n" << cups.log();
  e2e::Installation install;
  ASSERT_TRUE(install.installed()) << install.report();

  // ktprint found on the PATH as a user's installation has it (tmux keeps its own PATH for
  // the pane, so the shell line sets it).
  TmuxSession s(install.start(
                    "ktmain", {.before = "PATH=" + e2e::shellQuote(install.binDir()) +
                                         ":\"$PATH\"; export PATH; "}),
                e2e::SessionOptions{.env = {{"KT_PRINTER", "|ktprint --lp -d " + cups.queue()},
                                            {"CUPS_SERVER", cups.socket()}}});
  ASSERT_TRUE(s.started());
  e2e::Journey j(s);
  ASSERT_TRUE(j.restart("ktmain"));

  EXPECT_EQ(j.text("A").text(11, 28, 27), "Change name? (Y/N) or <Esc>");
  EXPECT_EQ(j.text("n").text(9, 17, 15), "Client's Name? ");
  for (const char* answer : {"John Smith", "100000", "10", "360", "jan", "1995"}) j.line(answer);
  j.key("Enter");  // the calculated payment
  j.key("Enter");  // no shorter term
  j.key("Enter");  // no February 29ths
  const e2e::ScreenDump d =
      j.text("y", {.row = 23, .col = 5, .text = "Another Schedule? (Y/N)"});  // to the printer
  EXPECT_EQ(d.text(23, 5, 23), "Another Schedule? (Y/N)") << s.screenText();
  EXPECT_EQ(d.text(22, 39, 37), "Total Interest Paid =      215,929.23");
  j.text("n");
  // The printer command takes the whole run's stream: ktprint spools when ktmain ends.
  j.send("x");
  e2e::expectModesRestored(s);
  EXPECT_FALSE(s.readFile("LPT1.PRN"));

  const auto pdf = cups.waitForPdf(std::chrono::seconds(90));
  ASSERT_TRUE(pdf) << "the queue wrote no PDF\n" << cups.log();
  const e2e::CommandResult info = e2e::runCommand({"pdfinfo", pdf->string()});
  ASSERT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("Pages:           8\n"), std::string::npos) << info.out;
  // The queue's paper is A4: the job asks for the PDF's Letter, so nothing is scaled or cropped.
  EXPECT_NE(info.out.find("Page size:       612 x 792 pts (letter)\n"), std::string::npos) << info.out;
  const e2e::CommandResult text = e2e::runCommand({"pdftotext", "-layout", pdf->string(), "-"});
  ASSERT_EQ(text.status, 0);
  const std::string found = words(text.out);
  for (const char* expected :
       {"Repaying 100,000.00 at 10.00% interest amortized over 360 months.",
        "1 1/95 833.33 833.33 44.24 44.24 99,955.76",
        "360 12/24 7.29 549.29 874.25 100,000.00 0.00",
        "Total interest paid = 215,929.23"})
    EXPECT_NE(found.find(expected), std::string::npos) << expected << "\n" << text.out.substr(0, 3000);
}

}  // namespace
