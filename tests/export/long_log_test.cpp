// A log longer than what ktexport reads of it at a time: its lines are numbered, refused and
// written as one whole reading would have them, and a refused log writes nothing at all to
// standard output, even where the line it refuses comes long after the first rows.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/number_text.h"
#include "export/ktexport.h"
#include "platform/disk_files.h"
#include "records/loan_files.h"
#include "tests/export/export_fixture.h"

namespace export_test {
namespace {

// 1,200 payments of 100.00, all principal, one a month from 01/15/51 to 12/15/50: some
// 130 KB of log, more than one window. `month` gives each payment's month from 0.
struct LongLog {
  int payments = 1200;
  std::vector<int> month;
  std::vector<std::string> lines;
  double balance = 200000;

  LongLog() {
    for (int k = 0; k < payments; ++k) month.push_back(k);
  }
  static std::string mmddyy(int m) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/15/%02d", m % 12 + 1, (51 + m / 12) % 100);
    return text;
  }
  void build() {
    lines.clear();
    double b = 200000;
    for (int k = 0; k < payments; ++k) {
      figures::PaymentRecord r;
      r.paymentNumber = static_cast<float>(k + 1);
      const int m = month[static_cast<std::size_t>(k)];
      r.dateNumber = static_cast<float>((m % 12 + 1) * 10000 + 1500 + (51 + m / 12) % 100);
      r.recordRate = 0;
      r.paymentAmount = 100;
      r.interestApplied = 0;
      r.principalApplied = 100;
      r.newBalance = b -= 100;
      r.dateText = console::numberText(r.dateNumber);
      lines.push_back(records::paymentRecordBytes(r));
    }
    balance = b;
  }
  void write(Harness& h, const std::string& log) const {
    prepareDataDirectory(h);
    platform::DiskFiles files(h.dir());
    records::writeTerms(files, "LONG", {"Long Borrower", "Long Bank", 200000, 0, 2000});
    records::writeBalance(files, "LONG",
                          {static_cast<float>(payments + 1), balance,
                           mmddyy(month.back()), 100});
    h.writeFile("LONG.LOG", log);
  }
  std::string joined() const {
    std::string log;
    for (const std::string& l : lines) log += l;
    return log;
  }
};

// Every write ktexport makes to standard output, as it makes it.
class Recorded final : public ktexport::Output {
 public:
  void write(std::string_view bytes) override { written += bytes; }
  void finish() override {}
  void abandon() override {}
  std::string written;
};

struct Streamed {
  int status = 0;
  std::string out, err;
};

Streamed streamIn(Harness& h, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-C", h.dir().string()};
  all.insert(all.end(), args.begin(), args.end());
  Recorded out;
  Streamed s;
  s.status = ktexport::runExport(all, 2026, 1, out, s.err);
  s.out = out.written;
  return s;
}

TEST(LongLogTest, LinesPastTheFirstWindowAreRefusedByTheirNumberAndNothingIsWritten) {
  LongLog log;
  log.build();
  struct Case {
    const char* what;
    int line;             // from 1: the line changed
    std::string replaced;  // its new text, line end included
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no number", 1100, " x 1 2 3 4 5 6 7\r\n", "LONG.LOG line 1100: an item that is not a number"},
      {"a blank line", 1100, "  \r\n", "LONG.LOG line 1100: Input past end of file"},
      {"a number that does not follow", 1100, log.lines[4],
       "LONG.LOG line 1100: payment 5 does not follow payment 1099"},
  };
  for (const Case& c : cases) {
    Harness h;
    std::vector<std::string> lines = log.lines;
    lines[static_cast<std::size_t>(c.line - 1)] = c.replaced;
    std::string text;
    for (const std::string& l : lines) text += l;
    log.write(h, text);
    for (const char* format : {"csv", "hledger"}) {
      const Streamed s = streamIn(h, {"log", "LONG", "--format", format});
      EXPECT_EQ(s.status, 1) << c.what;
      EXPECT_EQ(s.err, "ktexport: " + c.message + "\n") << c.what;
      EXPECT_EQ(s.out, "") << c.what << " " << format;
    }
  }
  // A line that does not read comes before an earlier one that does not follow, as a whole
  // reading finds it.
  Harness h;
  std::vector<std::string> lines = log.lines;
  lines[9] = log.lines[2];
  lines[1150] = " 1 2\r\n";
  std::string text;
  for (const std::string& l : lines) text += l;
  log.write(h, text);
  EXPECT_EQ(streamIn(h, {"log", "LONG"}).err,
            "ktexport: LONG.LOG line 1151: Input past end of file\n");
}

// CR LF, a lone CR and a lone LF end a line wherever a window ends; blank lines and what
// follows the code 26 at the end are no lines.
TEST(LongLogTest, EveryLineEndAndTheEndOfTheFileReadAsOneWholeReading) {
  LongLog log;
  log.build();
  Harness h;
  log.write(h, log.joined());
  const Streamed whole = streamIn(h, {"log", "LONG"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), 1201);
  for (const char* end : {"\r", "\n"}) {
    std::string text;
    for (std::string l : log.lines) text += l.substr(0, l.size() - 2) + end;
    log.write(h, text + "  \r\n\r\n\t\r\n\x1a" "junk");
    const Streamed s = streamIn(h, {"log", "LONG"});
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, whole.out);
  }
}

// The tools check the liability after a payment only where no payment above it is dated
// later and none below it earlier: a payment dated back near the end takes the assertions
// from every payment above it dated after it, however far up.
TEST(LongLogTest, APaymentDatedBackTakesTheAssertionsOfEveryLaterDatedOneAboveIt) {
  LongLog log;
  log.month[1190] = 100;  // 05/15/59, among the payments of 1959
  log.month[600] = 1199;  // 12/15/50, the last month, halfway down
  log.build();
  Harness h;
  log.write(h, log.joined());
  std::vector<bool> want;
  for (std::size_t i = 0; i < log.month.size(); ++i) {
    bool ok = true;
    for (std::size_t k = 0; k < log.month.size(); ++k)
      if ((k < i && log.month[k] > log.month[i]) || (k > i && log.month[k] < log.month[i]))
        ok = false;
    want.push_back(ok);
  }
  const Streamed s = streamIn(h, {"log", "LONG", "--format", "hledger"});
  ASSERT_EQ(s.status, 0) << s.err;
  std::vector<bool> got;
  for (std::size_t at = s.out.find("    Liabilities:"); at != std::string::npos;
       at = s.out.find("    Liabilities:", at + 1)) {
    const std::size_t end = s.out.find('\n', at);
    got.push_back(s.out.substr(at, end - at).find(" = ") != std::string::npos);
  }
  got.erase(got.begin());  // the opening balance
  EXPECT_EQ(got, want);
  // Payments 102-600 are dated after payment 1191; 601-1199 before payment 601 (payment
  // 1200 shares its month).
  EXPECT_EQ(std::count(want.begin(), want.end(), false), 499 + 599);
}

}  // namespace
}  // namespace export_test
