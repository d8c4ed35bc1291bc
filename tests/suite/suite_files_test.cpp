// Which paths are files of a data directory, for the companions' outputs to refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "suite/suite_files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(SuiteFiles, TheFilesOfADataDirectoryWhereverItIs) {
  kt::test::ScratchDir scratch("kt-suite-files");
  const fs::path data = scratch.path() / "data", loanOnly = scratch.path() / "loan",
                 plain = scratch.path() / "plain";
  for (const fs::path& d : {data, loanOnly, plain}) fs::create_directories(d);
  for (const char* f : {"KT1032.CXX", "HOME.DAT", "HOME.BAL", "HOME.LOG"}) std::ofstream(data / f) << "";
  for (const char* f : {"CAR.DAT", "CAR.LOG"}) std::ofstream(loanOnly / f) << "";
  std::ofstream(plain / "notes.log") << "";
  fs::create_symlink(data / "HOME.LOG", plain / "link.csv");
  const struct {
    fs::path path;
    bool suite;
  } cases[] = {
      // In a directory of the suite (it holds a control file): every kind of its files.
      {data / "HOME.LOG", true},  {data / "home.bal", true},  {data / "HOME.DAT", true},
      {data / "NEW.LOG", true},   {data / "KT1030.CXX", true}, {data / "KT1035.CXX", true},
      {data / "kt1036.cxx", true}, {data / "LPT1.PRN", true}, {data / ".kt-lock-home", true},
      {data / ".kt-tmp-home.bal-x1y2z3w4", true},
      {data / "out.csv", false},  {data / "HOME.CSV", false},
      // A loan's directory without control files: its loan files, not another name.
      {loanOnly / "CAR.BAL", true}, {loanOnly / "car.log", true}, {loanOnly / "OTHER.LOG", false},
      {loanOnly / "KT1030.CXX", false},
      // Anywhere else: only the suite's hidden files; a link counts as what it leads to.
      {plain / "notes.log", false}, {plain / "KT1033.CXX", false}, {plain / ".kt-lock-x", true},
      {plain / "link.csv", true},   {plain / "new.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(suite::isSuiteFile(c.path), c.suite) << c.path;
}

}  // namespace
