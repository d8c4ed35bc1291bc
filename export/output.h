#pragma once
// Where ktexport's bytes go, as they are made: a text in memory, standard output, or a file
// put in place whole (-o). Writes are gathered into blocks, so the bytes in hand stay few.
#include <string>
#include <string_view>

#include "platform/disk_files.h"

namespace ktexport {

class Output {
 public:
  virtual ~Output() = default;
  virtual void write(std::string_view bytes) = 0;
  // All written is delivered; a failure throws an ExportError.
  virtual void finish() = 0;
  // After a failure: what was written is taken back where it can be (a text, a file not yet
  // in place); what went to standard output stays.
  virtual void abandon() = 0;
};

class TextOutput final : public Output {
 public:
  void write(std::string_view bytes) override { text_ += bytes; }
  void finish() override {}
  void abandon() override { text_.clear(); }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

// Standard output, a block at a time. A failed write is "standard output: " and the system's
// words for it.
class StandardOutput final : public Output {
 public:
  void write(std::string_view bytes) override;
  void finish() override { flush(); }
  void abandon() override { block_.clear(); }

 private:
  void flush();
  std::string block_;
};

// The file written under a temporary name beside it, synced, then renamed into place, as the
// suite replaces a data file (platform::DiskFiles::Replacement): a failure at any step, or a
// refusal before the end, leaves no file, or the old one as it was. The temporary file is made
// with the first block or at the end.
// A failure is "cannot write FILE: " and the suite's words for it.
class FileOutput final : public Output {
 public:
  explicit FileOutput(const std::string& file);
  void write(std::string_view bytes) override;
  void finish() override;
  void abandon() override;

 private:
  void flush();
  std::string file_;
  platform::DiskFiles dir_;
  platform::DiskFiles::Replacement out_;
  std::string block_;
};

}  // namespace ktexport
