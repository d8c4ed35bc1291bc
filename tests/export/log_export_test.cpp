// The log export against the log report of the same loan: every row, every year's sums, the
// totals, the balance on file; loans set up in kt777o and in existing, and the posting whose
// interest is half a cent, where the report's row and its sums round differently.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/export/export_fixture.h"

namespace export_test {
namespace {

// 55,000 at 7.375 % for 180 months, posted from October 1994 to March 1996: the minimum, a
// larger amount, 0 (the previous amount), less than the minimum, a negative amount (nothing
// paid, the interest added), a rate change, N at the confirmation, blanks inside a number,
// more than the balance, and the paid contract.
const std::vector<Posting> kMort55 = {
    {"101594", "\r", ""},          {"111594", "600\r", ""},    {"121594", "0\r", ""},
    {"011595", "400\r", ""},       {"021595", "-5\r", ""},     {"031595", "\r", ""},
    {"041595", "1000\r", "8.25"},  {"061595", "750\rn\r", ""}, {"121595", "\r", ""},
    {"011596", "  1 234.5\r", ""}, {"021596", "60000\r", ""},  {"031596", "", ""},
};

// "12/15/94" as ISO 8601, with the report's century rule.
std::string isoOf(const std::string& shown) {
  const std::string yy = shown.substr(6, 2);
  return (yy > "50" ? "19" : "20") + yy + "-" + shown.substr(0, 2) + "-" + shown.substr(3, 2);
}

long long centsOf(const std::string& figure) {
  const std::size_t point = figure.find('.');
  const bool negative = figure[0] == '-';
  const long long whole = std::stoll(figure.substr(negative, point - negative));
  const long long cents = whole * 100 + std::stoll(figure.substr(point + 1));
  return negative ? -cents : cents;
}

std::string centsText(long long c) {
  const std::string sign = c < 0 ? "-" : "";
  if (c < 0) c = -c;
  const std::string frac = std::to_string(c % 100);
  return sign + std::to_string(c / 100) + "." + (frac.size() < 2 ? "0" : "") + frac;
}

class LogExportTest : public ::testing::Test {
 protected:
  void SetUp() override { paymentLogDirectory(h); }
  void TearDown() override { EXPECT_EQ(h.escaped(), ""); }

  std::vector<std::map<std::string, std::string>> exportedLog(const std::string& name) {
    const Exported e = exportIn(h.dir(), {"log", name});
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.err, "");
    return csvRows(e.out);
  }

  // Every row as the report shows it, but for the interest of the rows in `interestShownUp`,
  // which the report's row rounds a cent up; the year lines and the totals from the exported
  // rows' sums; the last balance is the balance file's.
  void expectAgreement(const std::vector<std::map<std::string, std::string>>& rows,
                       const ScreenReport& report, const std::string& balanceFile,
                       const std::vector<std::string>& interestShownUp = {}) {
    ASSERT_EQ(rows.size(), report.payments.size());
    std::map<std::string, std::vector<long long>> years;  // payments, interest, principal
    std::map<std::string, std::string> yearEnd;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE("payment " + rows[k].at("payment"));
      const auto& r = rows[k];
      const auto& shown = report.payments[k];
      EXPECT_EQ(r.at("payment"), shown[0]);
      EXPECT_EQ(r.at("date"), isoOf(shown[1]));
      EXPECT_NEAR(std::stod(r.at("rate")), std::stod(shown[2]), 0.0005);
      EXPECT_EQ(r.at("amount"), shown[3]);
      const bool up = std::find(interestShownUp.begin(), interestShownUp.end(), r.at("payment")) !=
                      interestShownUp.end();
      EXPECT_EQ(centsOf(r.at("interest")) + (up ? 1 : 0), centsOf(shown[4]));
      EXPECT_EQ(r.at("principal"), shown[5]);
      EXPECT_EQ(r.at("balance"), shown[6]);
      // The row adds up, and the balance steps down by the principal.
      EXPECT_EQ(centsOf(r.at("interest")) + centsOf(r.at("principal")), centsOf(r.at("amount")));
      if (k > 0) {
        EXPECT_EQ(centsOf(rows[k - 1].at("balance")) - centsOf(r.at("principal")),
                  centsOf(r.at("balance")));
      }
      auto& sums = years[r.at("date").substr(0, 4)];
      sums.resize(3);
      sums[0] += centsOf(r.at("amount"));
      sums[1] += centsOf(r.at("interest"));
      sums[2] += centsOf(r.at("principal"));
      yearEnd[r.at("date").substr(0, 4)] = r.at("balance");
    }
    ASSERT_EQ(report.years.size(), years.size());
    std::vector<long long> total(3);
    for (const auto& shown : report.years) {
      SCOPED_TRACE("year " + shown[0]);
      const auto& sums = years[shown[0]];
      ASSERT_EQ(sums.size(), 3u);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(centsText(sums[i]), shown[1 + i]);
        total[i] += sums[i];
      }
      EXPECT_EQ(yearEnd[shown[0]], shown[4]);
    }
    if (report.years.size() > 1) {
      ASSERT_EQ(report.totals.size(), 4u);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(centsText(total[i]), report.totals[i]);
      EXPECT_EQ(rows.back().at("balance"), report.totals[3]);
    }
    // The balance file's balance, to the cent.
    const std::string bal = h.file(balanceFile);
    const std::string second = bal.substr(bal.find("\r\n") + 2);
    const double onFile = std::stod(second.substr(0, second.find("\r\n")));
    EXPECT_EQ(centsOf(rows.back().at("balance")), std::llround(onFile * 100));
  }

  Harness h;
};

TEST_F(LogExportTest, EveryRowYearAndTotalOfALoanPostedInKt777o) {
  postNewLoan(h, "Mort55", "Ann Lee\rCoastal Bank\r55000\r7.375\r180\r", kMort55);
  const ScreenReport report = readScreenReport(h);
  ASSERT_EQ(report.payments.size(), kMort55.size());
  EXPECT_TRUE(report.paid);
  const auto rows = exportedLog("Mort55");
  expectAgreement(rows, report, "Mort55.BAL");
  // The negative amount paid nothing, and the next Enter took it again as the previous
  // amount, so paid nothing either; the rate change shows from its payment on. From there the
  // postings are those of the payment log's own journey, which types -5 twice.
  EXPECT_EQ(rows[4].at("amount"), "0.00");
  EXPECT_EQ(rows[4].at("principal"), "-333.34");
  EXPECT_EQ(rows[5].at("amount"), "0.00");
  EXPECT_EQ(rows[5].at("rate"), "7.375");
  EXPECT_EQ(rows[6].at("rate"), "8.25");
  EXPECT_EQ(rows.back().at("balance"), "-6535.92");
}

TEST_F(LogExportTest, TheLoanOfExistingCarriesOnFromItsBalance) {
  setUpWithExisting(h, "JANE DOE\rSAVINGS\r50000\r7\r180\r10\r01-01-00\r45000\r", "DOE");
  postToLoan(h, "DOE",
             {{"020100", "\r", ""},
              {"030100", "1000\r", ""},
              {"120100", "\r", ""},
              {"010101", "0\r", ""},
              {"020101", "\r", ""}});
  const ScreenReport report = readScreenReport(h);
  const auto rows = exportedLog("DOE");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].at("payment"), "11");
  // 45,000 at 7 %: 262.50 of interest on the balance existing wrote.
  EXPECT_EQ(rows[0].at("interest"), "262.50");
  EXPECT_EQ(centsOf(rows[0].at("balance")) + centsOf(rows[0].at("principal")), 4500000);
  expectAgreement(rows, report, "DOE.BAL");

  const auto loans = csvRows(exportIn(h.dir(), {"loans"}).out);
  ASSERT_EQ(loans.size(), 1u);
  EXPECT_EQ(loans[0].at("name"), "DOE");
  EXPECT_EQ(loans[0].at("borrower"), "JANE DOE");
  EXPECT_EQ(loans[0].at("amount_financed"), "50000.00");
  EXPECT_EQ(loans[0].at("rate"), "7");
  EXPECT_EQ(loans[0].at("next_payment"), "16");
  EXPECT_EQ(loans[0].at("balance"), rows.back().at("balance"));
  EXPECT_EQ(loans[0].at("last_payment_date"), "2001-02-01");
}

// 201.00 at 6 %: the first month's interest is 1.005. The posting splits the payment with it
// rounded as the suite rounds, to 1.00 (49.00 of principal); the report's row shows 1.01 beside
// that principal, and its year sums count 1.00. The export keeps the posting's cent: its row
// adds up to the amount paid and its sums are the report's.
TEST_F(LogExportTest, AHalfCentOfInterestStaysWhereThePostingPutIt) {
  postNewLoan(h, "HALF", "A\rB\r201\r6\r12\r", {{"011525", "50\r", ""}, {"021525", "50\r", ""}});
  const ScreenReport report = readScreenReport(h);
  ASSERT_EQ(report.payments.size(), 2u);
  EXPECT_EQ(report.payments[0][4], "1.01");
  EXPECT_EQ(report.payments[0][5], "49.00");
  EXPECT_EQ(report.years.at(0)[2], "1.76");
  const auto rows = exportedLog("HALF");
  EXPECT_EQ(rows[0].at("interest"), "1.00");
  EXPECT_EQ(rows[0].at("principal"), "49.00");
  EXPECT_EQ(rows[0].at("balance"), "152.00");
  expectAgreement(rows, report, "HALF.BAL", {"1"});
}

TEST_F(LogExportTest, TsvHoldsTheSameFigures) {
  postNewLoan(h, "SMITH", "John Smith\rFirst Bank\r100000\r10\r360\r",
              {{"031594", "\r", ""}, {"041594", "900\r", ""}});
  EXPECT_EQ(exportIn(h.dir(), {"log", "smith", "--format", "tsv"}).err, "");
  EXPECT_EQ(exportIn(h.dir(), {"log", "smith", "--format", "tsv"}).out,
            "payment\tdate\trate\tamount\tinterest\tprincipal\tbalance\n"
            "1\t1994-03-15\t10\t877.57\t833.33\t44.24\t99955.76\n"
            "2\t1994-04-15\t10\t900.00\t832.96\t67.04\t99888.72\n");
}

}  // namespace
}  // namespace export_test
