#pragma once
// A new empty directory of the test's own under the temporary directory, removed with all it
// holds when the object goes.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace kt::test {

class ScratchDir {
 public:
  explicit ScratchDir(std::string_view stem = "kt-test") {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr)
      throw std::runtime_error("no scratch directory " + tmpl);
    path_ = tmpl;
  }
  ~ScratchDir() {
    // A program ending on its hang-up may still be writing into it: remove until it stays gone.
    for (int attempt = 0; attempt < 20; ++attempt) {
      std::error_code ec;
      std::filesystem::remove_all(path_, ec);
      if (!std::filesystem::exists(path_, ec)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace kt::test
