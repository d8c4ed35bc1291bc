/*
 * Turns the command line into a checked Options, or throws a usage error at the first thing that
 * is wrong. parseOptions has scan sort the arguments into words and options by the table kOptions,
 * then settles the command and the format, and only then tests whether each option given has a use
 * with them. The values are copied out last, the schedule's numbers only for the schedule command.
 * The same table supplies the option lists of the help text, so parsing and help cannot drift
 * apart.
 */
#include "export/options.h"

#include <cmath>
#include <map>
#include <optional>

#include "console/files.h"
#include "console/number_text.h"
#include "console/option_table.h"
#include "export/export_error.h"
#include "figures/amort_compute.h"

namespace ktexport {
namespace {

// The group picks the heading an option is listed under in usageText and the rule checkBelonging
// holds it to. That function has no rule for kGeneral, so such an option passes it with every
// command.
enum Group { kGeneral, kJournal, kSchedule };

// An empty second field makes an option a flag: scan then refuses a value for it and stores "". A
// new row is parsed and listed at once, but takes effect only when code below looks its name up in
// Given.
const console::OptionTable kOptions = {
    {"-C", "DIR", "the data directory (default: KT_DATA, else the current directory)"},
    {"-o", "FILE", "write FILE whole (a temporary file renamed into place) instead of\nstandard output"},
    {"--format", "FORMAT", "csv (the default) or tsv; for log also hledger, ledger or beancount"},
    {"--help", "", "this text", kGeneral, "-h"},
    {"--version", "", "the version of ktexport"},
    {"--liability", "ACCOUNT", "the loan (default Liabilities:Mortgage:NAME)", kJournal},
    {"--interest", "ACCOUNT", "the interest paid (default Expenses:Interest:Mortgage)", kJournal},
    {"--paying", "ACCOUNT", "where the payments come from (default Assets:Checking)", kJournal},
    {"--opening", "ACCOUNT", "the other side of the opening balance\n(default Equity:Opening-Balances)", kJournal},
    {"--commodity", "CODE", "the currency (default USD)", kJournal},
    {"--no-open", "", "beancount: leave out the open directives of the accounts", kJournal},
    {"--no-declare", "", "leave out the declarations of the accounts and the commodity\n(hledger, ledger: account and commodity; beancount: open and\ncommodity), for a main journal that declares them itself", kJournal},
    {"--principal", "P", "the amount of the loan", kSchedule},
    {"--rate", "R", "the annual interest rate in percent", kSchedule},
    {"--months", "N", "the amortization in months", kSchedule},
    {"--first", "MM/YYYY", "the month of the first payment (default: next month)", kSchedule},
    {"--feb29", "", "charge the extra interest of the Februaries of leap years", kSchedule},
    {"--term", "M", "a mortgage term of M months: the run stops there, unpaid balance left", kSchedule},
    {"--totals", "", "the totals of the schedule instead of its rows", kSchedule},
    {"--as-printed", "", "the printed schedule's own figures (32-bit, interest by the\ncalendar year) instead of the lender's schedule in cents", kSchedule},
};

// What the command line holds: each option by its table name with its value ("" for a flag),
// and the words that are not options.
struct Given {
  std::map<std::string, std::string> options;
  std::vector<std::string> words;
  bool has(const std::string& name) const { return options.count(name) > 0; }
};

// The bound itself is refused: 999999999999.99 passes, 1000000000000 does not. It is compared with
// the size of the principal, its sign left out.
constexpr double kLargestPrincipal = 1e12;

ExportError wrongUse(const std::string& what) {
  return usageError(what + "; try 'ktexport --help'");
}

// Lets numberOption refuse a text such as "", "-", "inf" or "nan" before the number parser sees
// it.
bool hasDigit(const std::string& text) {
  return text.find_first_of("0123456789") != std::string::npos;
}

// T sets the precision the text is read in, so a caller that needs a figure in both 32 and 64 bits
// calls this twice on the same text.
template <class T>
T numberOption(const std::string& option, const std::string& text) {
  T value{};
  if (!hasDigit(text) || !console::parseEntryNumber(text, value))
    throw wrongUse(option + ": '" + text + "' is not a number");
  return value;
}

// Infinity counts as whole here, since its floor is itself; the callers' upper limit of 1e6 is
// what turns it away. NaN equals nothing, so it is never whole.
bool whole(float v) {
  return std::floor(v) == v;
}

Format formatOf(const std::string& text) {
  static const std::map<std::string, Format> formats = {{"csv", Format::Csv},
                                                        {"tsv", Format::Tsv},
                                                        {"hledger", Format::Hledger},
                                                        {"ledger", Format::Ledger},
                                                        {"beancount", Format::Beancount}};
  const auto it = formats.find(text);
  if (it == formats.end()) throw wrongUse("unknown format '" + text + "'");
  return it->second;
}

// MM/YYYY, the month 1 to 12 and a four-digit year.
void firstPayment(const std::string& text, ScheduleRequest& s) {
  // Without a slash both parts stay empty and fail the digit test. Only the first slash splits:
  // "4/1994/2" gives the year "1994/2", refused for its slash.
  const std::size_t slash = text.find('/');
  const std::string month = slash == std::string::npos ? "" : text.substr(0, slash);
  const std::string year = slash == std::string::npos ? "" : text.substr(slash + 1);
  auto digitsOnly = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  // The lengths are held to two and four digits before std::stoi runs, so it can neither throw nor
  // overflow.
  if (!digitsOnly(month) || month.size() > 2 || !digitsOnly(year) || year.size() != 4)
    throw wrongUse("--first: '" + text + "' is not a month as MM/YYYY");
  s.firstMonth = std::stoi(month);
  s.firstYear = std::stoi(year);
  if (s.firstMonth < 1 || s.firstMonth > 12 || s.firstYear < 1000)
    throw wrongUse("--first: '" + text + "' is not a month as MM/YYYY");
}

// The figures ktmain's schedule questions would take; the rest is refused here as there.
void checkSchedule(const std::map<std::string, std::string>& given, ScheduleRequest& s) {
  // Checked first because the at() calls below would throw std::out_of_range, not a usage error,
  // for an option that was not given.
  for (const char* required : {"--principal", "--rate", "--months"})
    if (!given.count(required)) throw wrongUse(std::string("schedule needs ") + required);
  s.principal = numberOption<double>("--principal", given.at("--principal"));
  if (s.principal == 0) throw wrongUse("--principal: the loan must be an amount other than 0");
  // The balance and the sums are 64-bit figures shown through their 16-digit expansion, the
  // payment and the interest 32-bit ones: below a million million a loan's figures keep their
  // cents and no sum of them outgrows a picture.
  if (!std::isfinite(s.principal) || std::fabs(s.principal) >= kLargestPrincipal)
    throw wrongUse("--principal: '" + given.at("--principal") +
                   "' is too large; the schedule takes a loan below 1000000000000");
  s.rate = numberOption<float>("--rate", given.at("--rate"));
  // Read again from the text, not widened from s.rate: 7.1 in 32 bits is about 7.0999999, and a
  // conversion to double would keep that error.
  s.rateTyped = numberOption<double>("--rate", given.at("--rate"));
  if (figures::schedule::rateCountsForNothing(s.rate))
    throw wrongUse("--rate: a rate of 0, or too small to count, makes no payment");
  s.months = numberOption<float>("--months", given.at("--months"));
  if (s.months <= 0 || !whole(s.months) || s.months > 1e6)
    throw wrongUse("--months: the amortization is a whole number of months from 1 on");
  // Without --first the month and year stay as ScheduleRequest starts them; no current date
  // reaches this code to work out the next month from.
  if (given.count("--first")) firstPayment(given.at("--first"), s);
  if (given.count("--term")) {
    s.term = numberOption<float>("--term", given.at("--term"));
    if (s.term < 1 || !whole(s.term) || s.term > 1e6)
      throw wrongUse("--term: the mortgage term is a whole number of months from 1 on");
  }
  s.feb29 = given.count("--feb29") > 0;
  s.totals = given.count("--totals") > 0;
  s.asPrinted = given.count("--as-printed") > 0;
}

}  // namespace

namespace {

Given scan(const std::vector<std::string>& args) {
  Given g;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A lone "-" and an empty argument are words, not options. After "--" everything is a word,
    // even a second "--", because this test comes before the one for it.
    if (optionsEnd || args[i].empty() || args[i][0] != '-' || args[i] == "-") {
      g.words.push_back(args[i]);
      continue;
    }
    if (args[i] == "--") {
      optionsEnd = true;
      continue;
    }
    auto [arg, value] = console::splitOption(args[i]);
    const console::Option* option = kOptions.find(arg);
    if (option == nullptr) throw wrongUse("unrecognized option '" + args[i] + "'");
    // From here on the table's spelling is the key, so -h is found later as --help.
    arg = std::string(option->name);
    // Flags leave the loop before the test for repeats, so giving one twice does no harm.
    if (option->value.empty()) {
      if (value) throw wrongUse(arg + " takes no value");
      g.options[arg] = "";
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) throw wrongUse(arg + " needs a value");
      // The next argument is taken whatever it looks like, so "--principal -5000" reads a negative
      // number and "-o --help" names a file.
      value = args[++i];
    }
    if (g.has(arg)) throw wrongUse(arg + " given twice");
    g.options[arg] = *value;
  }
  return g;
}

void takeCommand(const std::vector<std::string>& words, Options& o) {
  if (words.empty()) throw wrongUse("no command given: loans, log NAME or schedule");
  const std::string& command = words[0];
  // Counts the command word itself: "log" takes two words, the others one. As words is not empty
  // here, only log can have too few.
  const std::size_t wanted = command == "log" ? 2 : 1;
  if (command == "loans")
    o.command = Command::Loans;
  else if (command == "log")
    o.command = Command::Log;
  else if (command == "schedule")
    o.command = Command::Schedule;
  else
    throw wrongUse("unknown command '" + command + "'");
  if (words.size() < wanted) throw wrongUse("log needs the loan's data file name");
  if (words.size() > wanted) throw wrongUse("unexpected argument '" + words[wanted] + "'");
  if (o.command == Command::Log) {
    o.loanName = words[1];
    if (!console::Files::validName(o.loanName))
      throw wrongUse("log: '" + o.loanName + "' is not a loan's data file name");
  }
}

// Each journal or schedule option only where it has a use.
void checkBelonging(const Given& g, const Options& o) {
  // The lookup cannot come back null, since scan stores names from the table only. This must run
  // before takeJournal, which adds empty account entries that a csv or tsv run would be refused
  // for.
  for (const auto& [name, value] : g.options) {
    const int group = kOptions.find(name)->group;
    if (group == kJournal && !isJournal(o.format))
      throw wrongUse(name + " belongs to a journal (--format hledger, ledger or beancount)");
    if (group == kSchedule && o.command != Command::Schedule)
      throw wrongUse(name + " belongs to the schedule command");
  }
}

// An account given as empty is refused, so an empty string in o.accounts can only mean that the
// option was left out. The lookups through operator[] insert the missing accounts into the map,
// and from then on has() is true for all four.
void takeJournal(Given& g, Options& o) {
  for (const char* account : {"--liability", "--interest", "--paying", "--opening"})
    if (g.has(account) && g.options.at(account).empty())
      throw wrongUse(std::string(account) + ": an empty account name");
  auto& v = g.options;
  o.accounts = {v["--liability"], v["--interest"], v["--paying"], v["--opening"]};
  if (g.has("--commodity")) o.commodity = v["--commodity"];
  o.openAccounts = !g.has("--no-open");
  o.declare = !g.has("--no-declare");
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  Given g = scan(args);
  // Help and version return before a command is asked for, and help wins when both are given.
  // Scanning comes first, though, so an unknown option is refused even beside --help.
  if (g.has("--help")) return o;  // Command::Help
  if (g.has("--version")) {
    o.command = Command::Version;
    return o;
  }
  takeCommand(g.words, o);
  if (g.has("-C")) o.dataDir = g.options["-C"];
  if (g.has("-o")) o.outputFile = g.options["-o"];
  // has() tells an option given as empty from one left out, as both leave the string empty.
  if ((g.has("-C") && o.dataDir.empty()) || (g.has("-o") && o.outputFile.empty()))
    throw wrongUse("an empty file name");
  if (g.has("--format")) o.format = formatOf(g.options["--format"]);
  if (isJournal(o.format) && o.command != Command::Log)
    throw wrongUse("journals are made of a loan's log only");
  checkBelonging(g, o);
  takeJournal(g, o);
  if (o.command == Command::Schedule) checkSchedule(g.options, o.schedule);
  return o;
}

std::string usageText() {
  return R"(Usage: ktexport [options] loans
       ktexport [options] log NAME
       ktexport [options] schedule --principal P --rate R --months N
                [--first MM/YYYY] [--feb29] [--term M] [--totals] [--as-printed]

Writes the loan suite's figures out: the loans on file, the payments posted to a loan
(in cents as the log report shows them) and the amortization schedule (a lender's
schedule worked in cents, or the figures of the printed schedule). The data directory
is only read.

Options:
)" + kOptions.listing(kGeneral, 20) +
         "\nJournals (log NAME --format hledger|ledger|beancount):\n" + kOptions.listing(kJournal, 24) +
         "\nSchedule:\n" + kOptions.listing(kSchedule, 20) +
         "\nExit status: 0 done, 1 the data could not be read or written, 2 wrong use.\n"
         "\nSee ktexport(1).\n";
}

// KT_VERSION is joined to its neighbours as adjacent string literals, so the build must define it
// with its quotes.
std::string versionText() { return "ktexport (Kantrello loan suite) " KT_VERSION "\n"; }

}  // namespace ktexport
