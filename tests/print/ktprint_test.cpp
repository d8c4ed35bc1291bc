// The ktprint program: its three outputs, files written whole and never over an earlier one,
// through links and never over what is not a file, the options lp gets, lp's failure reported
// in one line, nothing to print, and its command line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

#include "print/stream.h"
#include "tests/print/print_tools.h"

namespace {

using namespace print_test;

const std::string kStream = "\x1bN\r\n   For: Jos\x82 \xc9\xcd\xbb\r\n   line two\r\n\x0c\r\n   page two\r\n";

class KtprintTest : public ::testing::Test {
 protected:
  void SetUp() override { writeFile(input(), kStream); }
  fs::path input() const { return s / "stream.prn"; }
  Outcome ktprint(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), print_test::ktprint());
    return run(args, input(), env);
  }
  // One line on standard error, "ktprint: " and the text.
  static void expectMessage(const Outcome& r, const std::string& text) {
    EXPECT_EQ(r.err, "ktprint: " + text + "\n");
  }

  Scratch s;
};

TEST_F(KtprintTest, TextGoesToStandardOutputOrAFile) {
  const std::string expected = print::pagesText(print::paginate(kStream));
  EXPECT_EQ(expected, "\n   For: José ╔═╗\n   line two\n\f\n   page two\n");
  Outcome r = ktprint({"--text"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
  // The input named instead of standard input.
  r = run({print_test::ktprint(), "--text", input().string()});
  EXPECT_EQ(r.out, expected);
  r = ktprint({"--text", "-o", (s / "out.txt").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(readFile(s / "out.txt"), expected);
}

TEST_F(KtprintTest, APdfFileIsWrittenWholeInPlace) {
  SKIP_WITHOUT_POPPLER();
  writeFile(s / "out.pdf", "an older file");
  const Outcome r = ktprint({"--pdf", (s / "out.pdf").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(field(run({"pdfinfo", (s / "out.pdf").string()}).out, "Pages"), "2");
  EXPECT_EQ(s.names(), (std::vector<std::string>{"out.pdf", "stream.prn"}));  // no temporary left
  EXPECT_EQ((fs::status(s / "out.pdf").permissions() & fs::perms::others_read), fs::perms::others_read);
  // A file replaced keeps its permissions.
  fs::permissions(s / "out.pdf", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ktprint({"--pdf", (s / "out.pdf").string()}).status, 0);
  EXPECT_EQ(fs::status(s / "out.pdf").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // A4 on request, and a path from the home directory (no shell expands it in KT_PRINTER).
  const Outcome a4 = ktprint({"--paper", "a4", "--pdf", "~/a4.pdf"}, {"HOME=" + s.dir().string()});
  EXPECT_EQ(a4.status, 0) << a4.err;
  EXPECT_EQ(field(run({"pdfinfo", (s / "a4.pdf").string()}).out, "Page size"), "595.276 x 841.89 pts (A4)");
}

bool isPdf(const std::string& bytes) {
  return bytes.rfind("%PDF-", 0) == 0 && bytes.size() > 1000 && bytes.find("%%EOF", bytes.size() - 8) != std::string::npos;
}

TEST_F(KtprintTest, APdfOnStandardOutputGoesThroughAPipe) {
  SKIP_WITHOUT_POPPLER();
  // Run in the scratch directory, where a file named "-" would show.
  const Outcome r = run({"sh", "-c", "cd \"$1\" && \"$0\" --pdf - < stream.prn | cat > out.pdf", print_test::ktprint(),
                         s.dir().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(isPdf(readFile(s / "out.pdf")));
  EXPECT_EQ(field(run({"pdfinfo", (s / "out.pdf").string()}).out, "Pages"), "2");
  // "-o -" is standard output for text.
  const Outcome text =
      run({"sh", "-c", "cd \"$1\" && exec \"$0\" --text -o - stream.prn", print_test::ktprint(), s.dir().string()});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, print::pagesText(print::paginate(kStream)));
  EXPECT_EQ(s.names(), (std::vector<std::string>{"out.pdf", "stream.prn"}));  // no file named "-"
}

// Every entry under dir, sorted, a link as "name -> target", a FIFO as "name|", a directory
// as "name/" followed by its entries.
std::vector<std::string> tree(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().lexically_relative(dir).string();
    if (e.is_symlink())
      out.push_back(name + " -> " + fs::read_symlink(e.path()).string());
    else if (e.is_fifo())
      out.push_back(name + "|");
    else if (e.is_directory())
      out.push_back(name + "/");
    else
      out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(KtprintTest, APdfIsWrittenThroughALinkAndNeverOverWhatIsNotAFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // sets up out.pdf in the directory
    std::string written;                        // the file that gets the PDF ("" none)
    std::string failure;                        // after "cannot write DIR/out.pdf: "
    std::vector<std::string> after;             // the directory afterwards
  } cases[] = {
      {"a link to a file",
       [](const fs::path& d) {
         writeFile(d / "real.pdf", "older");
         fs::create_symlink("real.pdf", d / "out.pdf");
       },
       "real.pdf", "", {"out.pdf -> real.pdf", "real.pdf"}},
      {"a link to a missing file in an existing directory",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         fs::create_symlink(d / "sub/new.pdf", d / "out.pdf");
       },
       "sub/new.pdf", "", {"out.pdf -> " + std::string("DIR/sub/new.pdf"), "sub/", "sub/new.pdf"}},
      {"a link to a link to a file elsewhere",
       [](const fs::path& d) {
         fs::create_directory(d / "other");
         writeFile(d / "other/real.pdf", "older");
         fs::create_symlink("other/real.pdf", d / "mid");
         fs::create_symlink("mid", d / "out.pdf");
       },
       "other/real.pdf", "", {"mid -> other/real.pdf", "other/", "other/real.pdf", "out.pdf -> mid"}},
      {"a FIFO", [](const fs::path& d) { ::mkfifo((d / "out.pdf").c_str(), 0600); }, "",
       "Not a regular file", {"out.pdf|"}},
      {"a link to a FIFO",
       [](const fs::path& d) {
         ::mkfifo((d / "fifo").c_str(), 0600);
         fs::create_symlink("fifo", d / "out.pdf");
       },
       "", "Not a regular file", {"fifo|", "out.pdf -> fifo"}},
      {"a link into a missing directory", [](const fs::path& d) { fs::create_symlink("nosuch/x.pdf", d / "out.pdf"); },
       "", "No such file or directory", {"out.pdf -> nosuch/x.pdf"}},
      {"a link to itself", [](const fs::path& d) { fs::create_symlink("out.pdf", d / "out.pdf"); }, "",
       "Too many levels of symbolic links", {"out.pdf -> out.pdf"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path d = s / ("case" + std::to_string(++n));
    fs::create_directory(d);
    c.make(d);
    const Outcome r = ktprint({"--pdf", (d / "out.pdf").string()});
    if (c.failure.empty()) {
      EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
      EXPECT_EQ(r.err, "") << c.what;
      EXPECT_TRUE(isPdf(readFile(d / c.written))) << c.what;
    } else {
      EXPECT_EQ(r.status, 1) << c.what;
      expectMessage(r, "cannot write " + (d / "out.pdf").string() + ": " + c.failure);
    }
    std::vector<std::string> after;
    for (std::string e : c.after) {
      if (const std::size_t at = e.find("DIR/"); at != std::string::npos) e.replace(at, 3, d.string());
      after.push_back(e);
    }
    EXPECT_EQ(tree(d), after) << c.what;  // the link kept, nothing replaced, no temporary left
  }
  // Nor for text, nor over a directory.
  fs::create_directory(s / "dir");
  const Outcome dir = ktprint({"--text", "-o", (s / "dir").string()});
  EXPECT_EQ(dir.status, 1);
  expectMessage(dir, "cannot write " + (s / "dir").string() + ": Is a directory");
  EXPECT_TRUE(fs::is_empty(s / "dir"));
}

TEST_F(KtprintTest, ADirectoryGetsANewDatedFileEachRunNeverOverAnEarlierOne) {
  const fs::path dir = s / "schedules";  // made by the first run
  const std::regex name(R"(ktprint-\d{8}-\d{6}-(\d+)\.pdf)");
  Outcome r = ktprint({"--pdf", dir.string() + "/"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(fs::is_directory(dir));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(std::regex_match(names[0], name)) << names[0];
  EXPECT_EQ(names[1], "printed.txt");
  names.pop_back();
  EXPECT_EQ(r.out, (dir / names[0]).string() + "\n");  // the run names its file

  // The names of this second and the next two already taken twice over: the run takes the
  // third number and leaves the others as they were.
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t <= now + 2; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n <= 2; ++n)
      writeFile(dir / ("ktprint-" + std::string(stamp) + "-" + std::to_string(n) + ".pdf"), "earlier");
  }
  r = ktprint({"--pdf", dir.string()});  // an existing directory needs no slash
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string written = fs::path(r.out.substr(0, r.out.size() - 1)).filename().string();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(written, m, name)) << written;
  EXPECT_EQ(m[1], "3");
  // Both runs named on their lines of the directory's list.
  EXPECT_EQ(readFile(dir / "printed.txt"), (dir / names[0]).string() + "\n" + r.out);
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n != written && n != names[0] && n != "printed.txt") {
      EXPECT_EQ(readFile(e.path()), "earlier") << n;
    }
    EXPECT_NE(n[0], '.') << "a temporary file was left: " << n;
  }
}

TEST_F(KtprintTest, AWrittenPdfIsNoFailureWhenItsNameCannotBeShown) {
  // Standard output full, or a pipe whose reader has gone: the file is there, so status 0.
  // (The shell gives ktprint's status on standard error.)
  const std::string dated = "\"$0\" --pdf \"$1\"/ \"$2\"";
  for (const std::string& line :
       {dated + " > /dev/full; echo $? >&2", "{ sleep 0.3; " + dated + "; echo $? >&2; } | true"}) {
    const fs::path dir = s / "pdfs";
    fs::remove_all(dir);
    const Outcome r = run({"sh", "-c", line, print_test::ktprint(), dir.string(), input().string()});
    EXPECT_EQ(r.err, "0\n") << line;
    ASSERT_TRUE(fs::is_directory(dir)) << line;
    ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << line;
    std::string listed = readFile(dir / "printed.txt");
    ASSERT_FALSE(listed.empty()) << line;
    listed.pop_back();
    EXPECT_TRUE(isPdf(readFile(listed))) << line;
  }
  // Text is the output itself: not written is a failure.
  const Outcome text = run({"sh", "-c", "exec \"$0\" --text \"$1\" > /dev/full", print_test::ktprint(), input().string()});
  EXPECT_EQ(text.status, 1);
  expectMessage(text, "cannot write standard output: No space left on device");
}

TEST_F(KtprintTest, AFailureToWriteIsOneLineAndStatus1) {
  writeFile(s / "plain", "a file, not a directory");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--pdf", (s / "missing/out.pdf").string()},
       "cannot write " + (s / "missing/out.pdf").string() + ": No such file or directory"},
      {{"--pdf", (s / "plain/out.pdf").string()},
       "cannot write " + (s / "plain/out.pdf").string() + ": Not a directory"},
      {{"--pdf", (s / "plain").string() + "/"}, "cannot write into " + (s / "plain").string() + "/: Not a directory"},
      {{"--text", "-o", (s / "plain/out.txt").string()},
       "cannot write " + (s / "plain/out.txt").string() + ": Not a directory"},
      {{"--text", (s / "nosuch.prn").string()},
       "cannot read " + (s / "nosuch.prn").string() + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    const Outcome r = ktprint(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    expectMessage(r, c.message);
  }
  EXPECT_EQ(readFile(s / "plain"), "a file, not a directory");
}

// An output over a file of a data directory is refused before anything is read or written:
// one line, status 2, every file as it was.
TEST_F(KtprintTest, NoOutputOverAFileOfTheLoanSuite) {
  const fs::path data = s / "data";
  fs::create_directories(data);
  const char* files[] = {"KT1030.CXX", "kt1036.cxx", "HOME.DAT", "HOME.BAL", "HOME.LOG",
                         "LPT1.PRN", ".kt-lock-home"};
  for (const char* f : files) writeFile(data / f, std::string(f) + " as it was\r\n");
  for (const char* f : files) {
    for (const std::vector<std::string>& option : {std::vector<std::string>{"--pdf"}, {"--text", "-o"}}) {
      std::vector<std::string> args = option;
      args.push_back((data / f).string());
      const Outcome r = ktprint(args);
      EXPECT_EQ(r.status, 2) << f;
      expectMessage(r, option.back() + " " + (data / f).string() + " would replace a file of the loan suite");
    }
  }
  for (const char* f : files) EXPECT_EQ(readFile(data / f), std::string(f) + " as it was\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(data), {}), std::size(files));
  // A file of another name there is written as ever.
  EXPECT_EQ(ktprint({"--text", "-o", (data / "out.txt").string()}).status, 0);
}

// lp stands in for the spooler here only where the spooler's side cannot be seen: the
// arguments it gets and the file it is given (the real spooler is the end-to-end test's).
void writeScript(const fs::path& path, const std::string& body) {
  writeFile(path, "#!/bin/sh\n" + body);
  fs::permissions(path, fs::perms::owner_all);
}

TEST_F(KtprintTest, LpGetsTheOptionsAndAFinishedPdf) {
  SKIP_WITHOUT_POPPLER();
  fs::create_directory(s / "bin");
  fs::create_directory(s / "tmp");
  writeScript(s / "bin/lp",
              "echo \"$@\" > '" + (s / "args").string() + "'\n"
              "for last; do :; done; cp \"$last\" '" + (s / "spooled.pdf").string() + "'\n"
              "echo 'request id is q-1 (1 file(s))'\n");
  const std::vector<std::string> env = {"PATH=" + (s / "bin").string() + ":/usr/bin:/bin",
                                        "TMPDIR=" + (s / "tmp").string()};
  const Outcome r = run({print_test::ktprint(), "--lp", "-d", "q", "-n", "2", "-o", "media=a4",
                         input().string()},
                        {}, env);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "request id is q-1 (1 file(s))\n");
  // Its title first (one of the user's would come later and win), the scaling (the paper is
  // the user's here), the options as given, and the PDF from the temporary directory; the
  // input file was ktprint's.
  const std::string args = readFile(s / "args");
  EXPECT_TRUE(std::regex_match(args, std::regex("-t ktprint -o print-scaling=fit -d q -n 2 -o media=a4 " +
                                                (s / "tmp").string() + R"(/ktprint\.\w{6}\.pdf\n)")))
      << args;
  EXPECT_EQ(field(run({"pdfinfo", (s / "spooled.pdf").string()}).out, "Pages"), "2");
  EXPECT_TRUE(fs::is_empty(s / "tmp"));  // the spooled file is gone again
}

TEST_F(KtprintTest, LpGetsThePaperAndFitUnlessGivenAndEveryOptionWithItsValue) {
  fs::create_directory(s / "bin");
  writeScript(s / "bin/lp", "printf '%s\\n' \"$@\" > '" + (s / "args").string() + "'\n");
  const std::vector<std::string> env = {"PATH=" + (s / "bin").string() + ":/usr/bin:/bin"};
  const std::vector<std::string> ours = {"-t", "ktprint", "-o", "media=Letter", "-o", "print-scaling=fit"};
  struct Case {
    std::vector<std::string> args;  // after --lp
    std::vector<std::string> lp;    // what lp gets before the file
  } cases[] = {
      {{}, ours},
      {{"--paper", "a4"}, {"-t", "ktprint", "-o", "media=A4", "-o", "print-scaling=fit"}},
      // The user's paper or scaling instead of ours, in any of lp's spellings.
      {{"-o", "media=a4"}, {"-t", "ktprint", "-o", "print-scaling=fit", "-o", "media=a4"}},
      {{"-oMedia=Legal"}, {"-t", "ktprint", "-o", "print-scaling=fit", "-oMedia=Legal"}},
      {{"-o", "PageSize=A4"}, {"-t", "ktprint", "-o", "print-scaling=fit", "-o", "PageSize=A4"}},
      {{"-o", "sides=two-sided-long-edge fit-to-page"},
       {"-t", "ktprint", "-o", "media=Letter", "-o", "sides=two-sided-long-edge fit-to-page"}},
      {{"-o", "nofit-to-page"}, {"-t", "ktprint", "-o", "media=Letter", "-o", "nofit-to-page"}},
      {{"-o", "print-scaling=none", "-o", "media=A4"},
       {"-t", "ktprint", "-o", "print-scaling=none", "-o", "media=A4"}},
      {{"-o", "sides=one-sided"}, {"-t", "ktprint", "-o", "media=Letter", "-o", "print-scaling=fit", "-o", "sides=one-sided"}},
      // Every option of lp with a value takes it along, also one that looks like ktprint's.
      {{"-h", "printhost:631", "-d", "q"}, {"-h", "printhost:631", "-d", "q"}},
      {{"-U", "me", "-n", "2", "-q", "90", "-t", "Loan", "-H", "hold", "-P", "1-3", "-i", "7"},
       {"-U", "me", "-n", "2", "-q", "90", "-t", "Loan", "-H", "hold", "-P", "1-3", "-i", "7"}},
      {{"-t", "--text"}, {"-t", "--text"}},
      {{"-dq", "-n2"}, {"-dq", "-n2"}},
      {{"-Ed", "q", "-c", "-m", "-s"}, {"-Ed", "q", "-c", "-m", "-s"}},
  };
  for (Case& c : cases) {
    fs::remove(s / "args");
    std::vector<std::string> args = {print_test::ktprint(), "--lp"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(input().string());
    const Outcome r = run(args, {}, env);
    EXPECT_EQ(r.status, 0) << c.args.size() << ": " << r.err;
    std::vector<std::string> got;
    std::istringstream in(readFile(s / "args"));
    for (std::string l; std::getline(in, l);) got.push_back(l);
    ASSERT_FALSE(got.empty());
    got.pop_back();  // the PDF
    std::vector<std::string> expected = c.lp;
    if (expected.size() < 2 || expected[1] != "ktprint") {  // the rows of lp's own options
      expected.insert(expected.begin(), ours.begin(), ours.end());
    }
    EXPECT_EQ(got, expected);
  }
  // --help stays ktprint's.
  fs::remove(s / "args");
  const Outcome help = run({print_test::ktprint(), "--lp", "-d", "q", "--help"}, {}, env);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: ktprint", 0), 0u);
  EXPECT_FALSE(fs::exists(s / "args"));
}

TEST_F(KtprintTest, LpsFailureIsItsMessageInOneLine) {
  fs::create_directory(s / "tmp");
  // The real lp, on a spooler that is not there.
  const Outcome r = ktprint({"--lp", "-d", "nosuch"},
                            {"CUPS_SERVER=" + (s / "no-cupsd.sock").string(), "TMPDIR=" + (s / "tmp").string()});
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.err.rfind("ktprint: lp: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(fs::is_empty(s / "tmp"));
  // No lp at all.
  const Outcome none = ktprint({"--lp"}, {"PATH=" + (s / "tmp").string(), "TMPDIR=" + (s / "tmp").string()});
  EXPECT_EQ(none.status, 1);
  expectMessage(none, "cannot run lp: No such file or directory");
  // lp failing without a word.
  fs::create_directory(s / "bin");
  writeScript(s / "bin/lp", "exit 3\n");
  const Outcome quiet = ktprint({"--lp"}, {"PATH=" + (s / "bin").string(), "TMPDIR=" + (s / "tmp").string()});
  EXPECT_EQ(quiet.status, 1);
  expectMessage(quiet, "lp ended with status 3");
  EXPECT_TRUE(fs::is_empty(s / "tmp"));
}

TEST_F(KtprintTest, NothingToPrintWritesNothing) {
  for (const std::string& empty : {std::string(), std::string("\x1bN\r\n\r\n\x0c\r\n")}) {
    writeFile(input(), empty);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--pdf", (s / "out.pdf").string()},
          std::vector<std::string>{"--pdf", (s / "made" / "").string()},
          std::vector<std::string>{"--text"}, std::vector<std::string>{"--lp", "-d", "nosuch"}}) {
      const Outcome r = ktprint(args, {"CUPS_SERVER=" + (s / "no-cupsd.sock").string()});
      EXPECT_EQ(r.status, 0) << args[0];
      EXPECT_EQ(r.out, "");
      expectMessage(r, "nothing to print");
    }
    EXPECT_FALSE(fs::exists(s / "out.pdf"));
    EXPECT_FALSE(fs::exists(s / "made"));
  }
}

// A stream that prints on a page past the limit is refused in one line, status 1, and nothing
// is written; blank sheets fed out after the last page at the limit are no pages.
TEST_F(KtprintTest, AStreamPastThePageLimitIsRefusedAndWritesNothing) {
  std::string atLimit;
  for (std::size_t n = 0; n < print::kPageLimit; ++n) atLimit += "x\x0c";
  writeFile(input(), atLimit + std::string(1000, '\x0c'));
  EXPECT_EQ(print::paginate(atLimit + std::string(1000, '\x0c')).size(), print::kPageLimit);
  Outcome r = ktprint({"--text", "-o", (s / "out.txt").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(s / "out.txt"));
  for (const std::string& past : {atLimit + "x", atLimit + std::string(1000, '\x0c') + "x"}) {
    writeFile(input(), past);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--pdf", (s / "out.pdf").string()},
          std::vector<std::string>{"--text"}}) {
      r = ktprint(args);
      EXPECT_EQ(r.status, 1) << args[0];
      EXPECT_EQ(r.out, "");
      expectMessage(r, "the stream prints more than 100,000 pages; refused, nothing was written");
    }
    EXPECT_FALSE(fs::exists(s / "out.pdf"));
  }
}

TEST_F(KtprintTest, TheCommandLine) {
  const Outcome help = ktprint({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: ktprint", 0), 0u) << help.out;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "choose one of --pdf, --lp and --text"},
      {{"--text", "--pdf", "x.pdf"}, "choose one of --pdf, --lp and --text"},
      {{"--pdf"}, "--pdf needs a value"},
      {{"--text", "--paper", "b5"}, "unknown paper size: b5"},
      {{"--pdf", "x.pdf", "-o", "y"}, "-o goes with --text"},
      {{"--text", "-x"}, "unrecognized option '-x'"},
      {{"--text", "-h"}, "unrecognized option '-h'"},
      {{"--lp", "-h"}, "-h needs a value"},
      {{"--lp", "-Ed"}, "-d needs a value"},
      {{"--text", "a.prn", "b.prn"}, "unexpected argument 'b.prn'"},
  };
  for (const Case& c : cases) {
    const Outcome r = ktprint(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, "ktprint: " + c.message + "; try 'ktprint --help'\n");
  }
}

}  // namespace
