#include "print/options.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "console/ascii.h"
#include "console/option_table.h"

namespace print {
namespace {

const console::OptionTable kOptions = {
    {"--pdf", "FILE", "write the pages as a PDF file (replacing it whole)"},
    {"--pdf", "DIR/", "write a new PDF in DIR, named ktprint-YYYYMMDD-HHMMSS-N.pdf"},
    {"--pdf", "-", "write the PDF to standard output"},
    {"--lp", "", "print the PDF with lp; -d QUEUE and other lp options are passed on\n"
                 "(the paper size and print-scaling=fit unless they are among them)"},
    {"--text", "", "write the pages as UTF-8 text, a form feed between pages"},
    {"-o", "FILE", "with --text: write to FILE instead of standard output"},
    {"--paper", "SIZE", "letter (the default) or a4"},
    {"--help", "", "show this text"},
    {"--version", "", "show the version"},
};

// lp's options that take a value: in the same argument ("-dQUEUE") or the next ("-d QUEUE").
// Letters go together as lp reads them ("-Ed QUEUE"); the first letter with a value ends them.
constexpr std::string_view kLpValueOptions = "dhHinoPqtU";

// Whether one of the -o values names an option of `names` ("media=A4", "fit-to-page",
// "nofit-to-page"; several to a value, split on blanks), letter case aside.
bool hasJobOption(const std::vector<std::string>& values, std::initializer_list<std::string_view> names) {
  using console::equalIgnoringCase;
  for (const std::string& value : values) {
    std::size_t at = 0;
    while ((at = value.find_first_not_of(" \t", at)) != std::string::npos) {
      const std::size_t end = std::min(value.find_first_of(" \t", at), value.size());
      std::string_view name = std::string_view(value).substr(at, end - at);
      name = name.substr(0, name.find('='));
      for (std::string_view wanted : names)
        if (equalIgnoringCase(name, wanted) ||
            (name.size() > 2 && equalIgnoringCase(name.substr(0, 2), "no") && equalIgnoringCase(name.substr(2), wanted)))
          return true;
      at = end;
    }
  }
  return false;
}

// One pass over the arguments; the first error stops it.
class Parser {
 public:
  Parser(const std::vector<std::string>& args, std::string& error) : args_(args), error_(error) {}

  Options run() {
    for (i_ = 0; i_ < args_.size() && error_.empty(); ++i_) take(args_[i_]);
    if (error_.empty() && !o_.help && !o_.version) {
      if (o_.mode == Mode::None)
        error_ = "choose one of --pdf, --lp and --text";
      else if (!o_.textFile.empty() && o_.mode != Mode::Text)
        error_ = "-o goes with --text";
    }
    return o_;
  }

 private:
  void take(const std::string& arg) {
    if (inputOnly_ || arg == "-" || arg.empty() || arg[0] != '-') {
      if (o_.haveInput) error_ = "unexpected argument '" + arg + "'";
      o_.input = arg;
      o_.haveInput = true;
    } else if (arg == "--") {
      inputOnly_ = true;
    } else if (o_.mode == Mode::Lp && arg.rfind("--", 0) != 0) {
      takeLpOption(arg);
    } else {
      takeOwn(arg);
    }
  }

  void takeOwn(const std::string& word) {
    const auto [arg, given] = console::splitOption(word);
    const console::Option* option = kOptions.find(arg);
    if (option == nullptr) {
      error_ = "unrecognized option '" + word + "'";
    } else if (option->value.empty() && given) {
      error_ = arg + " takes no value";
    } else if (arg == "--help") {
      o_.help = true;
    } else if (arg == "--version") {
      o_.version = true;
    } else if (arg == "--lp") {
      setMode(Mode::Lp);
    } else if (arg == "--text") {
      setMode(Mode::Text);
    } else if (arg == "--pdf") {
      setMode(Mode::Pdf);
      o_.pdfTarget = given ? *given : value(arg);
      if (error_.empty() && o_.pdfTarget.empty()) error_ = "--pdf needs a file or a directory";
    } else if (arg == "--paper") {
      const std::string size = given ? *given : value(arg);
      if (size == "letter")
        o_.paper = kLetter;
      else if (size == "a4" || size == "A4")
        o_.paper = kA4;
      else if (error_.empty())
        error_ = "unknown paper size: " + size;
    } else {  // -o
      o_.textFile = value(arg);
    }
  }

  // After --lp, short options are lp's, passed on as they are with their values.
  void takeLpOption(const std::string& arg) {
    o_.lpOptions.push_back(arg);
    for (std::size_t k = 1; k < arg.size(); ++k) {
      if (kLpValueOptions.find(arg[k]) == std::string_view::npos) continue;
      std::string v = arg.substr(k + 1);
      if (v.empty()) {
        v = value("-" + arg.substr(k, 1));
        o_.lpOptions.push_back(v);
      }
      if (arg[k] == 'o') o_.lpJobOptions.push_back(v);
      break;
    }
  }

  void setMode(Mode m) {
    if (o_.mode != Mode::None && o_.mode != m) error_ = "choose one of --pdf, --lp and --text";
    o_.mode = m;
  }

  // The next argument as the value of `name`.
  std::string value(const std::string& name) {
    if (i_ + 1 >= args_.size()) {
      error_ = name + " needs a value";
      return "";
    }
    return args_[++i_];
  }

  const std::vector<std::string>& args_;
  std::string& error_;
  std::size_t i_ = 0;
  bool inputOnly_ = false;
  Options o_;
};

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  error.clear();
  Options o = Parser(args, error).run();
  if (!error.empty()) return std::nullopt;
  return o;
}

std::vector<std::string> lpArguments(const Options& o) {
  std::vector<std::string> options{"-t", "ktprint"};  // a title of the user's comes later and wins
  // The PDF's own paper, and scaled to fit when the queue's is another: a spooler's default
  // fills the sheet and crops, and the first and last columns go.
  if (!hasJobOption(o.lpJobOptions, {"media", "PageSize"}))
    options.insert(options.end(), {"-o", std::string("media=") + o.paper.media});
  if (!hasJobOption(o.lpJobOptions, {"print-scaling", "fit-to-page", "scaling", "natural-scaling", "fill"}))
    options.insert(options.end(), {"-o", "print-scaling=fit"});
  options.insert(options.end(), o.lpOptions.begin(), o.lpOptions.end());
  return options;
}

std::string usageText() {
  return "Usage: ktprint [--paper letter|a4] --pdf FILE|DIR/ [INPUT]\n"
         "       ktprint [--paper letter|a4] --lp [-d QUEUE] [lp options] [INPUT]\n"
         "       ktprint --text [-o FILE] [INPUT]\n"
         "\n"
         "Reads a printer stream of the loan suite (code page 437 text, CR LF, form feeds,\n"
         "printer escape sequences) from INPUT or standard input and lays it out as the printer\n"
         "did: pages of 66 lines at 6 lines per inch, 80 columns at 10 characters per inch.\n"
         "\n" +
         kOptions.listing(0, 16) +
         "\n"
         "A leading ~/ in a path is the home directory. Each PDF written into a directory is\n"
         "named on a line of DIR/printed.txt, and on standard output unless that is a terminal.\n"
         "\n"
         "See ktprint(1).\n";
}

std::string versionText() { return "ktprint (Kantrello loan suite) " KT_VERSION "\n"; }

}  // namespace print
