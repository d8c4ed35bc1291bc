#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/disk_files.h"
#include "console/files.h"
#include "console/number_text.h"
#include "export/ktexport.h"
#include "records/loan_files.h"
#include "figures/payment_figures.h"
#include "tests/support/harness.h"

namespace {

// A loan of 2,000,000 at 0.5 % for 6,000 months posted 5,000 times at its level payment, each
// posting split and written as kt777o splits and writes it.
void writeLongLoan(const std::filesystem::path& dir) {
  platform::DiskFiles files(dir);
  const figures::LoanTerms terms{"Big Borrower", "Long Bank", 2000000, 0.5, 6000};
  const double amount =
      figures::amortizedPayment(terms.loanAmount, terms.interestRate, terms.contractMonths);
  records::writeTerms(files, "BENCH", terms);
  double balance = terms.loanAmount;
  std::string log;
  std::string lastDate;  // mm/dd/yy, as the posting's date entry took it
  for (int n = 1; n <= 5000; ++n) {
    const figures::PaymentSplit split = figures::splitPayment(balance, terms.interestRate, amount);
    figures::PaymentRecord r;
    r.paymentNumber = static_cast<float>(n);
    const int month = (n - 1) % 12 + 1, year = (94 + (n - 1) / 12) % 100;
    r.dateNumber = static_cast<float>(month * 10000 + 15 * 100 + year);
    r.recordRate = terms.interestRate;
    r.paymentAmount = amount;
    r.interestApplied = split.interest;
    r.principalApplied = split.principal;
    r.newBalance = split.newBalance;
    r.dateText = console::numberText(r.dateNumber);
    log += records::paymentRecordBytes(r);
    balance = split.newBalance;
    char date[9];
    std::snprintf(date, sizeof date, "%02d/15/%02d", month, year);
    lastDate = date;
  }
  // One append of the bytes the 5,000 postings leave: appending each costs seconds.
  files.append(records::logFile("BENCH"), log);
  // The balance file the last posting leaves: next number, new balance, its date and amount.
  records::writeBalance(files, "BENCH", {5001, balance, lastDate, amount});
}

// ktexport log of a 5,000-posting log, from the arguments to the bytes of standard output.
void BM_ExportLog5000(benchmark::State& state, const char* format) {
  kt::test::Harness h;
  h.writeFile("KT1035.CXX", "\r\n");  // a data directory, as ktexport wants
  writeLongLoan(h.dir());
  const std::vector<std::string> args = {"-C",    h.dir().string(), "log",
                                         "BENCH", "--format",       format};
  for (auto _ : state) {
    const ktexport::ExportResult r = ktexport::runExport(args, 2026, 1);
    if (r.status != 0) {
      state.SkipWithError(r.err.c_str());
      break;
    }
    benchmark::DoNotOptimize(r.out.data());
  }
}
BENCHMARK_CAPTURE(BM_ExportLog5000, csv, "csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportLog5000, hledger, "hledger")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportLog5000, beancount, "beancount")->Unit(benchmark::kMillisecond);

}  // namespace
