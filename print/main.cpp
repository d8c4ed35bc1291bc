// ktprint: a printer stream of the suite as pages, for a PDF file, the print spooler or a
// screen. Exit status 0 when done (also when there was nothing to print), 1 when the output
// could not be written or spooled, 2 for a wrong command line.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/output.h"
#include "print/pdf.h"
#include "print/spool.h"
#include "print/stream.h"

namespace {

constexpr const char* kUsage =
    "usage: ktprint [--paper letter|a4] --pdf FILE|DIR/ [INPUT]\n"
    "       ktprint [--paper letter|a4] --lp [-d QUEUE] [lp options] [INPUT]\n"
    "       ktprint --text [-o FILE] [INPUT]\n"
    "\n"
    "Reads a printer stream of the loan suite (code page 437 text, CR LF, form feeds,\n"
    "printer escape sequences) from INPUT or standard input and lays it out as the printer\n"
    "did: pages of 66 lines at 6 lines per inch, 80 columns at 10 characters per inch.\n"
    "\n"
    "  --pdf FILE    write the pages as a PDF file (replacing it whole)\n"
    "  --pdf DIR/    write a new PDF in DIR, named ktprint-YYYYMMDD-HHMMSS-N.pdf\n"
    "  --pdf -       write the PDF to standard output\n"
    "  --lp          print the PDF with lp; -d QUEUE and other lp options are passed on\n"
    "                (the paper size and print-scaling=fit unless they are among them)\n"
    "  --text        write the pages as UTF-8 text, a form feed between pages\n"
    "  -o FILE       with --text: write to FILE instead of standard output\n"
    "  --paper SIZE  letter (the default) or a4\n"
    "  --help        show this text\n"
    "\n"
    "A leading ~/ in a path is the home directory.\n";

enum class Mode { None, Pdf, Lp, Text };

struct Options {
  Mode mode = Mode::None;
  std::string pdfTarget, textFile, input;
  bool haveInput = false, help = false;
  std::vector<std::string> lpOptions;
  std::vector<std::string> lpJobOptions;  // the values of lp's -o options among them
  print::Paper paper = print::kLetter;
};

// lp's options that take a value: in the same argument ("-dQUEUE") or the next ("-d QUEUE").
// Letters go together as lp reads them ("-Ed QUEUE"); the first letter with a value ends them.
constexpr std::string_view kLpValueOptions = "dhHinoPqtU";

// Whether one of the -o values names an option of `names` ("media=A4", "fit-to-page",
// "nofit-to-page"; several to a value, split on blanks), letter case aside.
bool hasJobOption(const std::vector<std::string>& values, std::initializer_list<std::string_view> names) {
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  };
  for (const std::string& value : values) {
    std::size_t at = 0;
    while ((at = value.find_first_not_of(" \t", at)) != std::string::npos) {
      const std::size_t end = std::min(value.find_first_of(" \t", at), value.size());
      std::string_view name = std::string_view(value).substr(at, end - at);
      name = name.substr(0, name.find('='));
      for (std::string_view wanted : names)
        if (same(name, wanted) || (name.size() > 2 && same(name.substr(0, 2), "no") && same(name.substr(2), wanted)))
          return true;
      at = end;
    }
  }
  return false;
}

// The command line, or a usage error's text.
std::optional<Options> parse(int argc, char** argv, std::string& error) {
  Options o;
  auto setMode = [&](Mode m) {
    if (o.mode != Mode::None && o.mode != m) error = "choose one of --pdf, --lp and --text";
    o.mode = m;
  };
  bool inputOnly = false;
  for (int i = 1; i < argc && error.empty(); ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return "";
      }
      return argv[++i];
    };
    if (inputOnly || arg == "-" || arg.empty() || arg[0] != '-') {
      if (o.haveInput) error = "one input only: " + arg;
      o.input = arg;
      o.haveInput = true;
    } else if (arg == "--") {
      inputOnly = true;
    } else if (arg == "--help") {
      o.help = true;
    } else if (arg == "--pdf") {
      setMode(Mode::Pdf);
      o.pdfTarget = value("--pdf");
      if (error.empty() && o.pdfTarget.empty()) error = "--pdf needs a file or a directory";
    } else if (arg == "--lp") {
      setMode(Mode::Lp);
    } else if (arg == "--text") {
      setMode(Mode::Text);
    } else if (arg == "--paper" || arg.rfind("--paper=", 0) == 0) {
      const std::string size = arg == "--paper" ? value("--paper") : arg.substr(8);
      if (size == "letter")
        o.paper = print::kLetter;
      else if (size == "a4" || size == "A4")
        o.paper = print::kA4;
      else if (error.empty())
        error = "unknown paper size: " + size;
    } else if (o.mode == Mode::Lp && arg.rfind("--", 0) != 0) {
      // After --lp, short options are lp's, passed on as they are with their values.
      o.lpOptions.push_back(arg);
      for (std::size_t k = 1; k < arg.size(); ++k) {
        if (kLpValueOptions.find(arg[k]) == std::string_view::npos) continue;
        std::string v = arg.substr(k + 1);
        if (v.empty()) {
          v = value(("-" + arg.substr(k, 1)).c_str());
          o.lpOptions.push_back(v);
        }
        if (arg[k] == 'o') o.lpJobOptions.push_back(v);
        break;
      }
    } else if (arg == "-o") {
      o.textFile = value("-o");
    } else {
      error = "unknown option: " + arg;
    }
  }
  if (error.empty() && !o.help) {
    if (o.mode == Mode::None)
      error = "choose one of --pdf, --lp and --text";
    else if (!o.textFile.empty() && o.mode != Mode::Text)
      error = "-o goes with --text";
  }
  if (!error.empty()) return std::nullopt;
  return o;
}

void say(const std::string& text) {
  const std::string line = "ktprint: " + text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string readAll(int fd, const std::string& shown) {
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw print::PrintError("cannot read " + shown + ": " + std::strerror(errno));
    if (n == 0) return bytes;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
}

std::string readInput(const Options& o) {
  if (!o.haveInput || o.input == "-") return readAll(STDIN_FILENO, "standard input");
  const int fd = ::open(o.input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw print::PrintError("cannot read " + o.input + ": " + std::strerror(errno));
  try {
    std::string bytes = readAll(fd, o.input);
    ::close(fd);
    return bytes;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

bool toStandardOutput(const std::string& target) { return target == "-"; }

void writeOut(std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      throw print::PrintError(std::string("cannot write standard output: ") +
                              std::strerror(n < 0 ? errno : EIO));
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void run(const Options& o) {
  const std::vector<print::Page> pages = print::paginate(readInput(o));
  if (pages.empty()) {
    // Like a printer given nothing: no sheet, no file, no job.
    say("nothing to print");
    return;
  }
  switch (o.mode) {
    case Mode::Text: {
      const std::string text = print::pagesText(pages);
      if (o.textFile.empty() || toStandardOutput(o.textFile))
        writeOut(text);
      else
        print::writeFileWhole(print::expandHome(o.textFile), text);
      break;
    }
    case Mode::Pdf: {
      const std::string pdf = print::renderPdf(pages, o.paper);
      const std::string target = print::expandHome(o.pdfTarget);
      if (toStandardOutput(target)) {
        writeOut(pdf);
      } else if (target.back() == '/' || isDirectory(target)) {
        const std::string written = print::writeDatedFile(target, pdf, std::time(nullptr));
        // The name is for a reader; the PDF is written whether or not anyone can be told, so
        // a closed or full standard output is no failure.
        ::signal(SIGPIPE, SIG_IGN);
        try {
          writeOut(written + "\n");
        } catch (const print::PrintError&) {
        }
      } else {
        print::writeFileWhole(target, pdf);
      }
      break;
    }
    case Mode::Lp: {
      const std::string file = print::writeTemporaryFile(print::renderPdf(pages, o.paper), ".pdf");
      std::vector<std::string> options{"-t", "ktprint"};  // a title of the user's comes later and wins
      // The PDF's own paper, and scaled to fit when the queue's is another: a spooler's default
      // fills the sheet and crops, and the first and last columns go.
      if (!hasJobOption(o.lpJobOptions, {"media", "PageSize"}))
        options.insert(options.end(), {"-o", std::string("media=") + o.paper.media});
      if (!hasJobOption(o.lpJobOptions, {"print-scaling", "fit-to-page", "scaling", "natural-scaling", "fill"}))
        options.insert(options.end(), {"-o", "print-scaling=fit"});
      options.insert(options.end(), o.lpOptions.begin(), o.lpOptions.end());
      try {
        print::spool(options, file);
      } catch (...) {
        ::unlink(file.c_str());
        throw;
      }
      ::unlink(file.c_str());
      break;
    }
    case Mode::None:
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options = parse(argc, argv, error);
  if (!options) {
    say(error);
    std::fputs("Try 'ktprint --help'.\n", stderr);
    return 2;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  try {
    run(*options);
  } catch (const print::PrintError& e) {
    say(e.what());
    return 1;
  } catch (const std::exception& e) {
    say(e.what());
    return 1;
  }
  return 0;
}
