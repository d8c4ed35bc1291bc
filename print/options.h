#pragma once
// The command line of ktprint, parsed into a plain value before anything is read, and the
// options lp gets from it.
#include <optional>
#include <string>
#include <vector>

#include "print/pdf.h"

namespace print {

enum class Mode { None, Pdf, Lp, Text };

struct Options {
  Mode mode = Mode::None;
  std::string pdfTarget, textFile, input;
  bool haveInput = false, help = false, version = false;
  std::vector<std::string> lpOptions;
  std::vector<std::string> lpJobOptions;  // the values of lp's -o options among them
  Paper paper = kLetter;
};

// The options, or nullopt and the text of the usage error (exit status 2).
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// What lp is given before the file: a title, our paper and scaling unless the user's lp
// options name their own, then those options as they were given.
std::vector<std::string> lpArguments(const Options& o);

std::string usageText();
// "ktprint (Kantrello loan suite) VERSION" and a line end.
std::string versionText();

}  // namespace print
