// The installed programs' manners before any screen: the command lines of all six, the data
// directory of KT_DATA (and ktexport's -C), and ktsetup's own directory argument; then ktmain
// in a terminal started elsewhere with KT_DATA naming its data, and drawn under NO_COLOR.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/e2e_checks.h"
#include "tests/e2e/installation.h"

namespace {

namespace fs = std::filesystem;
using e2e::shellQuote;
using e2e::TmuxSession;

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A scratch place: `here` the current directory of each run, `data` for KT_DATA, both empty.
class Scratch {
 public:
  Scratch() {
    char tmpl[] = "/tmp/kt-cmdline-XXXXXX";
    if (::mkdtemp(tmpl) != nullptr) root_ = tmpl;
    fs::create_directory(here());
    fs::create_directory(data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path here() const { return root_ / "here"; }
  fs::path data() const { return root_ / "data"; }

  // `line` for sh in here(), no terminal; its status, standard output and standard error.
  Outcome run(const std::string& line) const {
    const fs::path out = root_ / "out", err = root_ / "err";
    const auto result = e2e::runCommand(
        {"sh", "-c", "cd " + shellQuote(here().string()) + " && " + line + " </dev/null >" +
                         shellQuote(out.string()) + " 2>" + shellQuote(err.string()) +
                         "; echo $?"});
    return Outcome{result.status == 0 ? std::stoi(result.out) : -1, contentOf(out), contentOf(err)};
  }

 private:
  fs::path root_;
};

struct Program {
  const char* name;     // as it names itself
  std::string command;  // the installed file a user starts
};

std::vector<Program> programs(const e2e::Installation& install) {
  return {{"ktmain", install.binDir() + "/ktmain"},
          {"kt777o", install.bin("kt777o")},
          {"existing", install.binDir() + "/kt-existing"},
          {"ktsetup", install.binDir() + "/ktsetup"}};
}

// Each program x each kind of command line, with KT_DATA naming an empty directory: none of
// them needs a terminal, and not one file appears anywhere.
TEST(InstalledPrograms, CommandLinesAnswerWithoutATerminalOrAFile) {
  e2e::Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  Scratch scratch;
  const std::string version = " (Kantrello loan suite) " KT_VERSION "\n";
  std::vector<Program> all = programs(install);
  all.push_back({"ktexport", install.bin("ktexport")});
  all.push_back({"ktprint", install.bin("ktprint")});
  // The extra argument after those each program takes.
  const std::map<std::string, std::string> extras = {
      {"ktsetup", " dir x"}, {"ktexport", " loans x"}, {"ktprint", " --text in x"}};
  for (const Program& p : all) {
    const std::string name = p.name;
    const std::string run = "KT_DATA=" + shellQuote(scratch.data().string()) + " " +
                            shellQuote(p.command);
    const std::string extra = extras.count(name) ? extras.at(name) : " x";
    struct Case {
      std::string args;
      int status;
      std::string out, err;
    };
    const Case cases[] = {
        {" --help", 0, "Usage: " + name, ""},
        {" --version", 0, name + version, ""},
        {" --bogus", 2, "", name + ": unrecognized option '--bogus'; try '" + name + " --help'\n"},
        {extra, 2, "", name + ": unexpected argument 'x'; try '" + name + " --help'\n"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(p.command + c.args);
      const Outcome r = scratch.run(run + c.args);
      EXPECT_EQ(r.status, c.status);
      if (c.args == " --help") {
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        // The page under its installed name.
        const std::string page = name == "existing" ? "kt-existing" : name;
        EXPECT_NE(r.out.find("See " + page + "(1).\n"), std::string::npos) << r.out;
      } else {
        EXPECT_EQ(r.out, c.out);
      }
      EXPECT_EQ(r.err, c.err);
      EXPECT_TRUE(namesIn(scratch.here()).empty());
      EXPECT_TRUE(namesIn(scratch.data()).empty());
    }
  }
}

// KT_DATA for each screen program: a directory that is not there, and one never prepared, are
// one line naming the way out, status 1, nothing left behind; in a prepared one the program
// goes on (here to the terminal it lacks), and kt777o says how it is started.
TEST(InstalledPrograms, TheDataDirectoryIsKtDataOrTheCurrentOne) {
  e2e::Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  Scratch scratch;
  const std::string data = scratch.data().string();
  for (const Program& p : programs(install)) {
    const std::string name = p.name;
    if (name == "ktsetup") continue;
    SCOPED_TRACE(name);
    const std::string program = shellQuote(p.command);
    Outcome r = scratch.run("KT_DATA=" + shellQuote(data + "/none") + " " + program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, name + ": KT_DATA=" + data + "/none: No such file or directory\n");
    const std::string notPrepared = " is not a data directory of the loan suite (no KT1035.CXX); "
                                    "prepare it with 'ktsetup ";
    r = scratch.run("KT_DATA=" + shellQuote(data) + " " + program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, name + ": " + data + notPrepared + data + "' or set KT_DATA\n");
    // Unset (or empty), it is the current directory.
    const std::string here = scratch.here().string();
    r = scratch.run("KT_DATA= " + program);
    EXPECT_EQ(r.err, name + ": " + here + notPrepared + here + "' or set KT_DATA\n");
    EXPECT_TRUE(namesIn(scratch.here()).empty());
    EXPECT_TRUE(namesIn(scratch.data()).empty());
  }
  ASSERT_EQ(scratch.run(shellQuote(install.bin("ktsetup")) + " " + shellQuote(data)).status, 0);
  const auto prepared = namesIn(scratch.data());
  for (const Program& p : programs(install)) {
    const std::string name = p.name;
    if (name == "ktsetup") continue;
    SCOPED_TRACE(name);
    const Outcome r = scratch.run("KT_DATA=" + shellQuote(data) + " " + shellQuote(p.command));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, name == "kt777o" ? "kt777o: the payment log is started from ktmain (P at its "
                                        "main menu); run ktmain\n"
                                      : name + ": the standard input and output must be a terminal\n");
    EXPECT_EQ(namesIn(scratch.data()), prepared);
    EXPECT_TRUE(namesIn(scratch.here()).empty());
  }
}

// ktexport's data directory: -C, else KT_DATA, else the current directory; one that was never
// prepared is refused as the screen programs refuse it; a schedule needs none.
TEST(InstalledPrograms, KtexportReadsDashCElseKtDataElseTheCurrentDirectory) {
  e2e::Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  Scratch scratch;
  const std::string ktexport = shellQuote(install.bin("ktexport"));
  const std::string data = scratch.data().string(), here = scratch.here().string();
  const std::string inData = "KT_DATA=" + shellQuote(data) + " ";
  auto refusal = [](const std::string& dir) {
    return "ktexport: " + dir + " is not a data directory of the loan suite (no KT1035.CXX); "
           "prepare it with 'ktsetup " + dir + "' or set KT_DATA\n";
  };
  struct Case {
    std::string line;
    int status;
    std::string err;
  };
  const Case unprepared[] = {
      {inData + ktexport + " loans", 1, refusal(data)},
      {inData + ktexport + " log SMITH", 1, refusal(data)},
      {"KT_DATA= " + ktexport + " loans", 1, refusal(here)},
      {inData + ktexport + " -C . loans", 1, refusal(here)},
      {inData + ktexport + " schedule --principal 1000 --rate 5 --months 2", 0, ""},
  };
  for (const Case& c : unprepared) {
    SCOPED_TRACE(c.line);
    const Outcome r = scratch.run(c.line);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_TRUE(namesIn(scratch.here()).empty());
  EXPECT_TRUE(namesIn(scratch.data()).empty());
  ASSERT_EQ(scratch.run(shellQuote(install.bin("ktsetup")) + " " + shellQuote(data)).status, 0);
  Outcome r = scratch.run(inData + ktexport + " loans");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("name,borrower,", 0), 0u) << r.out;
  r = scratch.run(inData + ktexport + " -C " + shellQuote(here) + " loans");
  EXPECT_EQ(r.err, refusal(here));
}

// ktsetup [DIR]: DIR (made when missing), else KT_DATA, else the current directory; files there
// are kept; what it does not know writes nothing.
TEST(InstalledPrograms, KtsetupPreparesTheDirectoryItIsGiven) {
  e2e::Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  Scratch scratch;
  const std::string ktsetup = shellQuote(install.bin("ktsetup"));
  const std::vector<std::string> control = {"KT1030.CXX", "KT1031.CXX", "KT1032.CXX",
                                            "KT1034.CXX", "KT1035.CXX", "kt1036.cxx"};
  EXPECT_EQ(scratch.run(ktsetup + " --bogus").status, 2);
  EXPECT_EQ(scratch.run(ktsetup + " new other").status, 2);
  EXPECT_TRUE(namesIn(scratch.here()).empty());

  Outcome r = scratch.run(ktsetup + " new/loans");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(namesIn(scratch.here() / "new/loans"), control);

  std::ofstream(scratch.data() / "KT1030.CXX", std::ios::binary) << "Jane Doe\r\n";
  r = scratch.run("KT_DATA=" + shellQuote(scratch.data().string()) + " " + ktsetup);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(namesIn(scratch.data()), control);
  EXPECT_EQ(contentOf(scratch.data() / "KT1030.CXX"), "Jane Doe\r\n");

  r = scratch.run("mkdir plain && cd plain && " + ktsetup);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(namesIn(scratch.here() / "plain"), control);

  std::ofstream(scratch.here() / "afile") << "x";
  r = scratch.run(ktsetup + " afile");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("ktsetup: afile: ", 0), 0u) << r.err;
}

// ktmain through its link on the PATH, started in another directory with a relative KT_DATA:
// its files are KT_DATA's, and kt777o, switched to, works there too.
TEST(InstalledPrograms, KtmainStartedElsewhereWorksInKtData) {
  SKIP_WITHOUT_TMUX();
  e2e::Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  TmuxSession s(TmuxSession::withModeCheck(
      "mkdir elsewhere && " + shellQuote(install.bin("ktsetup")) + " loans && (cd elsewhere && " +
      "PATH=" + shellQuote(install.binDir()) + ":\"$PATH\" KT_DATA=../loans exec ktmain)"));
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0));
  EXPECT_EQ(s.readFile("loans/KT1033.CXX"), "KTLINK\r\n");
  s.sendText("p");
  ASSERT_TRUE(s.waitFor([&] {
    auto now = s.readDump();
    return now && now->keys >= 1 && now->program == "kt777o";
  }));
  EXPECT_EQ(s.readFile("loans/KT1034.CXX"), " 1 \r\n");
  s.sendKeys({"Enter"});
  ASSERT_TRUE(s.waitFor([&] {
    auto now = s.readDump();
    return now && now->keys >= 2 && now->program == "ktmain";
  }));
  s.sendText("x");
  e2e::expectModesRestored(s);
  EXPECT_TRUE(namesIn(s.dataDir() / "elsewhere").empty());
  EXPECT_FALSE(s.readFile("loans/KT1033.CXX"));
}

// The parameters of the SGR sequences in `text`.
std::vector<int> sgrParameters(std::string_view text) {
  std::vector<int> ps;
  for (std::size_t at = text.find("\x1b["); at != std::string_view::npos;
       at = text.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7e)) ++end;
    if (end >= text.size() || text[end] != 'm') continue;
    std::string p;
    for (std::size_t k = at + 2; k <= end; ++k) {
      if (k == end || text[k] == ';' || text[k] == ':') {
        ps.push_back(p.empty() ? 0 : std::stoi(p));
        p.clear();
      } else {
        p += text[k];
      }
    }
  }
  return ps;
}

// 39 and 49 are the terminal's own colours: no colour.
bool isColourParameter(int p) {
  return (p >= 30 && p <= 48 && p != 39) || (p >= 90 && p <= 107);
}

struct Drawn {
  std::vector<e2e::ScreenDump> dumps;  // the main menu, then kt777o's first screen
  std::vector<std::string> panes;      // capture-pane -e of each
};

// ktmain's main menu and kt777o's first screen, as dumped and as the pane shows them.
Drawn drawnWith(const e2e::Installation& install, const std::string& noColour) {
  Drawn drawn;
  e2e::SessionOptions options;
  options.env = {{"NO_COLOR", noColour}};
  TmuxSession s(TmuxSession::withModeCheck(shellQuote(install.bin("ktsetup")) + " && " +
                                           shellQuote(install.bin("ktmain"))),
                options);
  if (!s.started()) return drawn;
  auto take = [&](const std::string& program) {
    std::optional<e2e::ScreenDump> dump;
    // The pane has caught up once it shows the dump's last row with text.
    const bool shown = s.waitFor([&] {
      dump = s.readDump();
      if (!dump || dump->program != program) return false;
      for (int r = 25; r >= 1; --r) {
        std::string row = dump->text(r);
        row.erase(row.find_last_not_of(' ') + 1);
        if (!row.empty()) return s.screenText().find(row) != std::string::npos;
      }
      return false;
    });
    if (!shown) return false;
    drawn.dumps.push_back(*dump);
    drawn.panes.push_back(s.capture(true));
    return true;
  };
  if (!take("ktmain")) return drawn;
  s.sendText("p");
  if (!take("kt777o")) return drawn;
  return drawn;
}

// NO_COLOR: the pane gets not one colour, the highlights are bold and reverse video, and the
// screen dump's colours are those of a run without it.
TEST(InstalledPrograms, NoColourSendsNoColourButKeepsTheDumpsColours) {
  SKIP_WITHOUT_TMUX();
  e2e::Installation install;
  ASSERT_TRUE(install.installed()) << install.report();
  const Drawn coloured = drawnWith(install, "");
  const Drawn plain = drawnWith(install, "1");
  ASSERT_EQ(coloured.dumps.size(), 2u);
  ASSERT_EQ(plain.dumps.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(plain.dumps[i].program);
    EXPECT_EQ(plain.dumps[i].attrs, coloured.dumps[i].attrs);
    EXPECT_EQ(plain.dumps[i].glyphs, coloured.dumps[i].glyphs);
    const std::vector<int> withColour = sgrParameters(coloured.panes[i]);
    EXPECT_TRUE(std::any_of(withColour.begin(), withColour.end(), isColourParameter));
    const std::vector<int> without = sgrParameters(plain.panes[i]);
    for (int p : without) EXPECT_FALSE(isColourParameter(p)) << p;
    EXPECT_NE(std::find(without.begin(), without.end(), 1), without.end()) << "no bold";
    bool background = false;
    for (const auto& row : plain.dumps[i].attrs)
      for (std::uint8_t a : row) background = background || (a & 0x70) != 0;
    if (background) {
      EXPECT_NE(std::find(without.begin(), without.end(), 7), without.end()) << "no reverse";
    }
  }
  EXPECT_TRUE(std::any_of(plain.dumps.begin(), plain.dumps.end(), [](const e2e::ScreenDump& d) {
    for (const auto& row : d.attrs)
      for (std::uint8_t a : row)
        if ((a & 0x70) != 0) return true;
    return false;
  })) << "neither screen has a background to show as reverse video";
}

}  // namespace
