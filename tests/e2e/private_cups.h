#pragma once
// A print spooler of the test's own: cupsd with its configuration, spool, state and logs in a
// temporary directory, listening on a socket there only, and one cups-pdf queue writing its
// PDFs into that directory. Stopped and cleared away with the object, also when a test fails.
//
// cups-pdf reads its settings from /etc/cups/cups-pdf-NAME.conf for a queue whose device is
// cups-pdf:/NAME (its only way to be told another output directory); that one file, named
// after the temporary directory, is the only thing written outside it, and is removed again.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/tmux_session.h"
#include "tests/support/scratch_dir.h"

namespace e2e {

class PrivateCups {
 public:
  static constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
  static constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";

  // Why this machine cannot run one ("" when it can).
  static std::string unavailable() {
    if (::geteuid() != 0) return "a cupsd of the test's own runs as root only (tests run as root)";
    for (const char* tool : {"cupsd", "lpadmin", "lpstat", "lp", "gs", "pdftotext", "pdfinfo"})
      if (runCommand({"sh", "-c", std::string("command -v ") + tool}).status != 0)
        return std::string(tool) + " is not installed (scripts/deps installs cups, cups-client, " +
               "printer-driver-cups-pdf and poppler-utils)";
    if (::access(kBackend, X_OK) != 0 || ::access(kPpd, R_OK) != 0)
      return "printer-driver-cups-pdf is not installed";
    return "";
  }

  PrivateCups() {
    removeStaleSettings();
    // The filters run as the spooler's own user: they must reach the spool inside.
    ::chmod(root_.c_str(), 0755);
    name_ = "kt" + root_.filename().string().substr(8);
    for (const char* d : {"conf", "spool", "spool/tmp", "state", "cache", "log", "out", "pdf-spool"})
      std::filesystem::create_directories(root_ / d);
    std::ofstream(root_ / "cups-files.conf")
        << "ServerRoot " << (root_ / "conf").string() << "\n"
        << "RequestRoot " << (root_ / "spool").string() << "\n"
        << "TempDir " << (root_ / "spool/tmp").string() << "\n"
        << "StateDir " << (root_ / "state").string() << "\n"
        << "CacheDir " << (root_ / "cache").string() << "\n"
        << "ErrorLog " << (root_ / "log/error_log").string() << "\n"
        << "AccessLog " << (root_ / "log/access_log").string() << "\n"
        << "PageLog " << (root_ / "log/page_log").string() << "\n"
        << "Printcap " << (root_ / "printcap").string() << "\n"
        << "SystemGroup root\n"
        << "FileDevice No\n";
    std::ofstream(root_ / "cupsd.conf") << "Listen " << socket() << "\n"
                                        << "LogLevel debug\n"
                                        << "Browsing No\n"
                                        << "WebInterface No\n"
                                        << "DefaultAuthType None\n"
                                        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                        << "  </Limit>\n</Policy>\n";
    std::ofstream(pdfConf()) << "Out " << outDir().string() << "\n"
                             << "AnonDirName " << outDir().string() << "\n"
                             << "Spool " << (root_ / "pdf-spool").string() << "\n"
                             << "Log " << (root_ / "log").string() << "\n"
                             << "Grp root\n";
    ::setenv("CUPS_SERVER", socket().c_str(), 1);

    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
      const std::string out = (root_ / "log/cupsd.out").string();
      std::freopen(out.c_str(), "w", stdout);
      std::freopen(out.c_str(), "a", stderr);
      const std::string conf = (root_ / "cupsd.conf").string(), files = (root_ / "cups-files.conf").string();
      ::execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
      ::_exit(127);
    }
    if (pid_ < 0) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      if (runCommand({"lpstat", "-r"}).out.find("scheduler is running") != std::string::npos) {
        ready_ = true;
        break;
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {  // it gave up
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ready_) return;
    const CommandResult added = runCommand({"lpadmin", "-p", queue(), "-E", "-v", "cups-pdf:/" + name_, "-P", kPpd});
    ready_ = added.status == 0;
  }

  ~PrivateCups() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      bool gone = false;
      for (int i = 0; i < 100 && !gone; ++i) {
        gone = ::waitpid(pid_, &status, WNOHANG) == pid_;
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!gone) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
    ::unsetenv("CUPS_SERVER");
    std::error_code ec;
    if (!name_.empty()) std::filesystem::remove(pdfConf(), ec);
  }
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // cupsd answers and the queue takes jobs.
  bool running() const { return ready_; }
  std::string socket() const { return (root_ / "cups.sock").string(); }
  std::string queue() const { return "ktpdf"; }
  std::filesystem::path outDir() const { return root_ / "out"; }

  // The PDF the queue wrote, once no job is left on the queue.
  std::optional<std::filesystem::path> waitForPdf(std::chrono::seconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      std::optional<std::filesystem::path> found;
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(outDir(), ec))
        if (e.path().extension() == ".pdf") found = e.path();
      if (found && runCommand({"lpstat", "-o", queue()}).out.empty()) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
  }

  // The end of the spooler's logs, for a failure message.
  std::string log() const {
    std::string out;
    for (const char* name : {"log/cupsd.out", "log/error_log"}) {
      std::ifstream in(root_ / name);
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string text = ss.str();
      out += std::string("--- ") + name + ":\n" + (text.size() > 4000 ? text.substr(text.size() - 4000) : text);
    }
    return out;
  }

 private:
  std::filesystem::path pdfConf() const { return "/etc/cups/cups-pdf-" + name_ + ".conf"; }

  // The cups-pdf settings of an earlier run that was killed before it could clear them away:
  // those whose temporary directory is gone.
  static void removeStaleSettings() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/etc/cups", ec)) {
      const std::string n = e.path().filename().string();
      if (n.size() != 22 || n.rfind("cups-pdf-kt", 0) != 0 || e.path().extension() != ".conf") continue;
      if (!std::filesystem::exists(std::filesystem::temp_directory_path() / ("kt-cups-" + n.substr(11, 6)), ec))
        std::filesystem::remove(e.path(), ec);
    }
  }

  kt::test::ScratchDir scratch_{"kt-cups"};
  std::filesystem::path root_ = scratch_.path();
  std::string name_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace e2e
