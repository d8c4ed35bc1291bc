// The journals checked by the accounting programs themselves in their strict modes: hledger
// check -s and balance, ledger --pedantic --strict balance (which stops at a failed balance
// assertion), bean-check and bean-query, each without a word on standard error; the liability
// ends at minus the balance on file. The same files give the same bytes.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/export/export_fixture.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;

bool haveTools() {
  for (const char* tool : {"hledger", "ledger", "bean-check", "bean-query"})
    if (e2e::runCommand({"sh", "-c", std::string("command -v ") + tool}).status != 0) return false;
  return true;
}

// A checker's run with what it says on standard error too: the strict checks warn there.
e2e::CommandResult checked(std::vector<std::string> argv) {
  argv.insert(argv.begin(), {"sh", "-c", "exec \"$0\" \"$@\" 2>&1"});
  return e2e::runCommand(argv);
}

// The first amount of an output line such as "  -99911.15 USD  Liabilities:Mortgage:X".
std::string firstAmount(const std::string& out) {
  const std::vector<std::string> w = words(out.substr(0, out.find('\n')));
  return w.empty() ? "" : w[0];
}

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTools()) GTEST_SKIP() << "hledger, ledger and beancount are needed (scripts/deps)";
    paymentLogDirectory(h);
    out = h.dir() / "journals";
    fs::create_directory(out);
  }

  std::string journal(const std::string& name, const std::string& format,
                      std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"log", name, "--format", format};
    args.insert(args.end(), extra.begin(), extra.end());
    const Exported e = exportIn(h.dir(), args);
    EXPECT_EQ(e.status, 0) << e.err;
    return e.out;
  }
  std::string written(const std::string& file, const std::string& bytes) {
    const fs::path p = out / file;
    h.writeFile("journals/" + file, bytes);
    return p.string();
  }

  // The balance of NAME.BAL to the cent, negated: where the liability must end.
  std::string minusBalanceOnFile(const std::string& name) {
    const std::string bal = h.file(name + ".BAL");
    const std::string second = bal.substr(bal.find("\r\n") + 2);
    const long long cents = std::llround(-std::stod(second.substr(0, second.find("\r\n"))) * 100);
    const long long magnitude = cents < 0 ? -cents : cents;
    const std::string fraction = std::to_string(magnitude % 100);
    return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
           (fraction.size() < 2 ? "0" : "") + fraction;
  }

  // Every format passes its checker and ends the liability at minus the balance on file.
  void expectChecked(const std::string& name, const std::string& liability) {
    const std::string minus = minusBalanceOnFile(name);
    const std::string hl = written(name + ".journal", journal(name, "hledger"));
    const auto hc = checked({"hledger", "-f", hl, "check", "-s"});
    EXPECT_EQ(hc.status, 0) << hc.out;
    EXPECT_EQ(hc.out, "");
    const auto hb = checked({"hledger", "-f", hl, "balance", "-s", liability, "-N"});
    EXPECT_EQ(hb.status, 0);
    EXPECT_EQ(firstAmount(hb.out), minus) << hb.out;

    const std::string ld = written(name + ".ledger", journal(name, "ledger"));
    const auto lb = checked({"ledger", "--pedantic", "--strict", "-f", ld, "balance", liability});
    EXPECT_EQ(lb.status, 0) << lb.out;
    EXPECT_EQ(firstAmount(lb.out), minus) << lb.out;

    const std::string bc = written(name + ".beancount", journal(name, "beancount"));
    const auto check = checked({"bean-check", bc});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");
    const auto q = e2e::runCommand(
        {"bean-query", "-f", "csv", bc, "SELECT sum(number) WHERE account = '" + liability + "'"});
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(q.out.substr(q.out.find('\n') + 1), minus + "\r\n") << q.out;
  }

  Harness h;
  fs::path out;
};

TEST_F(JournalTest, ALoanPostedInKt777oChecksInAllThreeAndEndsAtItsBalance) {
  postNewLoan(h, "Mort55", "Ann Lee\rCoastal Bank\r55000\r7.375\r180\r",
              {{"101594", "\r", ""},
               {"111594", "600\r", ""},
               {"121594", "-5\r", ""},
               {"011595", "1000\r", "8.25"},
               {"021595", "60000\r", ""},
               {"031595", "", ""}});
  EXPECT_EQ(minusBalanceOnFile("Mort55"), "5344.92");  // paid, and more
  expectChecked("Mort55", "Liabilities:Mortgage:Mort55");
  // Byte for byte again: a second export replaces the first without a change.
  for (const char* format : {"hledger", "ledger", "beancount"})
    EXPECT_EQ(journal("Mort55", format), journal("mort55", format)) << format;
}

TEST_F(JournalTest, TheLoanOfExistingOpensAtTheBalanceExistingWrote) {
  setUpWithExisting(h, "JANE DOE\rSAVINGS\r50000\r7\r180\r10\r01-01-00\r45000\r", "DOE");
  const std::string opening = journal("DOE", "hledger");
  EXPECT_NE(opening.find("2000-01-01 * SAVINGS | Opening balance\n"
                         "    Liabilities:Mortgage:DOE                   -45000.00 USD\n"
                         "    Equity:Opening-Balances                     45000.00 USD\n"),
            std::string::npos)
      << opening;
  expectChecked("DOE", "Liabilities:Mortgage:DOE");
  postToLoan(h, "DOE", {{"020100", "\r", ""}, {"030100", "1000\r", ""}});
  expectChecked("DOE", "Liabilities:Mortgage:DOE");
}

// Dates typed out of order: the tools sort by date, so a balance is asserted only where no
// payment before it is dated later and none after it earlier; the journals still check.
TEST_F(JournalTest, PaymentsOutOfDateOrderStillCheck) {
  postNewLoan(
      h, "SMITH", "John Smith\rFirst Bank\r100000\r10\r360\r",
      {{"031594", "\r", ""}, {"021594", "\r", ""}, {"041594", "\r", ""}, {"041594", "\r", ""}});
  const std::string hl = journal("SMITH", "hledger");
  EXPECT_EQ(hl.find("= -99955.76"), std::string::npos);  // payment 1, dated after payment 2
  EXPECT_EQ(hl.find("= -99911.15"), std::string::npos);  // payment 2, dated before payment 1
  EXPECT_NE(hl.find("= -99866.17"), std::string::npos);
  const std::string bc = journal("SMITH", "beancount");
  EXPECT_EQ(bc.find("balance Liabilities:Mortgage:SMITH  -99866.17"), std::string::npos);
  EXPECT_NE(bc.find("1994-04-16 balance Liabilities:Mortgage:SMITH  -99820.82 ~ 0.00 USD"),
            std::string::npos);
  expectChecked("SMITH", "Liabilities:Mortgage:SMITH");
}

TEST_F(JournalTest, AccountsAndCommodityFromTheOptions) {
  postNewLoan(h, "smith", "John; Smith\rFirst | \"Bank\"\r100000\r10\r360\r",
              {{"031594", "\r", ""}});
  const std::vector<std::string> accounts = {"--liability", "Liabilities:Home:Loan",
                                             "--interest",  "Expenses:Home:Interest",
                                             "--paying",    "Assets:Bank:Current",
                                             "--opening",   "Equity:Start",
                                             "--commodity", "EUR"};
  const std::string hl = journal("smith", "hledger", accounts);
  EXPECT_EQ(hl,
            "; Loan smith: John, Smith to First / 'Bank', written by ktexport from smith.LOG\n\n"
            "account Liabilities:Home:Loan\n"
            "account Expenses:Home:Interest\n"
            "account Assets:Bank:Current\n"
            "account Equity:Start\n"
            "commodity 1000.00 EUR\n\n"
            "1994-03-15 * First / 'Bank' | Opening balance\n"
            "    Liabilities:Home:Loan                     -100000.00 EUR\n"
            "    Equity:Start                               100000.00 EUR\n\n"
            "1994-03-15 * (1) First / 'Bank' | Payment 1\n"
            "    Liabilities:Home:Loan                          44.24 EUR = -99955.76 EUR\n"
            "    Expenses:Home:Interest                        833.33 EUR\n"
            "    Assets:Bank:Current                          -877.57 EUR\n\n");
  std::vector<std::string> noOpen = accounts;
  noOpen.push_back("--no-open");
  const std::string bc = journal("smith", "beancount", noOpen);
  EXPECT_EQ(bc.find(" open "), std::string::npos);
  EXPECT_NE(bc.find("1994-03-15 commodity EUR\n"), std::string::npos);
  EXPECT_NE(bc.find("1994-03-15 * \"First / 'Bank'\" \"Payment 1\"\n  code: \"1\"\n"),
            std::string::npos);
  // The default liability takes the loan's name as an account can hold it.
  EXPECT_NE(journal("smith", "beancount").find("open Liabilities:Mortgage:Smith USD"),
            std::string::npos);
  written("smith.journal", hl);
  EXPECT_EQ(checked({"hledger", "-f", (out / "smith.journal").string(), "check", "-s"}).out, "");
}

// For a main journal that declares the accounts itself: without the declarations the journal
// alone fails the strict checks, and passes them included from a main file that declares.
TEST_F(JournalTest, NoDeclareLeavesTheDeclarationsToTheMainJournal) {
  postNewLoan(h, "HOME", "Ann Lee\rCoastal Bank\r55000\r7.375\r180\r",
              {{"101594", "\r", ""}, {"111594", "600\r", ""}});
  const std::string declarations =
      "account Liabilities:Mortgage:HOME\naccount Expenses:Interest:Mortgage\n"
      "account Assets:Checking\naccount Equity:Opening-Balances\n";
  for (const char* format : {"hledger", "ledger"}) {
    SCOPED_TRACE(format);
    const std::string bare = journal("HOME", format, {"--no-declare"});
    EXPECT_EQ(bare.find("account "), std::string::npos);
    EXPECT_EQ(bare.find("commodity "), std::string::npos);
    written("home.journal", bare);
    const std::string main = written(
        "main.journal", declarations + (std::string(format) == "hledger" ? "commodity 1000.00 USD\n"
                                                                        : "commodity USD\n") +
                            "include home.journal\n");
    const std::vector<std::string> strict =
        std::string(format) == "hledger"
            ? std::vector<std::string>{"hledger", "-f", main, "check", "-s"}
            : std::vector<std::string>{"ledger", "--pedantic", "--strict", "-f", main, "balance"};
    const auto withMain = checked(strict);
    EXPECT_EQ(withMain.status, 0) << withMain.out;
    std::vector<std::string> alone = strict;
    alone[std::string(format) == "hledger" ? 2 : 4] = (out / "home.journal").string();
    EXPECT_NE(checked(alone).status, 0);
  }
  const std::string bc = journal("HOME", "beancount", {"--no-declare"});
  EXPECT_EQ(bc.find(" open "), std::string::npos);
  EXPECT_EQ(bc.find(" commodity "), std::string::npos);
}

}  // namespace
}  // namespace export_test
