// The schedule export against the printed schedule of the same loan in ktmain: every row, the
// year's interest column, the February 29ths, the mortgage term's unpaid balance and the
// totals, each to the cent the printout shows.
#include <cmath>
#include <string>
#include <vector>

#include "tests/export/export_fixture.h"
#include "tests/main/amortization_fixture.h"

namespace export_test {
namespace {

using amort_test::Loan;

// Pairs each loan as it is typed into ktmain with the ktexport arguments for the same loan, and
// compares what the two produce. The parameterized test runs the printed schedule first, then
// exports with --as-printed and sets the rows and totals side by side. The remaining tests need no
// printout: they call runExport in-process and hold it to fixed figures, first for --as-printed
// and then for the default schedule, whose rows must also add up among themselves.
struct ScheduleCase {
  const char* what;
  Loan loan;
  std::vector<std::string> args;  // of ktexport schedule
};

// Nothing derives the arguments from the Loan or the other way round, so a change to one side of a
// case must be made on the other. The cases that leave the Loan's amount, rate, months and start
// alone rely on its defaults being those in `worked`.
std::vector<ScheduleCase> scheduleCases() {
  auto loan = [](auto change) {
    Loan l;
    // The comparison reads printed lines, so every case turns the printer on before its own
    // changes.
    l.printer = true;
    change(l);
    return l;
  };
  const std::vector<std::string> worked = {"--principal", "100000", "--rate",  "10",
                                           "--months",    "360",    "--first", "01/1995"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = worked;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  return {
      {"WorkedExample", loan([](Loan&) {}), worked},
      {"February29ths", loan([](Loan& l) { l.feb29 = true; }), with({"--feb29"})},
      {"MortgageTermOf60", loan([](Loan& l) { l.term = "60"; }), with({"--term", "60"})},
      {"TwentyYearsFromMarch1996",
       loan([](Loan& l) {
         l.principal = "150000", l.rate = "7.25", l.months = "240", l.month = "mar";
         l.year = "1996";
       }),
       {"--principal", "150000", "--rate", "7.25", "--months", "240", "--first", "03/1996"}},
      {"AcrossTheCenturyWithFebruary29ths",
       loan([](Loan& l) {
         // 36 payments from December 1999 run to November 2002, so the two-digit year goes from 99
         // to 00 after the first row, and February 2000 is the one leap February among them.
         l.principal = "25000", l.rate = "9.125", l.months = "36", l.month = "dec";
         l.year = "1999", l.feb29 = true;
       }),
       {"--principal", "25000", "--rate", "9.125", "--months", "36", "--first", "12/1999",
        "--feb29"}},
      {"TwoMonths",
       loan([](Loan& l) {
         // The year is typed with two digits here and given to ktexport as 2007. The second
         // payment falls in January, so the year's interest starts again on the last row.
         l.principal = "5000", l.rate = "8.375", l.months = "2", l.month = "dec", l.year = "07";
       }),
       {"--principal", "5000", "--rate", "8.375", "--months", "2", "--first", "12/2007"}},
  };
}

class ScheduleExportTest : public amort_test::ScheduleTest,
                           public ::testing::WithParamInterface<ScheduleCase> {
 protected:
  // The printed figure after the label of a totals line.
  std::string printedTotal(const std::string& label) const {
    // The first line holding the label decides, and only the first word after it is taken. Without
    // such a line the result is empty, which shows up as a mismatch in the caller's comparison.
    for (const std::string& l : printedLines())
      if (const std::size_t at = l.find(label); at != std::string::npos)
        return plain(words(l.substr(at + label.size()))[0]);
    return "";
  }
};

TEST_P(ScheduleExportTest, EveryRowAndTotalAsPrinted) {
  const ScheduleCase& c = GetParam();
  runSchedule(c.loan);
  // The printout is read only once ktmain has finished the schedule and asks for another.
  ASSERT_TRUE(waitsForAnotherSchedule());
  // Without --as-printed the export would be the lender's schedule, which has other columns and
  // can differ from the printout by a cent.
  std::vector<std::string> args = {"schedule", "--as-printed"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Exported rows = exportIn(h.dir(), args);
  ASSERT_EQ(rows.status, 0) << rows.err;
  const auto exported = csvRows(rows.out);
  // Stops the test on a mismatch, since the loop looks up a printed row for each exported one.
  ASSERT_EQ(static_cast<int>(exported.size()), printedRowCount());
  for (std::size_t k = 0; k < exported.size(); ++k) {
    const auto& r = exported[k];
    // The printed row: the number, Mo/Yr (month and two-digit year at fixed columns), then
    // the five figures.
    const std::string line = printedRowOf(static_cast<int>(k) + 1);
    // The fixed columns cut out below hold only for a row of the full width.
    ASSERT_EQ(line.size(), 78u);
    // The empty second item stands for Mo/Yr, which is compared apart, so the five figures land at
    // 2 to 6: 2 + 5 = 7 items.
    std::vector<std::string> printed = {words(line.substr(0, 6))[0], ""};
    for (const std::string& w : words(line.substr(14))) printed.push_back(w);
    SCOPED_TRACE("payment " + r.at("payment"));
    ASSERT_EQ(printed.size(), 7u);
    EXPECT_EQ(r.at("payment"), printed[0]);
    const std::string month = r.at("month");
    // Compared as numbers, so a month padded with a blank equals one padded with a zero; for
    // 1995-01 the pieces are 01 and 95.
    EXPECT_EQ(std::stoi(month.substr(5, 2)), std::stoi(line.substr(9, 2)));
    EXPECT_EQ(std::stoi(month.substr(2, 2)), std::stoi(line.substr(12, 2)));
    EXPECT_EQ(r.at("interest"), plain(printed[2]));
    EXPECT_EQ(r.at("interest_to_year"), plain(printed[3]));
    EXPECT_EQ(r.at("principal"), plain(printed[4]));
    EXPECT_EQ(r.at("principal_to_date"), plain(printed[5]));
    EXPECT_EQ(r.at("balance"), plain(printed[6]));
  }
  args.push_back("--totals");
  const auto totals = csvRows(exportIn(h.dir(), args).out);
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals[0].at("final_payment"), printedTotal("Final payment ="));
  EXPECT_EQ(totals[0].at("total_interest_paid"), printedTotal("Total interest paid ="));
  EXPECT_EQ(totals[0].at("unpaid_balance"), printedTotal("Total unpaid balance ="));
}

// The case's `what` becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loans, ScheduleExportTest, ::testing::ValuesIn(scheduleCases()),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ScheduleExport, TheFiguresOfTheWorkedExampleAndItsTerm) {
  const auto run = [](std::vector<std::string> args) {
    // The common loan goes in front, so what a call passes is added after it.
    args.insert(args.begin(), {"schedule", "--as-printed", "--principal", "100000", "--rate",
                               "10", "--months", "360", "--first", "01/1995"});
    return ktexport::runExport(args, 2026, 1).out;
  };
  const Records rows = csvRecords(run({}));
  // The header is record 0, so 360 payments make 361 records and a payment's number is its index.
  ASSERT_EQ(rows.size(), 361u);
  // 100,000 at 10 % gives 833.33 of interest for a month; the payment of 877.57 leaves 44.24 for
  // principal.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "1995-01", "833.33", "833.33", "44.24", "44.24",
                                               "99955.76"}));
  // The last payment clears the balance: 7.29 + 874.25 = 881.54, the final payment in the totals
  // below.
  EXPECT_EQ(rows[360], (std::vector<std::string>{"360", "2024-12", "7.29", "549.29", "874.25",
                                                 "100000.00", "0.00"}));
  EXPECT_EQ(run({"--totals"}),
            "final_payment,total_interest_paid,unpaid_balance\r\n"
            "881.54,215929.23,0.00\r\n");
  // 60 payments of 877.57 come to 52,654.20; less 49,228.61 of interest, 3,425.59 is repaid and
  // 96,574.41 stays unpaid.
  EXPECT_EQ(run({"--term", "60", "--totals"}),
            "final_payment,total_interest_paid,unpaid_balance\r\n"
            "877.57,49228.61,96574.41\r\n");
  // Without a first month: the month after today's (both schedules).
  const Records next =
      csvRecords(ktexport::runExport(
                     {"schedule", "--principal", "1000", "--rate", "5", "--months", "2"}, 2025, 12)
                     .out);
  // Today is given as December 2025, so the next month must also carry into the new year.
  EXPECT_EQ(next[1][1], "2026-01");
  EXPECT_EQ(next[2][1], "2026-02");
}

// The lender's schedule, the default: every row adds up to the cent, the totals are the sums
// of the rows; where the printout's 32-bit figures slip a cent (row 195 of 150,000 at 6.5 %:
// 103,638.84 - 386.72 shown as 103,252.13), the lender's row does not. Rows worked in decimal
// arithmetic apart from this code.
TEST(ScheduleExport, TheLendersScheduleAddsUpOnEveryRow) {
  // `loan` must begin with --principal and its value, because the test takes the opening balance
  // from the second item. The first field of each row in `some` is its payment number, which also
  // serves as its index in the export.
  struct Case {
    std::vector<std::string> loan;
    std::size_t rows;
    std::vector<std::vector<std::string>> some;  // rows that must read so
    std::string totals;
  };
  const Case cases[] = {
      {{"--principal", "150000", "--rate", "6.5", "--months", "360", "--first", "01/2027"},
       360,
       {{"1", "2027-01", "948.10", "812.50", "135.60", "149864.40"},
        {"195", "2043-03", "948.10", "561.38", "386.72", "103252.12"},
        {"360", "2056-12", "950.11", "5.12", "944.99", "0.00"}},
       "360,341318.01,191318.01,150000.00,950.11,0.00"},
      {{"--principal", "99999.99", "--rate", "17.9", "--months", "61", "--first", "01/2027"},
       61,
       {{"51", "2031-03", "2508.15", "376.97", "2131.18", "23140.76"},
        {"61", "2032-01", "2508.05", "36.86", "2471.19", "0.00"}},
       "61,152997.05,52997.06,99999.99,2508.05,0.00"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"schedule"};
    args.insert(args.end(), c.loan.begin(), c.loan.end());
    SCOPED_TRACE(c.loan[1]);
    const auto e = ktexport::runExport(args, 2026, 1);
    ASSERT_EQ(e.status, 0) << e.err;
    const Records rows = csvRecords(e.out);
    ASSERT_EQ(rows.size(), c.rows + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"payment", "month", "amount", "interest",
                                                 "principal", "balance"}));
    for (const auto& want : c.some) EXPECT_EQ(rows[std::stoul(want[0])], want);
    // Each row in whole cents: interest + principal = amount, before - principal = after.
    auto cents = [](const std::string& s) { return std::llround(std::stod(s) * 100); };
    long long before = cents(c.loan[1]), paid = 0, interest = 0, principal = 0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
      const auto& r = rows[k];
      EXPECT_EQ(cents(r[3]) + cents(r[4]), cents(r[2])) << r[0];
      EXPECT_EQ(before - cents(r[4]), cents(r[5])) << r[0];
      // The next row is checked against the balance as exported, so a slip is reported at the row
      // where it happens.
      before = cents(r[5]);
      paid += cents(r[2]), interest += cents(r[3]), principal += cents(r[4]);
    }
    args.push_back("--totals");
    const Records totals = csvRecords(ktexport::runExport(args, 2026, 1).out);
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0], (std::vector<std::string>{"payments", "total_paid", "total_interest",
                                                   "total_principal", "final_payment",
                                                   "unpaid_balance"}));
    std::string line;
    for (const std::string& f : totals[1]) line += (line.empty() ? "" : ",") + f;
    EXPECT_EQ(line, c.totals);
    // The totals must equal the sums of the exported rows as well as the fixed text above.
    EXPECT_EQ(cents(totals[1][1]), paid);
    EXPECT_EQ(cents(totals[1][2]), interest);
    EXPECT_EQ(cents(totals[1][3]), principal);
  }
  // A mortgage term: the run stops, the balance left unpaid.
  const Records term = csvRecords(
      ktexport::runExport({"schedule", "--principal", "100000", "--rate", "10", "--months", "360",
                           "--first", "01/1995", "--term", "60", "--totals"},
                          2026, 1)
          .out);
  ASSERT_EQ(term.size(), 2u);
  EXPECT_EQ(term[1][0], "60");
  // At the end of a term the last payment is an ordinary one; the balance is reported, not added
  // to it.
  EXPECT_EQ(term[1][4], "877.57");
  EXPECT_EQ(term[1][5], "96574.41");
}

}  // namespace
}  // namespace export_test
