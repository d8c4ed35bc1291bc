// Every loan on file can be exported: the listing leaves out only the loans that are not sound,
// naming each, a log the original suite wrote with dates that are no calendar dates keeps
// them as the files hold them (only a journal, which must date its lines, refuses it), and
// names in code page 437 come out in UTF-8 and are found by it.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/export/export_fixture.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;

const std::string kTerms = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
const std::string kHeader =
    "name,borrower,lender,amount_financed,rate,term,next_payment,balance,last_payment_date\r\n";

// Three payments that chain, each dated as the log holds the date.
std::string logOf(const std::string& date1, const std::string& date2, const std::string& date3) {
  return " 1  " + date1 + "  10  877.5715700887988  833.3333333333334  44.24000000000001  " +
         "99955.75999999999  " + date1 + "\r\n" +
         " 2  " + date2 + "  10  877.5715700887988  832.9646666666666  44.61  99911.15  " + date2 +
         "\r\n" +
         " 3  " + date3 + "  10  877.5715700887988  832.5929166666667  44.98  99866.17  " + date3 +
         "\r\n";
}
std::string balanceOf(const std::string& date) {
  return " 4 \r\n 99866.17 \r\n" + date + "\r\n 0 \r\n";
}

class EveryLoanTest : public ::testing::Test {
 protected:
  EveryLoanTest() { prepareDataDirectory(h); }
  void writeLoan(const std::string& name, const std::string& terms, const std::string& balance,
                 const std::string& log) {
    h.writeFile(name + ".DAT", terms);
    h.writeFile(name + ".BAL", balance);
    h.writeFile(name + ".LOG", log);
  }
  std::string soundRow(const std::string& name) const {
    return name + ",John Smith,First Bank,100000.00,10,360,4,99866.17,1994-05-15\r\n";
  }
  Harness h;
};

TEST_F(EveryLoanTest, TheListingNamesEachUnsoundLoanAndListsTheRest) {
  const std::string sound = logOf("31594", "41594", "51594");
  writeLoan("AAA", kTerms, balanceOf("05/15/94"), sound);
  writeLoan("BAD1", kTerms, balanceOf("05/15/94"), sound.substr(0, sound.size() - 30) + "\r\n");
  writeLoan("MMM", kTerms, balanceOf("05/15/94"), sound);
  writeLoan("BAD2", kTerms, " 4 \r\n 12.34 \r\n05/15/94\r\n 0 \r\n", sound);
  writeLoan("BAD3", "John Smith\r\nFirst Bank\r\n 100000 \r\n", balanceOf("05/15/94"), sound);
  writeLoan("ZZZ", kTerms, balanceOf("05/15/94"), sound);
  const std::string refused =
      "ktexport: BAD1.LOG line 3: Input past end of file\n"
      "ktexport: BAD2.BAL line 2: the balance 12.34 is not the 99866.17 that BAD2.LOG ends with\n"
      "ktexport: BAD3.DAT line 4: Input past end of file\n";
  const std::string rows = soundRow("AAA") + soundRow("MMM") + soundRow("ZZZ");

  const Exported e = exportIn(h.dir(), {"loans"});
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.out, kHeader + rows);
  EXPECT_EQ(e.err, refused);
  // To a file the rows go whole, the refusals to standard error all the same.
  const fs::path out = h.dir() / "out" / "loans.csv";
  fs::create_directory(out.parent_path());
  const Exported toFile = exportIn(h.dir(), {"loans", "-o", out.string()});
  EXPECT_EQ(toFile.status, 1);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(toFile.err, refused);
  EXPECT_EQ(h.file("out/loans.csv"), kHeader + rows);
  // Mended, the listing is whole and says nothing.
  writeLoan("BAD1", kTerms, balanceOf("05/15/94"), sound);
  for (const char* f : {"BAD2.DAT", "BAD2.BAL", "BAD2.LOG", "BAD3.DAT", "BAD3.BAL", "BAD3.LOG"})
    h.removeFile(f);
  const Exported mended = exportIn(h.dir(), {"loans", "--format", "tsv"});
  EXPECT_EQ(mended.status, 0);
  EXPECT_EQ(mended.err, "");
  EXPECT_EQ(std::count(mended.out.begin(), mended.out.end(), '\n'), 5);
}

// What the original suite's payment log took as a date: any six characters.
struct OldDate {
  const char* typed;     // at the date mask, as the balance file holds it
  const char* inTheLog;  // the mmddyy number the log holds
  const char* exported;  // the date column
};

TEST_F(EveryLoanTest, DatesThatAreNoCalendarDatesAreKeptAsTheFilesHoldThem) {
  const std::vector<OldDate> dates = {
      {"02/30/94", "23094", "02/30/94"},
      {"00/00/00", "0", "00/00/00"},
      {"99/99/99", "999999", "99/99/99"},
      {"zz/zz/zz", "0", "00/00/00"},
      // Read as 1E0500, a number past any 32-bit figure: the log holds its 7 digits.
      {"1E/05/00", "3.402823E+38", "3.402823E+38"},
  };
  for (const OldDate& d : dates) {
    SCOPED_TRACE(d.typed);
    // The odd date in the middle of the log, and again as the last payment.
    writeLoan("OLD", kTerms, balanceOf(d.typed), logOf("31594", d.inTheLog, d.inTheLog));
    const Exported csv = exportIn(h.dir(), {"log", "OLD"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    const std::string row2 = std::string("2,") + d.exported + ",10,877.57,832.96,44.61,99911.15";
    EXPECT_EQ(csv.out, "payment,date,rate,amount,interest,principal,balance\r\n"
                       "1,1994-03-15,10,877.57,833.33,44.24,99955.76\r\n" +
                           row2 + "\r\n3," + d.exported + ",10,877.57,832.59,44.98,99866.17\r\n");
    const Exported tsv = exportIn(h.dir(), {"log", "OLD", "--format", "tsv"});
    EXPECT_EQ(tsv.status, 0);
    EXPECT_NE(tsv.out.find(std::string("\n2\t") + d.exported + "\t10\t"), std::string::npos);
    // The listing's last payment date is the balance file's text.
    const Exported loans = exportIn(h.dir(), {"loans"});
    EXPECT_EQ(loans.status, 0) << loans.err;
    EXPECT_EQ(loans.out, kHeader + "OLD,John Smith,First Bank,100000.00,10,360,4,99866.17," +
                             d.typed + "\r\n");
    // A journal must date every transaction: the first line it cannot date is named.
    for (const char* format : {"hledger", "ledger", "beancount"}) {
      SCOPED_TRACE(format);
      const fs::path out = h.dir() / "out.journal";
      const Exported j = exportIn(h.dir(), {"log", "OLD", "--format", format, "-o", out.string()});
      EXPECT_EQ(j.status, 1);
      EXPECT_EQ(j.err, std::string("ktexport: OLD.LOG line 2: ") + d.exported + " is not a date\n");
      EXPECT_FALSE(fs::exists(out));
    }
  }
  // A loan with no payments opens its journal on the balance file's date.
  writeLoan("OLD", kTerms, " 1 \r\n 100000 \r\n02/30/94\r\n", "");
  const Exported empty = exportIn(h.dir(), {"log", "OLD", "--format", "ledger"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.err, "ktexport: OLD.BAL line 3: '02/30/94' is not a date\n");
  EXPECT_EQ(exportIn(h.dir(), {"loans"}).out,
            kHeader + "OLD,John Smith,First Bank,100000.00,10,360,1,100000.00,02/30/94\r\n");
  // The balance file still has to name the log's last date.
  writeLoan("OLD", kTerms, balanceOf("02/31/94"), logOf("31594", "41594", "23094"));
  EXPECT_EQ(exportIn(h.dir(), {"log", "OLD"}).err,
            "ktexport: OLD.BAL line 3: the date of the last payment 02/31/94 is not the 02/30/94 "
            "that OLD.LOG ends with\n");
}

TEST_F(EveryLoanTest, NamesInCodePage437AreWrittenInUtf8AndFoundByIt) {
  const std::string onDisk = "SM\x99RG\x8FS";  // SMÖRGÅS
  const std::string terms = "J\x94rg M\x81ller\r\nCaf\x82 Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
  const std::string log = logOf("31594", "41594", "51594");
  writeLoan(onDisk, terms, balanceOf("05/15/94"), log);
  const Exported loans = exportIn(h.dir(), {"loans"});
  EXPECT_EQ(loans.status, 0) << loans.err;
  EXPECT_EQ(loans.out, kHeader +
                           "SM\u00d6RG\u00c5S,J\u00f6rg M\u00fcller,Caf\u00e9 Bank,100000.00,10,"
                           "360,4,99866.17,1994-05-15\r\n");
  // Found by the name the listing gives, and by the bytes on disk.
  const Exported byUtf8 = exportIn(h.dir(), {"log", "SM\u00d6RG\u00c5S"});
  EXPECT_EQ(byUtf8.status, 0) << byUtf8.err;
  EXPECT_EQ(byUtf8.out, exportIn(h.dir(), {"log", onDisk}).out);
  EXPECT_EQ(exportIn(h.dir(), {"log", "sm\u00d6rg\u00c5s"}).status, 0);
  const Exported journal = exportIn(h.dir(), {"log", "SM\u00d6RG\u00c5S", "--format", "hledger"});
  EXPECT_EQ(journal.status, 0) << journal.err;
  EXPECT_EQ(journal.out.rfind("; Loan SM\u00d6RG\u00c5S: J\u00f6rg M\u00fcller to Caf\u00e9 Bank, "
                              "written by ktexport from SM\u00d6RG\u00c5S.LOG\n",
                              0),
            0u)
      << journal.out;
  EXPECT_NE(journal.out.find("Liabilities:Mortgage:SM-RG-S "), std::string::npos);
  EXPECT_NE(journal.out.find("* (1) Caf\u00e9 Bank | Payment 1\n"), std::string::npos);
  // A character the code page has not names no loan on disk.
  EXPECT_EQ(exportIn(h.dir(), {"log", "SM\u20acRG"}).err,
            "ktexport: no loan SM\u20acRG in " + h.dir().string() + "\n");
  // A damaged one is named in UTF-8 too.
  h.writeFile(onDisk + ".BAL", " 4 \r\n 99866.17 \r\n");
  EXPECT_EQ(exportIn(h.dir(), {"loans"}).err,
            "ktexport: SM\u00d6RG\u00c5S.BAL line 3: Input past end of file\n");
}

}  // namespace
}  // namespace export_test
