/*
 * Runs a whole program on a thread of its own against a scripted keyboard, a captured printer and
 * a scratch directory, so a test can drive it key by key. The test thread queues keys and then
 * blocks until the device reports the program idle or done; only then does it look at screen,
 * files or printer. A switch to another program arrives as an exception that the thread's loop
 * turns into the next body on the same console. The thread can also run on a pre-filled stack
 * whose deepest use is measured afterwards.
 */
#include "tests/support/harness.h"

#include <pthread.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "existing/existing.h"
#include "platform/disk_files.h"
#include "main/ktmain.h"
#include "paylog/kt777o.h"
#include "tests/support/scratch_dir.h"

namespace kt::test {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 may be.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Names must already be lower case. Null means no such program, which the launcher turns into a
// failure before any switch is thrown.
platform::ProgramBody bodyOf(const std::string& name) {
  if (name == "ktmain") return &ktmain::runKtmain;
  if (name == "kt777o") return &paylog::runKt777o;
  if (name == "existing") return &existing::runExisting;
  return nullptr;
}

constexpr unsigned char kStackFill = 0xA5;

// The scan reads below the live frames of the other thread, where a sanitizer may still mark
// the memory of frames left by an exception.
#if defined(__SANITIZE_ADDRESS__)
__attribute__((no_sanitize_address))
#endif
std::size_t untouchedBytes(const unsigned char* low, std::size_t size) {
  // Stacks grow downwards, so the untouched part is the run of fill bytes from the low end; the
  // first byte that differs ends the count.
  std::size_t n = 0;
  while (n < size && low[n] == kStackFill) ++n;
  return n;
}

}  // namespace

// A mapping with a guard page below the stack (an overflow faults at once instead of writing
// over other memory), filled with a pattern so the deepest use can be read back.
struct Harness::OwnStack {
  explicit OwnStack(std::size_t bytes) {
    page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages, and to no less than the thread minimum: with 4096-byte pages and a
    // minimum of 16384, a request for 20000 gives 20480.
    size = (std::max<std::size_t>(bytes, PTHREAD_STACK_MIN) + page - 1) / page * page;
    void* m = ::mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (m == MAP_FAILED) throw std::runtime_error("mmap of the program stack failed");
    base = static_cast<unsigned char*>(m);
    ::mprotect(base, page, PROT_NONE);
    // Starts above the guard page, which can no longer be written.
    std::fill(low(), low() + size, kStackFill);
  }
  ~OwnStack() { ::munmap(base, size + page); }
  unsigned char* low() const { return base + page; }

  static void* entry(void* self) {
    auto* stack = static_cast<OwnStack*>(self);
    stack->run();
    return nullptr;
  }

  // Start of the whole mapping, guard page included; the usable stack starts one page higher, at
  // low().
  unsigned char* base = nullptr;
  std::size_t page = 0, size = 0;
  std::function<void()> run;
  pthread_t thread{};
  bool started = false;
};

class HarnessLauncher : public console::Launcher {
 public:
  explicit HarnessLauncher(Harness& h) : h_(h) {}
  // Runs on the program thread and never returns: the throw unwinds the calling program's frames
  // up to runThread, which starts the next body. The name is checked here so that the caller can
  // still handle a failure.
  [[noreturn]] void start(std::string_view name, console::Console&) override {
    const std::string program = lower(name);
    if (!bodyOf(program) || h_.missing_.count(program))
      throw console::Failure(console::failure::kFileNotFound);
    throw console::SwitchRequest{program};
  }

 private:
  Harness& h_;
};

std::string line(std::string_view text) { return std::string(text) + "\r\n"; }

Harness::Harness() : Harness(HarnessOptions{}) {}

Harness::Harness(HarnessOptions options) : options_(options) {
  files_ = std::make_unique<platform::DiskFiles>(dir_);
  launcher_ = std::make_unique<HarnessLauncher>(*this);
  setDate(2026, 12, 20);
}

Harness::~Harness() {
  // Closing comes first: a program blocked on a key wakes with ScriptEnd and its thread ends.
  // Joining before that would wait forever, and the thread must be gone before the members it uses
  // are destroyed.
  device_.close();
  join();
}

void Harness::setDate(int year, int month, int day) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so 2026, 12 becomes 126, 11. Noon keeps the
  // day clear of midnight, and -1 leaves daylight saving to mktime.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  now_ = std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

void Harness::useFiles(std::unique_ptr<console::Files> files) {
  // The console was given a raw pointer to the old file layer, which replacing it would destroy.
  if (console_) throw std::logic_error("useFiles after start");
  files_ = std::move(files);
}

void Harness::markMissing(std::string_view program) { missing_.insert(lower(program)); }

void Harness::start(std::string_view program) { startBody(bodyOf(lower(program)), lower(program)); }

void Harness::startBody(platform::ProgramBody body, std::string_view program) {
  console::ConsoleSetup setup;
  setup.program = std::string(program);
  setup.device = &device_;
  setup.files = files_.get();
  setup.printer = &printer_;
  setup.launcher = launcher_.get();
  // Reads now_ at each call, so a later setDate shows in a console already built.
  setup.clock = [this] { return now_; };
  console_ = std::make_unique<console::Console>(std::move(setup));
  current_ = std::string(program);
  launch([this, p = std::string(program), body] { runThread(p, body); });
  device_.waitUntilIdleOrDone();
}

void Harness::launch(std::function<void()> run) {
  if (options_.stackBytes == 0) {
    thread_ = std::thread(std::move(run));
    return;
  }
  ownStack_ = std::make_unique<OwnStack>(options_.stackBytes);
  ownStack_->run = std::move(run);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, ownStack_->low(), ownStack_->size);
  const int rc = pthread_create(&ownStack_->thread, &attr, &OwnStack::entry, ownStack_.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) throw std::runtime_error("the program thread could not be started");
  // Set only once the thread exists, so join() never waits on a thread that failed to start.
  ownStack_->started = true;
}

void Harness::join() {
  if (thread_.joinable()) thread_.join();
  if (ownStack_ && ownStack_->started) {
    pthread_join(ownStack_->thread, nullptr);
    ownStack_->started = false;
  }
}

std::size_t Harness::stackUsed() const {
  if (!ownStack_) return 0;
  // With a stack of 20480 bytes whose lowest 15000 still hold the pattern, the answer is 5480. The
  // mapping outlives the thread, so this also works after the program has ended.
  return ownStack_->size - untouchedBytes(ownStack_->low(), ownStack_->size);
}

void Harness::runThread(std::string program, platform::ProgramBody body) {
  // Only a switch goes round again. ProgramEnd and ScriptEnd are normal ends and leave escaped_
  // empty; other failures caught here are kept as text, since an exception leaving the thread
  // would end the test process.
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      current_ = program;
    }
    console_->setProgram(program);
    try {
      body(*console_);
      break;
    } catch (const console::SwitchRequest& request) {
      program = request.program;  // same screen, fresh program
      body = bodyOf(program);
      console_->beginRunAfterSwitch();
    } catch (const console::ProgramEnd&) {
      break;
    } catch (const console::ScriptEnd&) {
      break;
    } catch (const console::Failure& f) {
      std::lock_guard lock(mutex_);
      escaped_ = "Failure: " + f.text();
      break;
    } catch (const std::exception& e) {
      std::lock_guard lock(mutex_);
      escaped_ = std::string("exception: ") + e.what();
      break;
    }
  }
  // Must come before markDone, which wakes the test thread: from then on the test may read the
  // files.
  files_->finishAhead();  // as the program's end waits for it
  device_.markDone();
}

void Harness::type(std::string_view keys) {
  device_.queue(keys);
  device_.waitUntilIdleOrDone();
}

bool Harness::ended() const { return device_.done(); }

std::string Harness::program() const {
  std::lock_guard lock(mutex_);
  return current_;
}

std::string Harness::escaped() const {
  std::lock_guard lock(mutex_);
  return escaped_;
}

std::string Harness::at(int row, int col, int len) const {
  return console_->screen().text(row, col, len);
}

std::uint8_t Harness::attr(int row, int col) const { return console_->screen().cell(row, col).attr; }

const console::Screen& Harness::screen() const { return console_->screen(); }

int Harness::beeps() const { return device_.beeps(); }

std::vector<std::chrono::milliseconds> Harness::pauses() const { return device_.pauses(); }

bool Harness::hasFile(std::string_view name) const {
  return std::filesystem::exists(dir_ / std::string(name));
}

// A missing file and an empty one both give ""; hasFile tells them apart.
std::string Harness::file(std::string_view name) const {
  std::ifstream in(dir_ / std::string(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Harness::writeFile(std::string_view name, std::string_view bytes) {
  // Binary mode keeps the bytes exactly as given, CR LF included.
  std::ofstream out(dir_ / std::string(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

void Harness::removeFile(std::string_view name) {
  std::filesystem::remove(dir_ / std::string(name));
}

void Harness::installControlFiles() {
  writeFile("KT1030.CXX", line(""));
  writeFile("KT1031.CXX", line(""));
  writeFile("KT1032.CXX", line(""));
  writeFile("KT1034.CXX", line(" 2 "));
  writeFile("KT1035.CXX", line(""));
  writeFile("kt1036.cxx", line(""));
}

std::string Harness::printer() const { return printer_.bytes(); }

}  // namespace kt::test
