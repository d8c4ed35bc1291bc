// A posting on a disk that fails: each open, write, fsync and rename of the posting fails in
// turn with "disk full" (ENOSPC) or an I/O error (EIO). The posting is all or nothing: before
// its log line is on the disk every loan file is byte for byte as before; the failure is on
// the screen in the system's words with what it means; no temporary file is left; a failed
// fsync is never tried again; and the next posting is correct.
#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/failure.h"
#include "platform/disk_files.h"
#include "tests/paylog/paylog_fixture.h"

namespace kt::test {
namespace {

namespace fs = std::filesystem;
using platform::DiskFiles;

std::optional<std::string> bytesAt(const fs::path& p) {
  if (!fs::exists(p)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool isTemp(const std::string& name) { return name.rfind(console::Files::kTempPrefix, 0) == 0; }

// The files a program can see, name -> bytes.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshotOf(const fs::path& dir) {
  Snapshot s;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (!isTemp(name)) s[name] = *bytesAt(e.path());
  }
  return s;
}

int tempFilesIn(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += isTemp(e.path().filename().string());
  return n;
}

enum class Call { open, write, fsync, rename };
const char* nameOf(Call c) {
  switch (c) {
    case Call::open: return "open";
    case Call::write: return "write";
    case Call::fsync: return "fsync";
    case Call::rename: return "rename";
  }
  return "?";
}

// The nth call of one kind fails with `error`. A short write first takes half of what it is
// given, and the write that carries on fails.
struct Fault {
  Call call;
  int nth;
  int error;
  bool shortFirst = false;
};

// A disk that fails as a fault says while armed, and keeps an account of each replace and
// append (a step of the posting) and of the calls the file layer made for it.
class PostingDisk : public DiskFiles {
 public:
  struct Step {
    std::string name;
    std::optional<std::string> before, after;  // the file's bytes around the step
    std::string given;                         // what it was to write
    std::string failure;                       // "" when it worked
    bool renamed = false;                      // the new content was put in place
  };

  using DiskFiles::DiskFiles;

  void arm(std::optional<Fault> fault) {
    fault_ = fault;
    armed_ = true;
  }
  void disarm() { armed_ = false; }

  const std::vector<Step>& steps() const { return steps_; }
  int calls(Call c) const { return counts_.count(c) ? counts_.at(c) : 0; }
  bool faultHit() const { return hit_; }
  bool fsyncRepeated() const { return fsyncRepeated_; }
  bool renamedAfterFailedFsync() const { return renamedUnsynced_; }

  void replace(std::string_view name, std::string_view bytes) override {
    step(name, bytes, [&] { DiskFiles::replace(name, bytes); });
  }
  void append(std::string_view name, std::string_view bytes) override {
    step(name, bytes, [&] { DiskFiles::append(name, bytes); });
  }

 protected:
  int osOpen(const fs::path& path, int flags, mode_t mode) const override {
    if (fails(Call::open)) return -1;
    const int fd = DiskFiles::osOpen(path, flags, mode);
    if (fd >= 0) open_[fd] = path;
    return fd;
  }
  ssize_t osWrite(int fd, const char* data, std::size_t n) const override {
    if (failNextWrite_) {
      failNextWrite_ = false;
      errno = fault_->error;
      return -1;
    }
    if (fails(Call::write)) {
      if (!fault_->shortFirst) return -1;
      failNextWrite_ = true;
      return DiskFiles::osWrite(fd, data, n / 2);
    }
    return DiskFiles::osWrite(fd, data, n);
  }
  int osFsync(int fd) const override {
    if (armed_ && !synced_.insert(fd).second) fsyncRepeated_ = true;
    if (fails(Call::fsync)) {
      failedSync_ = open_[fd];
      return -1;
    }
    return DiskFiles::osFsync(fd);
  }
  int osClose(int fd) const override {
    open_.erase(fd);
    synced_.erase(fd);
    return DiskFiles::osClose(fd);
  }
  int osRename(const fs::path& from, const fs::path& to) const override {
    if (armed_ && from == failedSync_) renamedUnsynced_ = true;
    if (fails(Call::rename)) return -1;
    const int result = DiskFiles::osRename(from, to);
    if (result == 0 && armed_ && !steps_.empty()) steps_.back().renamed = true;
    return result;
  }

 private:
  // Counts the call; true (errno set) when it is the one to fail.
  bool fails(Call c) const {
    if (!armed_) return false;
    const int n = ++counts_[c];
    if (!fault_ || fault_->call != c || fault_->nth != n) return false;
    hit_ = true;
    errno = fault_->error;
    return true;
  }
  template <class Action>
  void step(std::string_view name, std::string_view bytes, Action action) {
    if (!armed_) return action();
    const fs::path path = resolve(name);
    steps_.push_back({std::string(name), bytesAt(path), std::nullopt, std::string(bytes), "", false});
    try {
      action();
    } catch (const console::Failure& f) {
      steps_.back().failure = f.text();
      steps_.back().after = bytesAt(resolve(name));
      throw;
    }
    steps_.back().after = bytesAt(resolve(name));
  }

  std::optional<Fault> fault_;
  bool armed_ = false;
  mutable std::vector<Step> steps_;
  mutable std::map<Call, int> counts_;
  mutable std::map<int, fs::path> open_;
  mutable std::set<int> synced_;
  mutable fs::path failedSync_;
  mutable bool hit_ = false, failNextWrite_ = false, fsyncRepeated_ = false,
               renamedUnsynced_ = false;
};

const std::string kLogLine1 = logLine({" 1", " 31594", " 10", " 877.5715700887988",
                                        " 833.3333333333334", " 44.24000000000001",
                                        " 99955.75999999999"},
                                       " 31594");
const std::string kBalance1 = " 2 \r\n 99955.75999999999 \r\n03-15-94\r\n 0 \r\n";

// kt777o on a loan with one payment logged, at "Is this ok?" for payment 2.
class Posting {
 public:
  Posting() {
    auto disk = std::make_unique<PostingDisk>(h.dir());
    disk_ = disk.get();
    h.useFiles(std::move(disk));
    h.installControlFiles();
    h.writeFile("KT1033.CXX", "KTLINK\r\n");
    h.writeFile("kt1036.cxx", "JONES\r\n");
    h.writeFile("SMITH.DAT", "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n");
    h.writeFile("SMITH.BAL", kBalance1);
    h.writeFile("SMITH.LOG", kLogLine1);
    h.setDate(1994, 4, 15);
    h.start("kt777o");
    h.type("SMITH\re\r\r");
  }
  // The "y" that records the payment, on the disk as the fault says.
  void confirm(std::optional<Fault> fault) {
    disk_->arm(fault);
    h.type("y");
    disk_->disarm();
  }

  Harness h;
  PostingDisk* disk_;
};

struct Reference {
  Snapshot before, after;
  std::vector<std::string> steps;
  std::map<Call, int> calls;
};

// The posting on a disk that works.
const Reference& reference() {
  static const Reference ref = [] {
    Posting p;
    Reference r;
    r.before = snapshotOf(p.h.dir());
    p.confirm(std::nullopt);
    r.after = snapshotOf(p.h.dir());
    for (const auto& s : p.disk_->steps()) {
      EXPECT_EQ(s.failure, "") << s.name;
      r.steps.push_back(s.name);
    }
    for (Call c : {Call::open, Call::write, Call::fsync, Call::rename}) r.calls[c] = p.disk_->calls(c);
    return r;
  }();
  return ref;
}

const char* failureFor(int error) {
  return error == ENOSPC ? console::failure::kDiskFull : console::failure::kDeviceFault;
}

int gFaultsInjected = 0;

void postWith(const Fault& fault) {
  const Reference& ref = reference();
  Posting p;
  p.confirm(fault);
  const PostingDisk& disk = *p.disk_;
  ASSERT_TRUE(disk.faultHit());
  ++gFaultsInjected;
  EXPECT_EQ(p.h.escaped(), "");

  // The failure row names the file and the failure, and says what it means.
  const std::string row = p.h.row(24);
  EXPECT_EQ(p.h.attr(24, 2), attr(15, 4)) << row;
  EXPECT_EQ(p.h.beeps(), 1);
  const std::size_t colon = row.find(": ");
  ASSERT_NE(colon, std::string::npos) << row;
  const std::string file = row.substr(1, colon - 1);
  EXPECT_EQ(row.substr(colon + 2, std::string(failureFor(fault.error)).size()),
            failureFor(fault.error))
      << row;
  const Snapshot left = snapshotOf(p.h.dir());
  EXPECT_EQ(tempFilesIn(p.h.dir()), 0);
  EXPECT_FALSE(disk.fsyncRepeated());
  EXPECT_FALSE(disk.renamedAfterFailedFsync());

  bool posted = false;
  if (row.find("The payment was NOT posted.") != std::string::npos) {
    // Every file as before, byte for byte.
    EXPECT_EQ(left, ref.before) << row;
  } else if (row.find("Posted, but the disk did not confirm it.") != std::string::npos) {
    // Only the directory sync after the balance file's rename failed: the posting stands.
    EXPECT_EQ(file, "SMITH.BAL");
    Snapshot expected = ref.after;
    expected["kt1036.cxx"] = ref.before.at("kt1036.cxx");
    EXPECT_EQ(left, expected);
    posted = true;
  } else if (row.find("Posted; the last file worked was not") != std::string::npos) {
    EXPECT_EQ(file, "kt1036.cxx");
    Snapshot expected = ref.after;
    expected["kt1036.cxx"] = left.at("kt1036.cxx");  // old, or new when only its sync failed
    EXPECT_EQ(left, expected);
    posted = true;
  } else {
    ADD_FAILURE() << "unexpected message: " << row;
  }

  // A key, the file screen, and the next posting follows on from what the files hold.
  p.h.type(" ");
  if (posted && p.h.at(12, 29, 24) == "Print payment log? (Y/N)") p.h.type("n");
  EXPECT_EQ(p.h.row(24), blanks(80));
  ASSERT_EQ(p.h.at(11, 25, 18), "Name of Data file?");
  p.h.type("SMITH\re\r\ry");
  EXPECT_EQ(p.h.at(12, 29, 24), "Print payment log? (Y/N)");
  const std::string log = p.h.file("SMITH.LOG");
  const std::size_t lines = static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n'));
  EXPECT_EQ(lines, posted ? 3u : 2u);
  EXPECT_EQ(log.substr(0, kLogLine1.size()), kLogLine1);
  EXPECT_EQ(p.h.file("SMITH.BAL").substr(0, 5), " " + std::to_string(lines + 1) + " \r\n");
  EXPECT_EQ(p.h.escaped(), "");
}

void failEachCallOf(Call call, bool shortFirst = false) {
  const int count = reference().calls.at(call);
  ASSERT_GT(count, 0);
  for (int error : {ENOSPC, EIO}) {
    for (int nth = 1; nth <= count; ++nth) {
      SCOPED_TRACE(std::string(nameOf(call)) + " " + std::to_string(nth) + " of " +
                   std::to_string(count) + (error == ENOSPC ? ", ENOSPC" : ", EIO"));
      postWith({call, nth, error, shortFirst});
    }
  }
  ::testing::Test::RecordProperty("faults_injected", gFaultsInjected);
}

TEST(PostingOnAFailingDisk, TheReferencePostingWritesTheLogLineFirst) {
  EXPECT_EQ(reference().steps, (std::vector<std::string>{"SMITH.LOG", "SMITH.BAL", "kt1036.cxx"}));
  const Snapshot& after = reference().after;
  EXPECT_EQ(after.at("SMITH.LOG").substr(0, kLogLine1.size()), kLogLine1);
  EXPECT_EQ(after.at("SMITH.BAL").substr(0, 5), " 3 \r\n");
}

TEST(PostingOnAFailingDisk, EachFailingOpen) { failEachCallOf(Call::open); }
TEST(PostingOnAFailingDisk, EachFailingWrite) { failEachCallOf(Call::write); }
TEST(PostingOnAFailingDisk, EachWriteCutShortByAFullDisk) { failEachCallOf(Call::write, true); }
TEST(PostingOnAFailingDisk, EachFailingFsyncIsNeverRetried) { failEachCallOf(Call::fsync); }
TEST(PostingOnAFailingDisk, EachFailingRename) { failEachCallOf(Call::rename); }

// A disk whose balance-file rewrites fail with `error` while armed.
class BalanceRefusingDisk : public DiskFiles {
 public:
  using DiskFiles::DiskFiles;
  int error = 0;
  void replace(std::string_view name, std::string_view bytes) override {
    if (error != 0 && name.ends_with(".BAL")) throw platform::osFailure(error);
    DiskFiles::replace(name, bytes);
  }
};

// A balance file one posting behind whose roll-forward cannot be written: the loan is not
// opened, the row says the last posting is still to be completed and keeps its key, the files
// stay as they were; with room again the loan opens and the posting is completed.
TEST(RollForwardOnAFailingDisk, SaysTheLastPostingWasNotCompleted) {
  struct Case {
    int error;
    const char* failure;
    const char* meaning;
  };
  for (const Case& c : {Case{ENOSPC, "Disk full", "Last posting not completed; make room."},
                        Case{EDQUOT, "Disk full", "Last posting not completed; make room."},
                        Case{EIO, "Device fault", "Last posting not completed."},
                        Case{EACCES, "Permission denied", "Last posting not completed."}}) {
    SCOPED_TRACE(c.failure);
    Harness h;
    auto disk = std::make_unique<BalanceRefusingDisk>(h.dir());
    BalanceRefusingDisk* refusing = disk.get();
    refusing->error = c.error;
    h.useFiles(std::move(disk));
    h.installControlFiles();
    h.writeFile("KT1033.CXX", "KTLINK\r\n");
    h.writeFile("kt1036.cxx", "\r\n");
    h.writeFile("LONGNAME.DAT", "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n");
    const std::string behind = " 1 \r\n 100000 \r\n03-15-94\r\n 0 \r\n";
    h.writeFile("LONGNAME.BAL", behind);
    h.writeFile("LONGNAME.LOG", kLogLine1);
    h.start("kt777o");
    h.type("LONGNAME\re");
    const std::string row = " LONGNAME.BAL: " + std::string(c.failure) + ". " + c.meaning + "  Press a key.";
    ASSERT_LE(row.size(), 80u);
    EXPECT_EQ(h.row(24), row + blanks(80 - static_cast<int>(row.size())));
    EXPECT_EQ(h.file("LONGNAME.BAL"), behind);
    EXPECT_EQ(h.file("LONGNAME.LOG"), kLogLine1);
    h.type(" ");
    ASSERT_EQ(h.at(11, 25, 18), "Name of Data file?");
    refusing->error = 0;
    h.type("LONGNAME\re");
    EXPECT_NE(h.row(24).find("the last posting was completed from its log."), std::string::npos)
        << h.row(24);
    EXPECT_EQ(h.file("LONGNAME.BAL").substr(0, 5), " 2 \r\n");
  }
}

}  // namespace
}  // namespace kt::test
