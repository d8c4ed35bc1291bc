#pragma once
// What the printing tests share: a scratch directory, a command run with its input, output,
// messages and exit status, the PDF read back by poppler's tools, and pages as UTF-8 lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "print/stream.h"
#include "tests/support/scratch_dir.h"

namespace print_test {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
inline void writeFile(const fs::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A directory of its own for one test, removed with it.
class Scratch : public kt::test::ScratchDir {
 public:
  Scratch() : ScratchDir("kt-print") {}
  const fs::path& dir() const { return path(); }
  // The names in the directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

struct Outcome {
  int status = -1;  // exit status; -1 when it could not run or was killed
  std::string out, err;
};

// Runs argv without a shell, standard input from `input` (a file; empty: /dev/null), with the
// environment plus `env` ("NAME=value" each, replacing a variable of that name).
inline Outcome run(const std::vector<std::string>& argv, const fs::path& input = {},
               const std::vector<std::string>& env = {}) {
  Outcome r;
  char outName[] = "/tmp/kt-print-out-XXXXXX";
  char errName[] = "/tmp/kt-print-err-XXXXXX";
  const int out = ::mkstemp(outName), err = ::mkstemp(errName);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& mine : env)
      if (entry.substr(0, entry.find('=') + 1) == mine.substr(0, mine.find('=') + 1)) replaced = true;
    if (!replaced) envStrings.push_back(entry);
  }
  envStrings.insert(envStrings.end(), env.begin(), env.end());
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string in = input.empty() ? "/dev/null" : input.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(in.c_str(), O_RDONLY);
    ::dup2(fd, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(out);
  ::close(err);
  r.out = readFile(outName);
  r.err = readFile(errName);
  ::unlink(outName);
  ::unlink(errName);
  if (pid > 0 && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

inline bool haveTool(const std::string& name) {
  return run({"sh", "-c", "command -v " + name}).status == 0;
}
#define SKIP_WITHOUT_POPPLER()                                                               \
  if (!print_test::haveTool("pdftotext") || !print_test::haveTool("pdfinfo") ||             \
      !print_test::haveTool("pdffonts"))                                                     \
  GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdffonts) is not installed: scripts/deps " \
                  "installs it"

inline std::string ktprint() { return std::string(KT_BIN_DIR) + "/ktprint"; }

// A page's lines as UTF-8.
inline std::vector<std::string> lines(const print::Page& page) {
  std::vector<std::string> out;
  for (const std::u32string& l : page.lines) out.push_back(print::utf8Line(l));
  return out;
}

// Text lines without the blank ones at either end (poppler drops those at a page's top).
inline std::vector<std::string> trimmed(std::vector<std::string> l) {
  while (!l.empty() && l.back().empty()) l.pop_back();
  std::size_t first = 0;
  while (first < l.size() && l[first].empty()) ++first;
  return {l.begin() + static_cast<std::ptrdiff_t>(first), l.end()};
}

// pdftotext's layout of a PDF, page by page, each page's lines trailing blanks removed.
// The crop starts at the left margin of the 80 columns and -fixed gives one character a column,
// so each character comes back in its own column.
inline std::vector<std::vector<std::string>> pdfPages(const fs::path& pdf, double pageWidth) {
  const double left = (pageWidth - 576.0) / 2;
  const Outcome r = run({"pdftotext", "-layout", "-fixed", "7.2", "-x", std::to_string(static_cast<int>(left)), "-y", "0",
                     "-W", "576", "-H", "900", pdf.string(), "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::vector<std::string>> pages;
  std::istringstream text(r.out);
  std::string page;
  while (std::getline(text, page, '\f')) {
    std::vector<std::string> l;
    std::istringstream ls(page);
    for (std::string line; std::getline(ls, line);) {
      line.erase(line.find_last_not_of(' ') + 1);
      l.push_back(line);
    }
    pages.push_back(l);
  }
  return pages;
}

// A "Key: value" line of a tool's output ("" when missing).
inline std::string field(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + ":", 0) != 0) continue;
    std::string v = line.substr(key.size() + 1);
    v.erase(0, v.find_first_not_of(' '));
    return v;
  }
  return "";
}

}  // namespace print_test
