// A loan whose files may not be written as they are: a file write-protected, or a symbolic
// link in place of one (to a file outside the data directory, to another loan's log, to
// nothing). The posting is refused naming the file before anything is written, nothing the
// link leads to changes, and the loan opens as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "tests/paylog/paylog_fixture.h"
#include "tests/support/scratch_dir.h"

namespace kt::test {
namespace {

namespace fs = std::filesystem;

const std::string kTerms = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
const std::string kBalance = " 1 \r\n 100000 \r\n03-15-94\r\n 0 \r\n";

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// What each file is, name -> bytes, and for a link "-> target".
std::map<std::string, std::string> entriesOf(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    out[name] = fs::is_symlink(e.symlink_status()) ? "-> " + fs::read_symlink(e.path()).string()
                                                   : bytesOf(e.path());
  }
  return out;
}

struct Case {
  const char* what;
  std::function<void(const fs::path& dir, const fs::path& outside)> make;
  const char* row;  // the failure row's start
};

TEST(UnwritableLoanFiles, APostingIsRefusedBeforeAnythingIsWritten) {
  kt::test::ScratchDir outsideDir("kt-outside");
  const fs::path outside = outsideDir.path() / "passwd";
  const auto protect = [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); };
  const auto linkTo = [](const fs::path& file, const fs::path& target) {
    const std::string bytes = bytesOf(file);
    fs::remove(file);
    fs::create_symlink(target, file);
    return bytes;
  };
  const Case cases[] = {
      {"balance write-protected", [&](const fs::path& d, const fs::path&) { protect(d / "SMITH.BAL"); },
       " SMITH.BAL: Permission denied. The payment was NOT posted."},
      {"log write-protected", [&](const fs::path& d, const fs::path&) { protect(d / "SMITH.LOG"); },
       " SMITH.LOG: Permission denied. The payment was NOT posted."},
      {"log a link outside",
       [&](const fs::path& d, const fs::path& o) {
         std::ofstream(o, std::ios::binary) << linkTo(d / "SMITH.LOG", o);
       },
       " SMITH.LOG: Permission denied. The payment was NOT posted."},
      {"balance a link outside",
       [&](const fs::path& d, const fs::path& o) {
         std::ofstream(o, std::ios::binary) << linkTo(d / "SMITH.BAL", o);
       },
       " SMITH.BAL: Permission denied. The payment was NOT posted."},
      {"log a link to another loan's",
       [&](const fs::path& d, const fs::path&) {
         fs::copy_file(d / "SMITH.DAT", d / "JONES.DAT");
         fs::copy_file(d / "SMITH.BAL", d / "JONES.BAL");
         fs::copy_file(d / "SMITH.LOG", d / "JONES.LOG");
         linkTo(d / "SMITH.LOG", "JONES.LOG");
       },
       " SMITH.LOG: Permission denied. The payment was NOT posted."},
      {"log a dangling link", [&](const fs::path& d, const fs::path& o) { linkTo(d / "SMITH.LOG", o); },
       " SMITH.LOG: Permission denied. The payment was NOT posted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(outside);
    Harness h;
    h.installControlFiles();
    h.writeFile("KT1033.CXX", "KTLINK\r\n");
    h.writeFile("SMITH.DAT", kTerms);
    h.writeFile("SMITH.BAL", kBalance);
    h.writeFile("SMITH.LOG", "");
    c.make(h.dir(), outside);
    const std::string outsideBefore = fs::exists(outside) ? bytesOf(outside) : "(none)";
    h.setDate(1994, 4, 15);
    h.start("kt777o");
    h.type("SMITH\re\r\r");
    ASSERT_EQ(h.at(21, 28, 26), "Is this ok? (Y/N) or <Esc>");
    const auto before = entriesOf(h.dir());
    h.type("y");
    EXPECT_EQ(h.row(24).substr(0, std::string(c.row).size()), c.row);
    // Nothing written, not even a temporary file; nothing made where a link leads.
    EXPECT_EQ(entriesOf(h.dir()), before);
    EXPECT_EQ(fs::exists(outside) ? bytesOf(outside) : "(none)", outsideBefore);
    // The next opening finds the loan as it was.
    h.type(" SMITH\re");
    EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
  }
}

}  // namespace
}  // namespace kt::test
