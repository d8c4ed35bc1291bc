// ktprint: a printer stream of the suite as pages, for a PDF file, the print spooler or a
// screen. Exit status 0 when done (also when there was nothing to print), 1 when the output
// could not be written or spooled, 2 for a wrong command line or an output over a file of the suite.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/system_io.h"
#include "print/options.h"
#include "print/output.h"
#include "print/pdf.h"
#include "print/spool.h"
#include "print/stream.h"
#include "suite/suite_files.h"

namespace {

using print::Mode;
using print::Options;

void say(const std::string& text) {
  const std::string line = "ktprint: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// No page came out of the stream: thrown from inside an output's fill, so no file is left.
struct NothingToPrint {};

// The input read a piece at a time, each page handed to `take` as soon as the stream has moved
// past it, so that only one page is held however long the stream. Throws NothingToPrint, and
// TooManyPages for a runaway stream.
void eachPage(const Options& o, const std::function<void(const print::Page&, bool first)>& take) {
  print::Paginator paginator([&, first = true](const print::Page& page) mutable {
    take(page, first);
    first = false;
  });
  const bool standardInput = !o.haveInput || o.input == "-";
  const auto feed = [&](std::string_view bytes) { paginator.feed(bytes); };
  if (const int err = standardInput ? platform::readEach(platform::kStandardInput, feed)
                                    : platform::readFileEach(o.input, feed))
    throw print::PrintError("cannot read " + (standardInput ? std::string("standard input") : o.input) + ": " +
                            std::strerror(err));
  paginator.finish();
  if (paginator.pages() == 0) throw NothingToPrint{};
}

print::ByteFiller textOf(const Options& o) {
  return [&o](const platform::ByteWriter& write) {
    eachPage(o, [&](const print::Page& page, bool first) { write(print::pageText(page, first)); });
  };
}

print::ByteFiller pdfOf(const Options& o) {
  return [&o](const platform::ByteWriter& write) {
    // The font is loaded with the first page: a stream with none needs no font.
    std::optional<print::PdfDocument> document;
    eachPage(o, [&](const print::Page& page, bool) {
      if (!document) document.emplace(o.paper, write);
      document->add(page);
    });
    document->finish();
  };
}

bool toStandardOutput(const std::string& target) { return target == "-"; }

void writeOut(std::string_view text) {
  if (const int err = platform::writeAll(platform::kStandardOutput, text))
    throw print::PrintError(std::string("cannot write standard output: ") + std::strerror(err));
}

// Standard output gets the bytes only once all of them are made (a refused stream writes
// nothing): they wait in a temporary file, not in memory.
void writeOutWhole(const print::ByteFiller& fill) {
  const std::string file = print::writeTemporaryFile(fill, "");
  std::error_code ec;
  try {
    if (const int err = platform::readFileEach(file, writeOut))
      throw print::PrintError("cannot read " + file + ": " + std::strerror(err));
  } catch (...) {
    std::filesystem::remove(file, ec);
    throw;
  }
  std::filesystem::remove(file, ec);
}

bool isDirectory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// Each PDF written into a directory is named on a line of its printed.txt, where a user finds it
// after a run from the screen programs, whose terminal would have taken it and drawn over it.
constexpr char kPrintedList[] = "printed.txt";

void addToPrintedList(const std::string& dir, const std::string& written) {
  std::error_code ec;
  const std::string path = (std::filesystem::path(dir) / kPrintedList).string();
  const std::string line = std::filesystem::absolute(written, ec).lexically_normal().string() + "\n";
  // The PDF is there: a list that cannot be kept is told, not a failure of the print.
  if (const int err = platform::appendLine(path, line)) say("cannot add to " + path + ": " + std::strerror(err));
}

void writePdf(const Options& o) {
  const print::ByteFiller pdf = pdfOf(o);
  const std::string target = print::expandHome(o.pdfTarget);
  if (toStandardOutput(target)) {
    writeOutWhole(pdf);
  } else if (target.back() == '/' || isDirectory(target)) {
    const std::string written = print::writeDatedFile(target, pdf, std::time(nullptr));
    addToPrintedList(target, written);
    // The name is for a reader or a script; a terminal on standard output is the screen
    // program's. The PDF is written whether or not anyone can be told, so a closed or full
    // standard output is no failure.
    if (platform::isTerminal(platform::kStandardOutput)) return;
    platform::ignoreBrokenPipe();
    try {
      writeOut(written + "\n");
    } catch (const print::PrintError&) {
    }
  } else {
    print::writeFileWhole(target, pdf);
  }
}

void spoolPdf(const Options& o) {
  const std::string file = print::writeTemporaryFile(pdfOf(o), ".pdf");
  std::error_code ec;
  try {
    print::spool(print::lpArguments(o), file);
  } catch (...) {
    std::filesystem::remove(file, ec);
    throw;
  }
  std::filesystem::remove(file, ec);
}

// The refusal of an output file that would take the place of one of the loan suite's, or
// nothing. A directory given to --pdf gets a new name, never one of the suite's.
std::string overSuiteFile(const Options& o) {
  const bool pdf = o.mode == Mode::Pdf;
  const std::string& target = pdf ? o.pdfTarget : o.textFile;
  if ((!pdf && o.mode != Mode::Text) || target.empty() || toStandardOutput(target) || target.back() == '/')
    return {};
  const std::string file = print::expandHome(target);
  if (isDirectory(file) || !suite::isSuiteFile(file)) return {};
  return std::string(pdf ? "--pdf " : "-o ") + target + " would replace a file of the loan suite";
}

void run(const Options& o) {
  try {
    switch (o.mode) {
      case Mode::Text:
        if (o.textFile.empty() || toStandardOutput(o.textFile))
          writeOutWhole(textOf(o));
        else
          print::writeFileWhole(print::expandHome(o.textFile), textOf(o));
        break;
      case Mode::Pdf:
        writePdf(o);
        break;
      case Mode::Lp:
        spoolPdf(o);
        break;
      case Mode::None:
        eachPage(o, [](const print::Page&, bool) {});
        break;
    }
  } catch (const NothingToPrint&) {
    // Like a printer given nothing: no sheet, no file, no job.
    say("nothing to print");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options = print::parseOptions({argv + 1, argv + argc}, error);
  if (!options) {
    say(error + "; try 'ktprint --help'");
    return 2;
  }
  if (options->help || options->version) {
    std::fputs((options->help ? print::usageText() : print::versionText()).c_str(), stdout);
    return 0;
  }
  if (const std::string refused = overSuiteFile(*options); !refused.empty()) {
    say(refused);
    return 2;
  }
  // cairo takes and frees its compressor's buffers for every page: kept, not handed back to
  // the system and faulted in again each time (which tripled the time of a long stream).
  platform::keepFreedMemory(4 << 20);
  try {
    run(*options);
  } catch (const std::exception& e) {
    say(e.what());
    return 1;
  }
  return 0;
}
