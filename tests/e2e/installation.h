#pragma once
// The programs installed with `cmake --install` from this build tree into a temporary prefix,
// as a user gets them; removed with the object.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_checks.h"
#include "tests/support/scratch_dir.h"

namespace e2e {

// `cmake --install` of this build tree into `prefix`. As the one component all of it is, so the
// tree's install_manifest.txt, which its uninstall target reads, stays the user's own install.
inline std::vector<std::string> installCommand(const std::string& prefix) {
  return {KT_CMAKE_COMMAND, "--install", KT_BUILD_DIR, "--prefix", prefix,
          "--component", "Unspecified"};
}

class Installation {
 public:
  Installation() {
    // Parallel test processes install from the same build tree, which rewrites its install
    // manifest each time: one at a time.
    const std::string lockPath = std::string(KT_BUILD_DIR) + "/e2e-install.lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    result_ = runCommand(installCommand(prefix()));
    if (lock >= 0) ::close(lock);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  bool installed() const {
    if (result_.status != 0) return false;
    for (const char* p : {"ktmain", "kt777o", "existing", "ktsetup", "ktprint", "ktexport"})
      if (::access(bin(p).c_str(), X_OK) != 0) return false;
    return true;
  }
  std::string report() const {
    return "cmake --install gave " + std::to_string(result_.status) + ":\n" + result_.out;
  }
  std::string prefix() const { return prefix_.path().string(); }
  std::string binDir() const { return prefix() + "/bin"; }
  // The installed executable itself: the screen programs live in the suite's own directory
  // (bin/ has links to ktmain and existing).
  std::string bin(const std::string& program) const {
    if (program == "ktmain" || program == "kt777o" || program == "existing")
      return prefix() + "/lib/kantrello/" + program;
    return binDir() + "/" + program;
  }

  // The line ./run gives its shell: the data directory prepared, then the program.
  // Started as a user would, from bin/: existing under its installed name.
  std::string start(const std::string& program, StartOptions options = {}) const {
    options.binDir = binDir();
    return startCommand(program == "existing" ? "kt-existing" : program, options);
  }

 private:
  kt::test::ScratchDir prefix_{"kt-prefix"};
  CommandResult result_;
};

}  // namespace e2e
