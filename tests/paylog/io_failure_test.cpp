// A posting on a disk that fails: each open, write, fsync and rename of the posting fails in
// turn with "disk full" (ENOSPC) or an I/O error (EIO). The step it belongs to is skipped and
// leaves its file as it was, the other steps are still done, no temporary file is left, the
// program goes on, and a failed fsync is reported, never tried again.
#include <gtest/gtest.h>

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
#include "console/files.h"
#include "tests/paylog/paylog_fixture.h"

namespace kt::test {
namespace {

namespace fs = std::filesystem;
using console::Files;

std::optional<std::string> bytesAt(const fs::path& p) {
  if (!fs::exists(p)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool isTemp(const std::string& name) { return name.rfind(Files::kTempPrefix, 0) == 0; }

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
class PostingDisk : public Files {
 public:
  struct Step {
    std::string name;
    std::optional<std::string> before, after;  // the file's bytes around the step
    std::string given;                         // what it was to write
    std::string failure;                       // "" when it worked
    bool renamed = false;                      // the new content was put in place
  };

  using Files::Files;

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
    step(name, bytes, [&] { Files::replace(name, bytes); });
  }
  void append(std::string_view name, std::string_view bytes) override {
    step(name, bytes, [&] { Files::append(name, bytes); });
  }

 protected:
  int osOpen(const fs::path& path, int flags, mode_t mode) const override {
    if (fails(Call::open)) return -1;
    const int fd = Files::osOpen(path, flags, mode);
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
      return Files::osWrite(fd, data, n / 2);
    }
    return Files::osWrite(fd, data, n);
  }
  int osFsync(int fd) const override {
    if (armed_ && !synced_.insert(fd).second) fsyncRepeated_ = true;
    if (fails(Call::fsync)) {
      failedSync_ = open_[fd];
      return -1;
    }
    return Files::osFsync(fd);
  }
  int osClose(int fd) const override {
    open_.erase(fd);
    synced_.erase(fd);
    return Files::osClose(fd);
  }
  int osRename(const fs::path& from, const fs::path& to) const override {
    if (armed_ && from == failedSync_) renamedUnsynced_ = true;
    if (fails(Call::rename)) return -1;
    const int result = Files::osRename(from, to);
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
    h.writeFile("SMITH.BAL", " 2 \r\n 99955.75999999999 \r\n03-15-94\r\n 0 \r\n");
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
  Snapshot after;
  std::vector<std::string> steps;
  std::map<Call, int> calls;
};

// The posting on a disk that works.
const Reference& reference() {
  static const Reference ref = [] {
    Posting p;
    p.confirm(std::nullopt);
    Reference r;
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

void postWith(const Fault& fault) {
  const Reference& ref = reference();
  Posting p;
  p.confirm(fault);
  const PostingDisk& disk = *p.disk_;
  ASSERT_TRUE(disk.faultHit());
  EXPECT_EQ(p.h.escaped(), "");

  // One step failed with the failure of the error; it left its file as it was, or whole with
  // the new content when only making the rename durable failed.
  const auto& steps = disk.steps();
  ASSERT_EQ(steps.size(), ref.steps.size());
  std::size_t failed = steps.size();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].name, ref.steps[i]);
    if (steps[i].failure.empty()) continue;
    EXPECT_EQ(failed, steps.size()) << "a second step failed: " << steps[i].name;
    failed = i;
  }
  ASSERT_LT(failed, steps.size()) << "the failure was not reported";
  const PostingDisk::Step& step = steps[failed];
  SCOPED_TRACE("failed step " + std::to_string(failed + 1) + ": " + step.name);
  EXPECT_EQ(step.failure, failureFor(fault.error));
  if (step.renamed)
    EXPECT_EQ(step.after, step.given);
  else
    EXPECT_EQ(step.after, step.before);

  // Every other step was done: the files are as after a posting on a good disk, but for the
  // failed step's file when no later step wrote it again.
  Snapshot expected = ref.after;
  bool rewrittenLater = false;
  for (std::size_t i = failed + 1; i < steps.size(); ++i) rewrittenLater |= steps[i].name == step.name;
  if (!rewrittenLater) {
    if (step.after)
      expected[step.name] = *step.after;
    else
      expected.erase(step.name);
  }
  EXPECT_EQ(snapshotOf(p.h.dir()), expected);
  EXPECT_EQ(tempFilesIn(p.h.dir()), 0);

  // A failed fsync is the end of its step: never called again on the same file, never
  // followed by the rename that would put unsynced data in place.
  EXPECT_FALSE(disk.fsyncRepeated());
  EXPECT_FALSE(disk.renamedAfterFailedFsync());
  EXPECT_LE(disk.calls(Call::fsync), ref.calls.at(Call::fsync));

  // The program went on to the after-posting question and still answers.
  EXPECT_EQ(p.h.at(12, 29, 24), "Print payment log? (Y/N)");
  p.h.type("n");
  EXPECT_EQ(p.h.at(11, 25, 18), "Name of Data file?");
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
}

TEST(PostingOnAFailingDisk, TheReferencePostingHasItsFiveWrites) {
  EXPECT_EQ(reference().steps,
            (std::vector<std::string>{"kt1036.cxx", "SMITH.DAT", "SMITH.BAL", "SMITH.LOG", "SMITH.BAL"}));
  const Snapshot& after = reference().after;
  EXPECT_EQ(after.at("SMITH.LOG").substr(0, kLogLine1.size()), kLogLine1);
  EXPECT_EQ(after.at("SMITH.BAL").substr(0, 5), " 3 \r\n");
}

TEST(PostingOnAFailingDisk, EachFailingOpenSkipsItsStep) { failEachCallOf(Call::open); }
TEST(PostingOnAFailingDisk, EachFailingWriteSkipsItsStep) { failEachCallOf(Call::write); }
TEST(PostingOnAFailingDisk, EachWriteCutShortByAFullDiskSkipsItsStep) {
  failEachCallOf(Call::write, true);
}
TEST(PostingOnAFailingDisk, EachFailingFsyncSkipsItsStepAndIsNeverRetried) {
  failEachCallOf(Call::fsync);
}
TEST(PostingOnAFailingDisk, EachFailingRenameSkipsItsStep) { failEachCallOf(Call::rename); }

}  // namespace
}  // namespace kt::test
