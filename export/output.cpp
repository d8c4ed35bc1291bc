/*
 * Gathers written bytes into a block and passes it on once it holds 64 KiB, to standard output or
 * a replacement file. finish() comes last: it delivers the partly filled block and, for a file,
 * completes the replacement.
 */
#include "export/output.h"

#include <cstring>
#include <filesystem>

#include "console/failure.h"
#include "export/export_error.h"
#include "platform/system_io.h"

namespace ktexport {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kBlock = 64 * 1024;

fs::path directoryOf(const std::string& file) {
  // A bare name such as loans.csv has no parent path, so "." stands for its directory.
  const fs::path path(file);
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

}  // namespace

void StandardOutput::write(std::string_view bytes) {
  block_ += bytes;
  if (block_.size() >= kBlock) flush();
}

void StandardOutput::flush() {
  const int err = platform::writeAll(platform::kStandardOutput, block_);
  // Cleared before the throw, so a later flush cannot send the failed block again.
  block_.clear();
  if (err != 0) throw dataError(std::string("standard output: ") + std::strerror(err));
}

// out_ is built on dir_, so dir_ must stay declared before it.
FileOutput::FileOutput(const std::string& file)
    : file_(file), dir_(directoryOf(file)), out_(dir_, fs::path(file).filename().string()) {}

void FileOutput::write(std::string_view bytes) {
  block_ += bytes;
  if (block_.size() >= kBlock) flush();
}

void FileOutput::flush() {
  try {
    out_.write(block_);
    block_.clear();
  } catch (const console::Failure& f) {
    abandon();
    throw dataError("cannot write " + file_ + ": " + f.text());
  }
}

void FileOutput::finish() {
  flush();
  try {
    out_.finish();
  } catch (const console::Failure& f) {
    throw dataError("cannot write " + file_ + ": " + f.text());
  }
}

void FileOutput::abandon() {
  block_.clear();
  out_.abandon();
}

}  // namespace ktexport
