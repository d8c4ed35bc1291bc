// Outside-in checks of existing on loans of our own: 32-bit rate and balance texts (cents
// lost at 100,000 and more, an exponent at ten million), 0 and 37 payments paid, dates typed
// in the template's form, with slashes and short, a rejected number, a refused and a long
// file name; then kt777o opening each loan and posting its next payment. The figures were
// worked out apart from the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "tests/support/harness.h"

namespace kt::test {
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct Loan {
  std::string keys;                // everything after the intro, up to "<A>nother, or <Q>uit"
  std::string name;                // as the files are named
  std::string dateRow;             // row 13 from column 10 after the date entry
  std::string terms, balance;      // as existing writes them
  std::string heading[5];          // kt777o's heading, rows 3 to 7 from column 3
  std::string route;               // kt777o: from the date question to the posting screen
  std::string amount;              // at "Actual payment?"
  std::string amortized;           // 10, 25
  std::string split[4];            // rows 12 to 15 of the confirmation
  std::string terms2, balance2, log2;  // after the posting
};

const std::vector<Loan>& loans() {
  static const std::vector<Loan> rows = {
      // 0 paid, a date in the template's form, a balance over 100,000 losing its cents, a
      // borrower with a comma (quoted so that it reads back whole).
      {"Smith, John\rBay Savings & Loan\r150000\r6.35\r360\r0\r07-01-95\r123456.78\rSMITHJ\r",
       "SMITHJ",
       "Last payment date? 07-01-95",
       "\"Smith, John\"\r\nBay Savings & Loan\r\n 150000 \r\n 6.35 \r\n 360 \r\n",
       " 1 \r\n 123456.8 \r\n07 01 95\r\n",
       {"Principal:        150,000.00", "Interest:             6.350%",
        "Term (months):           360", "Balance:          123,456.80",
        "Last payment date:  07 01 95"},
       "y080195\r\r", "\r",
       "Amortized payment:        933.35  ",
       {"Applied to interest:      653.29", "Applied to principal:     280.06",
        "Previous balance:     123,456.80", "New balance:          123,176.74"},
       "\"Smith, John\"\r\nBay Savings & Loan\r\n 150000 \r\n 6.35 \r\n 360 \r\n",
       " 2 \r\n 123176.74 \r\n08/01/95\r\n 0 \r\n",
       " 1             80195         6.35          933.353558181478            653.2922333333332  "
       "         280.0600000000001           123176.74     80195\r\n"},
      // 37 paid, a short date without the template's form, a principal rejected once, a name
      // longer than eight characters; today's date and 1,000 typed in kt777o.
      {"Carl Diaz\rUnion Trust\r1,500\r100000\r7.2\r180\r37\r3/5/96\r87654.32\rLONGNAME99\r",
       "LONGNAME",
       "Last payment date? 3/5/96__",
       "Carl Diaz\r\nUnion Trust\r\n 100000 \r\n 7.2 \r\n 180 \r\n",
       " 38 \r\n 87654.32 \r\n3/ /5 96\r\n",
       {"Principal:        100,000.00", "Interest:             7.200%",
        "Term (months):           180", "Balance:           87,654.32",
        "Last payment date:  3/ /5 96"},
       "nnnn", "1000\r",
       "Amortized payment:        910.05  ",
       {"Applied to interest:      525.93", "Applied to principal:     474.07",
        "Previous balance:      87,654.32", "New balance:           87,180.25"},
       "Carl Diaz\r\nUnion Trust\r\n 100000 \r\n 7.2 \r\n 180 \r\n",
       " 39 \r\n 87180.25 \r\n04-20-96\r\n 1000 \r\n",
       " 38            42096         7.2           1000          525.92592     474.0700000000001  "
       "         87180.25      42096\r\n"},
      // Ten million and more: the 32-bit balance is written with an exponent and read back
      // as 12,345,680; a refused file name asked again.
      {"Big Owner\rMega Bank\r20000000\r9\r240\r5\r01/31/97\r12345678\ra/b\rBIG\r",
       "BIG",
       "Last payment date? 01/31/97",
       "Big Owner\r\nMega Bank\r\n 20000000 \r\n 9 \r\n 240 \r\n",
       " 6 \r\n 1.234568E+07 \r\n01 31 97\r\n",
       {"Principal:     20,000,000.00", "Interest:             9.000%",
        "Term (months):           240", "Balance:       12,345,680.00",
        "Last payment date:  01 31 97"},
       "y022897\r\r", "\r",
       "Amortized payment:    179,945.19  ",
       {"Applied to interest:   92,592.60", "Applied to principal:  87,352.59",
        "Previous balance:  12,345,680.00", "New balance:       12,258,327.41"},
       "Big Owner\r\nMega Bank\r\n 20000000 \r\n 9 \r\n 240 \r\n",
       " 7 \r\n 12258327.41 \r\n02/28/97\r\n 0 \r\n",
       " 6             22897         9             179945.1911700346           92592.60000000001  "
       "         87352.59      12258327.41   22897\r\n"},
  };
  return rows;
}

TEST(ExistingCheckTest, LoansWrittenThenCarriedOnByThePaymentLog) {
  Harness h;
  h.start("existing");
  for (std::size_t k = 0; k < loans().size(); ++k) {
    const Loan& l = loans()[k];
    SCOPED_TRACE(l.name);
    EXPECT_EQ(h.at(3, 20, 34), "Existing Mortgage Setup Utility...");  // A starts again here
    h.type("x");
    h.type(l.keys);
    EXPECT_EQ(h.at(13, 10, static_cast<int>(l.dateRow.size())), l.dateRow);
    EXPECT_EQ(h.at(23, 1, 80), blanks(80));  // the hints went
    EXPECT_EQ(h.at(18, 30, 20), "<A>nother, or <Q>uit");
    EXPECT_EQ(h.file(l.name + ".DAT"), l.terms);
    EXPECT_EQ(h.file(l.name + ".BAL"), l.balance);
    EXPECT_TRUE(h.hasFile(l.name + ".LOG"));
    EXPECT_EQ(h.file(l.name + ".LOG"), "");
    h.type("z");  // ignored
    EXPECT_FALSE(h.ended());
    h.type(k + 1 < loans().size() ? "a" : "Q");
  }
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.row(18), blanks(80));
  EXPECT_FALSE(h.hasFile("a/b.DAT"));
  EXPECT_FALSE(h.hasFile("LONGNAME99.DAT"));

  // The payment log opens each of them as an existing loan.
  for (const Loan& l : loans()) {
    SCOPED_TRACE(l.name);
    Harness log;
    log.installControlFiles();
    log.writeFile("KT1033.CXX", "KTLINK\r\n");
    log.writeFile("kt1036.cxx", "\r\n");
    log.setDate(1996, 4, 20);
    for (const std::string ext : {".DAT", ".BAL", ".LOG"}) log.writeFile(l.name + ext, h.file(l.name + ext));
    log.start("kt777o");
    log.type(l.name + "\re");
    for (int r = 0; r < 5; ++r) EXPECT_EQ(log.at(3 + r, 3, 28), l.heading[r]) << "row " << 3 + r;
    log.type(l.route);
    EXPECT_EQ(log.at(10, 25, 34), l.amortized);
    EXPECT_EQ(log.at(23, 27, 27), "  Default = minimum payment");  // no previous amount
    log.type(l.amount);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(log.at(12 + r, 25, 32), l.split[r]) << "row " << 12 + r;
    log.type("y");
    EXPECT_EQ(log.file(l.name + ".DAT"), l.terms2);
    EXPECT_EQ(log.file(l.name + ".BAL"), l.balance2);
    EXPECT_EQ(log.file(l.name + ".LOG"), l.log2);
    EXPECT_EQ(log.escaped(), "");
  }
}

// A rejected number re-prompts below itself; the later entries keep their own rows.
TEST(ExistingCheckTest, RejectedPrincipalAsksAgainOnTheRowsBelow) {
  Harness h;
  h.start("existing");
  h.type(" Carl Diaz\rUnion Trust\r1,500\r");
  EXPECT_EQ(h.at(9, 10, 25), "Original principal? 1,500");
  EXPECT_EQ(h.at(10, 1, 15), "Redo from start");
  EXPECT_EQ(h.at(11, 1, 20), "Original principal? ");
  h.type("100000\r7.2\r180\r");
  EXPECT_EQ(h.at(10, 1, 37), "Redo fromInterest rate (integer)? 7.2");
  EXPECT_EQ(h.at(11, 1, 28), "Original Term in months? 180");
}

// A name typed in lower case: kt777o opens it by the upper-case name and its posting
// replaces and appends to the same three files, not to new ones beside them.
TEST(ExistingCheckTest, LowerCaseNameOpenedAndPostedInUpperCase) {
  Harness h;
  h.start("existing");
  h.type(" Carl Diaz\rUnion Trust\r100000\r7.2\r180\r37\r3/5/96\r87654.32\rcarl\rq");
  ASSERT_TRUE(h.hasFile("carl.BAL"));

  Harness log;
  log.installControlFiles();
  log.writeFile("KT1033.CXX", "KTLINK\r\n");
  log.writeFile("kt1036.cxx", "\r\n");
  log.setDate(1996, 4, 20);
  for (const std::string ext : {".DAT", ".BAL", ".LOG"}) log.writeFile("carl" + ext, h.file("carl" + ext));
  log.start("kt777o");
  EXPECT_EQ(log.at(1, 1, 80).find("CARL    .LOG"), std::string::npos);
  EXPECT_NE(log.at(2, 1, 80).find("carl    .LOG"), std::string::npos);  // the listing
  log.type("CARL\re");
  // The heading: the dots the names do not cover stay as a leader up to column 30.
  EXPECT_EQ(log.at(1, 1, 31), std::string(1, char(186)) + " Mortgagee: Carl Diaz ....... ");
  EXPECT_EQ(log.at(2, 1, 31), std::string(1, char(186)) + " Mortgagor: Union Trust ..... ");
  EXPECT_EQ(log.at(6, 3, 28), "Balance:           87,654.32");
  log.type("nnnn1000\ry");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(log.dir())) {
    const std::string n = e.path().filename().string();
    if (n.size() > 4 && (n.substr(0, 4) == "carl" || n.substr(0, 4) == "CARL")) names.push_back(n);
  }
  EXPECT_EQ(names.size(), 3u);
  std::string bal, lg;
  for (const std::string& n : names) {
    if (n.substr(4) == ".BAL") bal = log.file(n);
    if (n.substr(4) == ".LOG") lg = log.file(n);
  }
  EXPECT_EQ(bal, " 39 \r\n 87180.25 \r\n04-20-96\r\n 1000 \r\n");
  EXPECT_EQ(lg.substr(0, 14), " 38           ");
  EXPECT_EQ(log.escaped(), "");
}

// The date is rewritten from its first two characters, the first two of its last five and
// its last two, whatever was typed.
TEST(ExistingCheckTest, DatesOfOtherShapesRewrittenByPosition) {
  struct Case {
    std::string typed, stored;
  };
  const std::vector<Case> cases = {
      {"1", "1 1 1"}, {"12345", "12 12 45"}, {"2024-01-15", "20 01 15"}, {"6/15/1995", "6/ /1 95"},
      {"", "\"  \""},  // nothing typed: two blanks, quoted so that they read back
  };
  Harness h;
  h.start("existing");
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].typed);
    const std::string name = "D" + std::to_string(k);
    h.type(" A\rB\r1000\r5\r12\r1\r" + cases[k].typed + "\r900\r" + name + "\r");
    EXPECT_EQ(h.file(name + ".BAL"), " 2 \r\n 900 \r\n" + cases[k].stored + "\r\n");
    h.type("a");
  }
  // Esc at the intro shown again by A ends, keeping what the loans before wrote.
  h.type("\x1b");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.row(3), blanks(80));
  EXPECT_TRUE(h.hasFile("D0.BAL"));
  EXPECT_EQ(h.escaped(), "");
}

}  // namespace
}  // namespace kt::test
