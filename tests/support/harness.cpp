#include "tests/support/harness.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "existing/existing.h"
#include "main/ktmain.h"
#include "paylog/kt777o.h"

namespace kt::test {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

console::ProgramBody bodyOf(const std::string& name) {
  if (name == "ktmain") return &runKtmain;
  if (name == "kt777o") return &runKt777o;
  if (name == "existing") return &runExisting;
  return nullptr;
}

}  // namespace

class HarnessLauncher : public console::Launcher {
 public:
  explicit HarnessLauncher(Harness& h) : h_(h) {}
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

Harness::Harness() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kt-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  files_ = std::make_unique<console::Files>(dir_);
  launcher_ = std::make_unique<HarnessLauncher>(*this);
  setDate(2026, 12, 20);
}

Harness::~Harness() {
  device_.close();
  if (thread_.joinable()) thread_.join();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void Harness::setDate(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  now_ = std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

void Harness::useFiles(std::unique_ptr<console::Files> files) {
  if (console_) throw std::logic_error("useFiles after start");
  files_ = std::move(files);
}

void Harness::markMissing(std::string_view program) { missing_.insert(lower(program)); }

void Harness::start(std::string_view program) { startBody(bodyOf(lower(program)), lower(program)); }

void Harness::startBody(console::ProgramBody body, std::string_view program) {
  console::ConsoleSetup setup;
  setup.program = std::string(program);
  setup.device = &device_;
  setup.files = files_.get();
  setup.printer = &printer_;
  setup.launcher = launcher_.get();
  setup.clock = [this] { return now_; };
  console_ = std::make_unique<console::Console>(std::move(setup));
  current_ = std::string(program);
  thread_ = std::thread([this, p = std::string(program), body] { runThread(p, body); });
  device_.waitUntilIdleOrDone();
}

void Harness::runThread(std::string program, console::ProgramBody body) {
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

std::string Harness::file(std::string_view name) const {
  std::ifstream in(dir_ / std::string(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Harness::writeFile(std::string_view name, std::string_view bytes) {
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
