#include "platform/disk_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/ascii.h"
#include "console/failure.h"
#include "tests/support/failure_text.h"
#include "tests/support/scratch_dir.h"

namespace console {
namespace {

using platform::DiskFiles;

namespace fs = std::filesystem;
using kt::test::failureOf;

// A fresh directory per test, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:

  // Every entry of the directory, as on disk.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }
  std::string contentOf(const std::string& leaf) const {
    std::ifstream in(dir_ / leaf, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void put(const std::string& leaf, const std::string& bytes) const {
    std::ofstream(dir_ / leaf, std::ios::binary) << bytes;
  }

  kt::test::ScratchDir scratch_{"kt-files"};
  fs::path dir_ = scratch_.path();
};

// ---- names ----

TEST(FileNames, NamesThatLeaveTheDirectoryAreBad) {
  for (const std::string& name : std::vector<std::string>{"../x", "/etc/x", "a/b", "", ".", "..", "a\\b", std::string("a\x01" "b"),
                           std::string("a\x7f"), std::string("tab\there"), std::string("nul\0x", 5)}) {
    EXPECT_FALSE(Files::validName(name)) << name;
    EXPECT_EQ(failureOf([&] { Files::checkName(name); }), failure::kBadFileName) << name;
  }
  for (const char* name : {"SMITH.DAT", "my loan.log", "..x", "kt1036.cxx", "a.b.c"})
    EXPECT_TRUE(Files::validName(name)) << name;
}

TEST_F(FilesTest, EveryOperationRefusesABadNameBeforeTouchingAFile) {
  put("x", "keep");
  DiskFiles files(dir_);
  const std::string bad = "../x";
  EXPECT_EQ(failureOf([&] { files.replace(bad, "new"); }), failure::kBadFileName);
  EXPECT_EQ(failureOf([&] { files.append(bad, "new"); }), failure::kBadFileName);
  EXPECT_EQ(failureOf([&] { files.read(bad); }), failure::kBadFileName);
  EXPECT_EQ(failureOf([&] { files.remove(bad); }), failure::kBadFileName);
  EXPECT_EQ(failureOf([&] { files.exists(bad); }), failure::kBadFileName);
  EXPECT_EQ(failureOf([&] { files.resolve(bad); }), failure::kBadFileName);
  EXPECT_EQ(failureOf([&] { files.replace("sub/x", "new"); }), failure::kBadFileName);
  EXPECT_EQ(entries(), std::set<std::string>{"x"});
  EXPECT_EQ(contentOf("x"), "keep");
}

// ---- case ----

TEST_F(FilesTest, NamesMatchIgnoringCase) {
  DiskFiles files(dir_);
  files.replace("A.DAT", "one");
  EXPECT_TRUE(files.exists("a.dat"));
  EXPECT_EQ(files.read("a.dat"), "one");
  files.replace("a.Dat", "two");  // replaces the file, keeping its spelling
  files.append("a.dat", "+");
  EXPECT_EQ(entries(), std::set<std::string>{"A.DAT"});
  EXPECT_EQ(contentOf("A.DAT"), "two+");
  files.remove("a.dat");
  EXPECT_TRUE(entries().empty());
}

TEST_F(FilesTest, AnExactSpellingWinsOverACaseMatch) {
  put("a.dat", "lower");
  put("A.DAT", "upper");
  DiskFiles files(dir_);
  EXPECT_EQ(files.read("a.dat"), "lower");
  EXPECT_EQ(files.read("A.DAT"), "upper");
  EXPECT_EQ(files.resolve("A.DAT"), dir_ / "A.DAT");
}

// Which file a name means: as spelled, upper or lower case, any other spelling ignoring case,
// or, when none is on disk, the name as spelled (a new file).
TEST_F(FilesTest, ResolveFindsTheSpellingOnDisk) {
  struct Case {
    std::set<std::string> onDisk;
    std::string asked, found;
  };
  const Case cases[] = {
      {{"SMITH.DAT"}, "smith.dat", "SMITH.DAT"},
      {{"smith.dat"}, "Smith.Dat", "smith.dat"},
      {{"Smith.Dat"}, "SMITH.DAT", "Smith.Dat"},  // found among the spellings
      {{"Johnson.Log"}, "JOHNSON.LOG", "Johnson.Log"},  // too many: found by reading
      {{"Smith.Dat"}, "smith.DAT", "Smith.Dat"},
      {{"Smith.Dat", "SMITH.DAT", "smith.dat"}, "Smith.Dat", "Smith.Dat"},  // exact wins
      {{"sMITH.dAT", "SMITH.DAT"}, "Smith.dat", "SMITH.DAT"},  // upper case before the rest
      {{"sMITH.dAT", "smith.dat"}, "Smith.dat", "smith.dat"},
      {{"SMITH.DAX", "SMITH"}, "Smith.Dat", "Smith.Dat"},  // missing: as spelled
      {{}, "1995.LOG", "1995.LOG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const std::string& name : c.onDisk) put(name, name);
    EXPECT_EQ(DiskFiles(dir_).resolve(c.asked), dir_ / c.found);
  }
}

// Each spelling once, the name as given first, then all upper and all lower case; a name of
// more than eight letters has too many to look at one by one.
TEST(CaseSpellings, EverySpellingOfAShortNameOnce) {
  const std::vector<std::string> ab = platform::caseSpellings("Ab1");
  EXPECT_EQ(ab, (std::vector<std::string>{"Ab1", "AB1", "ab1", "aB1"}));
  EXPECT_EQ(platform::caseSpellings("1995"), std::vector<std::string>{"1995"});
  for (const auto& [name, count] : std::vector<std::pair<std::string, std::size_t>>{
           {"KT777o", 8}, {"KTMAIN", 64}, {"LPT1.PRN", 64}, {"SMITH.LOG", 256}, {"JOHNSON.LOG", 0}}) {
    SCOPED_TRACE(name);
    const auto spellings = platform::caseSpellings(name);
    ASSERT_EQ(spellings.size(), count);
    if (count == 0) continue;
    EXPECT_EQ(spellings.front(), name);
    EXPECT_EQ(std::set<std::string>(spellings.begin(), spellings.end()).size(), count);
    for (const std::string& s : spellings) EXPECT_TRUE(equalIgnoringCase(s, name)) << s;
  }
}

TEST_F(FilesTest, ANewFileTakesTheNameAsSpelled) {
  DiskFiles files(dir_);
  EXPECT_EQ(files.resolve("New.Dat"), dir_ / "New.Dat");
  EXPECT_FALSE(files.exists("New.Dat"));
  files.replace("New.Dat", "");
  EXPECT_EQ(entries(), std::set<std::string>{"New.Dat"});
}

// ---- read, replace, append, remove ----

TEST_F(FilesTest, MissingFiles) {
  DiskFiles files(dir_);
  EXPECT_EQ(failureOf([&] { files.read("none.dat"); }), failure::kFileNotFound);
  EXPECT_EQ(failureOf([&] { files.remove("none.dat"); }), failure::kFileNotFound);
  EXPECT_FALSE(files.exists("none.dat"));
}

TEST_F(FilesTest, MissingDirectory) {
  DiskFiles files(dir_ / "gone");
  EXPECT_EQ(failureOf([&] { files.read("a.dat"); }), failure::kFileNotFound);
  EXPECT_EQ(failureOf([&] { files.replace("a.dat", "x"); }), failure::kPathNotFound);
  EXPECT_EQ(failureOf([&] { files.append("a.dat", "x"); }), failure::kPathNotFound);
  EXPECT_EQ(failureOf([&] { files.list("*.*"); }), failure::kPathNotFound);
}

TEST_F(FilesTest, ReplaceWritesTheBytesExactly) {
  DiskFiles files(dir_);
  const std::string bytes("a\r\n\0\x1a\xff z", 8);
  files.replace("B.BAL", bytes);
  EXPECT_EQ(files.read("B.BAL"), bytes);
  files.replace("B.BAL", "shorter");
  EXPECT_EQ(files.read("B.BAL"), "shorter");
  EXPECT_EQ(entries(), std::set<std::string>{"B.BAL"});
}

TEST_F(FilesTest, AppendAddsAtTheEnd) {
  DiskFiles files(dir_);
  files.append("P.LOG", "");  // creates the file empty
  EXPECT_EQ(entries(), std::set<std::string>{"P.LOG"});
  EXPECT_EQ(files.read("P.LOG"), "");
  files.append("P.LOG", "one\r\n");
  files.append("p.log", "two\r\n");
  EXPECT_EQ(files.read("P.LOG"), "one\r\ntwo\r\n");
}

TEST_F(FilesTest, ADirectoryIsNotAFile) {
  fs::create_directory(dir_ / "SUB.DAT");
  DiskFiles files(dir_);
  EXPECT_FALSE(files.exists("sub.dat"));
  EXPECT_EQ(failureOf([&] { files.read("sub.dat"); }), failure::kPermissionDenied);
  EXPECT_EQ(failureOf([&] { files.replace("sub.dat", "x"); }), failure::kPermissionDenied);
  EXPECT_EQ(entries(), std::set<std::string>{"SUB.DAT"});
}

TEST_F(FilesTest, FreeSpace) {
  DiskFiles files(dir_);
  EXPECT_GT(files.freeSpace(), 0u);
}

// ---- listing ----

TEST(MatchPattern, NameAndExtensionMatchSeparately) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.log", "A.LOG", true},       {"*.log", "smith.log", true},  {"*.log", "x.log.bak", false},
      {"*.log", "x.y.log", true},     {"*.log", "LOG", false},       {"*.log", "a.logs", false},
      {"*.*", "README", true},        {"*.*", "a.b", true},          {"*", "README", true},
      {"*", "a.txt", false},          {"?.dat", "a.DAT", true},      {"?.dat", "ab.dat", false},
      {"S*H.*", "smith.bal", true},   {"S*H.*", "smiths.bal", false}, {"kt103?.cxx", "KT1035.CXX", true},
      {"a.dat", "A.DAT", true},       {"a.dat", "a.da", false},
  };
  for (const Case& c : cases) EXPECT_EQ(matchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(FilesTest, ListFindsMatchesInDirectoryOrder) {
  DiskFiles files(dir_);
  for (const char* name : {"X.LOG", "b.log", "x.log.bak", "notes.txt", "LOG", "c.Log"}) files.replace(name, "");
  fs::create_directory(dir_ / "D.LOG");
  put(std::string(Files::kTempPrefix) + "left", "");  // a temporary file left by a crash

  std::vector<std::string> expected;  // the order the directory gives
  for (const auto& e : fs::directory_iterator(dir_)) {
    const std::string n = e.path().filename().string();
    if (n == "X.LOG" || n == "b.log" || n == "c.Log" || n == "D.LOG") expected.push_back(n);
  }
  std::vector<std::string> got;
  for (const DirEntry& e : files.list("*.log")) {
    got.push_back(e.name);
    EXPECT_EQ(e.directory, e.name == "D.LOG") << e.name;
  }
  EXPECT_EQ(got, expected);

  for (const DirEntry& e : files.list("*.*")) EXPECT_NE(e.name.rfind(Files::kTempPrefix, 0), 0u) << e.name;
  EXPECT_EQ(files.list("*.*").size(), 7u);
  EXPECT_TRUE(files.list("*.dat").empty());
}

// ---- listings read beside the program ----

// Whatever becomes of the directory's names after a listing was started beside the program, by
// another program or by this one, before it is asked for, across a wait for a key or between
// two showings, the listing the program gets is the directory as it then is, in its order.
TEST_F(FilesTest, AListingReadAheadIsTheDirectoryAsItIsWhenAskedFor) {
  const std::function<void(DiskFiles&)> changes[] = {
      [&](DiskFiles&) { put("NEW.LOG", ""); },
      [&](DiskFiles&) { fs::remove(dir_ / "OLD.LOG"); },
      [&](DiskFiles&) { fs::rename(dir_ / "notes.txt", dir_ / "Notes.Log"); },
      [&](DiskFiles&) { fs::rename(dir_ / "OLD.LOG", dir_ / "old.txt"); },
      [&](DiskFiles&) { fs::create_directory(dir_ / "D.LOG"); },
      [&](DiskFiles& files) { files.replace("MINE.LOG", ""); },
      [&](DiskFiles& files) { files.remove("OLD.LOG"); },
      [&](DiskFiles& files) { files.replace("KT1034.CXX", " 1 \r\n"); },  // not listed
      [&](DiskFiles&) { put("OTHER.TXT", ""); },
  };
  enum When { kBeforeAsked, kAfterAWait, kAtASecondShowing };
  auto onDisk = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (matchPattern("*.log", n) && n.rfind(Files::kTempPrefix, 0) != 0) names.push_back(n);
    }
    return names;
  };
  for (std::size_t c = 0; c < std::size(changes); ++c) {
    for (const When when : {kBeforeAsked, kAfterAWait, kAtASecondShowing}) {
      SCOPED_TRACE("change " + std::to_string(c) + ", when " + std::to_string(when));
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      for (const char* name : {"OLD.LOG", "a.log", "notes.txt"}) put(name, "");
      DiskFiles files(dir_);
      files.listAhead("*.log");
      if (when == kAfterAWait) files.finishAhead();
      if (when == kAtASecondShowing) files.list("*.log");
      changes[c](files);
      std::vector<std::string> listed;
      for (const DirEntry& e : files.list("*.log")) {
        listed.push_back(e.name);
        EXPECT_EQ(e.directory, e.name == "D.LOG");
      }
      EXPECT_EQ(listed, onDisk());
    }
  }
}

// A listing read under a watch goes over to the program started in this one's place and
// serves it until the watch tells of a change to a name it would hold; a descriptor that is no
// full watch of this directory, or a listing no directory of the pattern could hold, is not
// taken for one.
TEST_F(FilesTest, AListingHandedOverServesTheNextProgramWhileGood) {
  put("A.LOG", "");
  put("B.LOG", "");
  std::vector<std::unique_ptr<DiskFiles>> earlier;  // alive as a program is until its exec
  auto handed = [&](const fs::path& dir) {
    earlier.push_back(std::make_unique<DiskFiles>(dir));
    earlier.back()->listAhead("*.log");
    earlier.back()->list("*.log");
    auto h = earlier.back()->handOver();
    if (h) h->watch = ::dup(h->watch);  // what the exec leaves open for the next program
    return h;
  };
  auto names = [](const std::vector<DirEntry>& entries) {
    std::set<std::string> out;
    for (const DirEntry& e : entries) out.insert(e.name);
    return out;
  };
  const std::set<std::string> onDisk = {"A.LOG", "B.LOG"};
  auto h = handed(dir_);
  if (!h) GTEST_SKIP() << "no watch of a directory's names here";
  ASSERT_TRUE(h->listing);
  EXPECT_EQ(names(h->listing->entries), onDisk);
  {
    // Served as handed (a name only the handed listing holds shows so), until a log comes.
    h->listing->entries.push_back({"HANDED.LOG", false});
    DiskFiles next(dir_);
    next.takeOver(*h);
    EXPECT_EQ(names(next.list("*.log")), (std::set<std::string>{"A.LOG", "B.LOG", "HANDED.LOG"}));
    put("C.LOG", "");
    EXPECT_EQ(names(next.list("*.log")), (std::set<std::string>{"A.LOG", "B.LOG", "C.LOG"}));
    fs::remove(dir_ / "C.LOG");
  }
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  kt::test::ScratchDir other{"kt-other"};
  const int weak = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);  // this directory, one event
  ASSERT_GE(::inotify_add_watch(weak, dir_.c_str(), IN_ACCESS), 0);
  const auto elsewhere = handed(other.path());
  ASSERT_TRUE(elsewhere);
  auto ofThisDirectory = handed(dir_);
  ASSERT_TRUE(ofThisDirectory);
  const DiskFiles::Listing ghost{"*.log", {{"GHOST.LOG", false}}};
  struct Refused {
    const char* label;
    DiskFiles::HandedOver handed;
  };
  const Refused refused[] = {
      {"a pipe", {pipeFds[0], ghost}},
      {"another directory's watch", {elsewhere->watch, ghost}},
      {"a watch of one kind of event", {weak, ghost}},
      {"a name that leaves the directory", {ofThisDirectory->watch, DiskFiles::Listing{"*.log", {{"../X.LOG", false}}}}},
      {"a name the pattern does not match", {ofThisDirectory->watch, DiskFiles::Listing{"*.log", {{"NOTES.TXT", false}}}}},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.label);
    DiskFiles next(dir_);
    DiskFiles::HandedOver given = r.handed;
    given.watch = ::dup(given.watch);  // each program its own descriptor
    next.takeOver(given);
    EXPECT_EQ(names(next.list("*.log")), onDisk);
  }
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

// The program's own changes go on while a big directory is read beside it, and the listing it
// then gets holds them.
TEST_F(FilesTest, ChangesGoOnWhileTheDirectoryIsRead) {
  for (int i = 0; i < 3000; ++i) put("F" + std::to_string(i) + ".TXT", "");
  put("A.LOG", "");
  DiskFiles files(dir_);
  files.listAhead("*.log");
  for (int i = 0; i < 20; ++i) files.replace("KT1034.CXX", std::to_string(i));
  files.replace("B.LOG", "");
  files.append("C.LOG", "line\r\n");
  files.remove("A.LOG");
  std::set<std::string> listed;
  for (const DirEntry& e : files.list("*.log")) listed.insert(e.name);
  EXPECT_EQ(listed, (std::set<std::string>{"B.LOG", "C.LOG"}));
  EXPECT_EQ(contentOf("KT1034.CXX"), "19");
  for (const std::string& name : entries()) EXPECT_NE(name.rfind(Files::kTempPrefix, 0), 0u) << name;
}

// ---- failures of the disk ----

// A disk that fails one chosen call with a chosen errno, and may take writes in small pieces.
class FaultyFiles : public DiskFiles {
 public:
  enum class Call { none, open, read, write, fsync, close, rename };
  using DiskFiles::DiskFiles;

  Call failing = Call::none;
  int error = EIO;
  int failAfter = 0;               // successful calls of the failing kind before it fails
  std::size_t writeLimit = 0;      // bytes per write call; 0 = all
  mutable int calls = 0;

 protected:
  bool fail(Call c) const {
    if (c != failing || calls++ < failAfter) return false;
    errno = error;
    return true;
  }
  int osOpen(const fs::path& p, int flags, mode_t mode) const override {
    return fail(Call::open) ? -1 : DiskFiles::osOpen(p, flags, mode);
  }
  ssize_t osRead(int fd, char* buf, std::size_t n) const override {
    return fail(Call::read) ? -1 : DiskFiles::osRead(fd, buf, n);
  }
  ssize_t osWrite(int fd, const char* data, std::size_t n) const override {
    if (fail(Call::write)) return -1;
    return DiskFiles::osWrite(fd, data, writeLimit ? std::min(n, writeLimit) : n);
  }
  int osFsync(int fd) const override { return fail(Call::fsync) ? -1 : DiskFiles::osFsync(fd); }
  int osClose(int fd) const override {
    if (fail(Call::close)) {
      DiskFiles::osClose(fd);  // the descriptor is gone even when close reports an error
      return -1;
    }
    return DiskFiles::osClose(fd);
  }
  int osRename(const fs::path& from, const fs::path& to) const override {
    return fail(Call::rename) ? -1 : DiskFiles::osRename(from, to);
  }
};

TEST_F(FilesTest, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
  struct Case {
    FaultyFiles::Call call;
    int error;
    int failAfter;
    const char* text;
  } cases[] = {
      {FaultyFiles::Call::open, EACCES, 0, failure::kPermissionDenied},
      {FaultyFiles::Call::write, ENOSPC, 0, failure::kDiskFull},
      {FaultyFiles::Call::write, EIO, 2, failure::kDeviceFault},  // half-way, after two pieces
      {FaultyFiles::Call::fsync, EIO, 0, failure::kDeviceFault},
      {FaultyFiles::Call::close, EDQUOT, 0, failure::kDiskFull},
      {FaultyFiles::Call::rename, EACCES, 0, failure::kPermissionDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    put("T.DAT", "old content\r\n");
    FaultyFiles files(dir_);
    files.failing = c.call;
    files.error = c.error;
    files.failAfter = c.failAfter;
    files.writeLimit = 4;
    EXPECT_EQ(failureOf([&] { files.replace("t.dat", "new content that is longer\r\n"); }), c.text);
    EXPECT_EQ(contentOf("T.DAT"), "old content\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"T.DAT"});
  }
}

// The unsynced replace calls no fsync at all (a disk failing every one still takes it), and is
// still whole or nothing through the same calls.
TEST_F(FilesTest, AnUnsyncedReplaceSyncsNothingAndIsStillWholeOrNothing) {
  put("M.CXX", "old\r\n");
  FaultyFiles noSync(dir_);
  noSync.failing = FaultyFiles::Call::fsync;
  noSync.replaceUnsynced("m.cxx", "new marker\r\n");
  EXPECT_EQ(contentOf("M.CXX"), "new marker\r\n");
  for (const FaultyFiles::Call call : {FaultyFiles::Call::write, FaultyFiles::Call::rename}) {
    FaultyFiles files(dir_);
    files.failing = call;
    EXPECT_EQ(failureOf([&] { files.replaceUnsynced("M.CXX", "newer\r\n"); }), failure::kDeviceFault);
    EXPECT_EQ(contentOf("M.CXX"), "new marker\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"M.CXX"});
  }
}

TEST_F(FilesTest, AFailedFirstWriteCreatesNoFile) {
  FaultyFiles files(dir_);
  files.failing = FaultyFiles::Call::fsync;
  EXPECT_EQ(failureOf([&] { files.replace("NEW.DAT", "x"); }), failure::kDeviceFault);
  EXPECT_TRUE(entries().empty());
}

TEST_F(FilesTest, PartialWritesAreCarriedOn) {
  FaultyFiles files(dir_);
  files.writeLimit = 3;
  files.replace("W.DAT", "0123456789\r\n");
  files.append("W.DAT", "abcdefg\r\n");
  EXPECT_EQ(contentOf("W.DAT"), "0123456789\r\nabcdefg\r\n");
}

TEST_F(FilesTest, AFailedAppendLeavesTheFileAsItWas) {
  put("P.LOG", "one\r\n");
  FaultyFiles files(dir_);
  files.failing = FaultyFiles::Call::write;
  files.error = ENOSPC;
  files.failAfter = 1;  // the disk takes one piece, then is full
  files.writeLimit = 2;
  EXPECT_EQ(failureOf([&] { files.append("p.log", "two\r\n"); }), failure::kDiskFull);
  EXPECT_EQ(contentOf("P.LOG"), "one\r\n");
}

TEST_F(FilesTest, AFailedFsyncOfAnAppendIsReported) {
  put("P.LOG", "one\r\n");
  FaultyFiles files(dir_);
  files.failing = FaultyFiles::Call::fsync;
  EXPECT_EQ(failureOf([&] { files.append("P.LOG", "two\r\n"); }), failure::kDeviceFault);
  EXPECT_EQ(files.calls, 1);  // tried once, never again
  EXPECT_EQ(contentOf("P.LOG"), "one\r\n");  // no line the failure says was not written
}

TEST_F(FilesTest, OsErrorsBecomeTheSystemsFailureTexts) {
  put("R.DAT", "x");
  struct Case {
    int error;
    const char* text;
  } cases[] = {
      {ENOENT, failure::kFileNotFound},      {EACCES, failure::kPermissionDenied},
      {EPERM, failure::kPermissionDenied},   {ENOSPC, failure::kDiskFull},
      {EDQUOT, failure::kDiskFull},          {EIO, failure::kDeviceFault},
      {ENOTDIR, failure::kPathNotFound},     {EMFILE, failure::kDeviceFault},
  };
  for (const Case& c : cases) {
    for (auto call : {FaultyFiles::Call::open, FaultyFiles::Call::read}) {
      FaultyFiles files(dir_);
      files.failing = call;
      files.error = c.error;
      EXPECT_EQ(failureOf([&] { files.read("R.DAT"); }), c.text) << "errno " << c.error;
    }
  }
}

// ---- stop signals ----

volatile sig_atomic_t gDelivered = 0;
void countSignal(int) { gDelivered = gDelivered + 1; }

// Sends itself the signal in the middle of the write and notes whether the handler had run
// by the time of the rename.
class SignalledFiles : public DiskFiles {
 public:
  SignalledFiles(const fs::path& dir, int sig) : DiskFiles(dir), sig_(sig) {}
  mutable bool deliveredBeforeRename = false;

 protected:
  ssize_t osWrite(int fd, const char* data, std::size_t n) const override {
    ::raise(sig_);
    return DiskFiles::osWrite(fd, data, n);
  }
  int osRename(const fs::path& from, const fs::path& to) const override {
    deliveredBeforeRename = gDelivered != 0;
    return DiskFiles::osRename(from, to);
  }

 private:
  int sig_;
};

// A stop signal that comes while a file is being replaced waits until the new file is in place:
// the program it ends leaves no temporary file behind.
TEST_F(FilesTest, StopSignalDuringAReplaceIsDeliveredOnceTheFileIsInPlace) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    struct sigaction sa {};
    struct sigaction old {};
    sa.sa_handler = countSignal;
    sigemptyset(&sa.sa_mask);
    ASSERT_EQ(sigaction(sig, &sa, &old), 0);
    gDelivered = 0;
    SignalledFiles files(dir_, sig);
    files.replace("A.BAL", "new\r\n");
    sigaction(sig, &old, nullptr);
    EXPECT_FALSE(files.deliveredBeforeRename);
    EXPECT_EQ(gDelivered, 1);
    EXPECT_EQ(contentOf("A.BAL"), "new\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"A.BAL"}) << "no temporary file";
  }
}

}  // namespace
}  // namespace console
