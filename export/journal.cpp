#include "export/journal.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/ascii.h"
#include "export/export_error.h"
#include "export/figures.h"

namespace ktexport {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isAlnum(char c) {
  return console::isAsciiUpper(c) || console::isAsciiLower(c) || isDigit(c);
}

struct Accounts {
  std::string liability, interest, paying, opening;
};

// Beancount: five roots, then components that start with a capital or a digit.
bool beancountAccount(const std::string& name) {
  static const std::array<std::string, 5> kRoots = {"Assets", "Liabilities", "Equity", "Income",
                                                    "Expenses"};
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return false;
  if (std::find(kRoots.begin(), kRoots.end(), name.substr(0, colon)) == kRoots.end()) return false;
  std::size_t start = colon + 1;
  for (;;) {
    const std::size_t end = std::min(name.find(':', start), name.size());
    if (end == start || !(console::isAsciiUpper(name[start]) || isDigit(name[start]))) return false;
    for (std::size_t i = start; i < end; ++i)
      if (!isAlnum(name[i]) && name[i] != '-') return false;
    if (end == name.size()) return true;
    start = end + 1;
  }
}

// hledger and ledger: two blanks, a tab or a semicolon would end the name; brackets and
// parentheses around it mean virtual postings.
bool textJournalAccount(const std::string& name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  if (name.find("  ") != std::string::npos) return false;
  if (name.front() == '(' || name.front() == '[') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || c == ';' || c == 127;
  });
}

void checkAccount(const std::string& option, const std::string& name, Format format) {
  const bool ok = format == Format::Beancount ? beancountAccount(name) : textJournalAccount(name);
  if (!ok)
    throw usageError(option + ": '" + name + "' is not an account name " +
                     (format == Format::Beancount ? "beancount takes" : "a journal takes"));
}

void checkCommodity(const std::string& code) {
  const bool ok =
      code.size() >= 2 && code.size() <= 24 && console::isAsciiUpper(code.front()) &&
      std::all_of(code.begin(), code.end(), [](char c) { return console::isAsciiUpper(c) || isDigit(c); });
  if (!ok) throw usageError("--commodity: '" + code + "' is not a currency code such as USD");
}

Accounts accountsOf(const LoanOnFile& loan, const Options& o) {
  const JournalAccounts& a = o.accounts;
  Accounts out{a.liability.empty() ? defaultLiability(loan.name) : a.liability,
               a.interest.empty() ? "Expenses:Interest:Mortgage" : a.interest,
               a.paying.empty() ? "Assets:Checking" : a.paying,
               a.opening.empty() ? "Equity:Opening-Balances" : a.opening};
  checkAccount("--liability", out.liability, o.format);
  checkAccount("--interest", out.interest, o.format);
  checkAccount("--paying", out.paying, o.format);
  checkAccount("--opening", out.opening, o.format);
  // One account in two roles would net its postings away and break the balance assertions.
  const std::array<std::pair<const char*, const std::string*>, 4> roles = {
      {{"--liability", &out.liability},
       {"--interest", &out.interest},
       {"--paying", &out.paying},
       {"--opening", &out.opening}}};
  for (std::size_t i = 0; i < roles.size(); ++i)
    for (std::size_t k = i + 1; k < roles.size(); ++k)
      if (*roles[i].second == *roles[k].second)
        throw usageError(std::string(roles[i].first) + " and " + roles[k].first +
                         " are the same account '" + *roles[i].second + "'");
  checkCommodity(o.commodity);
  return out;
}

// A text in a journal line: no control characters, and none of the characters that end or
// split a description (';' a comment, '|' hledger's payee and note) or end a beancount string.
std::string lineText(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127)
      c = ' ';
    else if (c == ';')
      c = ',';
    else if (c == '|')
      c = '/';
    else if (c == '"' || c == '\\')
      c = '\'';
  }
  return text;
}

// A text of the loan files (code page 437) in a journal line, in UTF-8.
std::string fileText(std::string_view cp437) { return lineText(utf8Text(cp437)); }

// The day after an ISO date.
std::string nextDay(const std::string& iso) {
  int year = std::stoi(iso.substr(0, 4)), month = std::stoi(iso.substr(5, 2)),
      day = std::stoi(iso.substr(8, 2)) + 1;
  if (day > daysInMonth(month, year)) day = 1, ++month;
  if (month > 12) month = 1, ++year;
  return isoDate(year, month, day);
}

// A posting line: the account, then the amount right-aligned at a fixed column.
std::string posting(std::size_t indent, const std::string& account, const std::string& amount) {
  constexpr std::size_t kAmountEnd = 60;
  std::string line = std::string(indent, ' ') + account;
  const std::size_t used = line.size() + amount.size();
  line.append(used + 2 > kAmountEnd ? 2 : kAmountEnd - used, ' ');
  return line + amount;
}

class JournalWriter {
 public:
  JournalWriter(const LoanOnFile& loan, const LoanLog& log, const Options& o, Output& out)
      : loan_(loan), log_(log), o_(o), accounts_(accountsOf(loan, o)), sink_(out) {}

  void write() {
    requireCalendarDates(loan_, log_);
    requireOpeningDate();
    header();
    if (o_.declare) declarations();
    if (o_.format == Format::Beancount)
      beancount();
    else
      textJournal();
    flush();
  }

 private:
  std::string money(Cents c) const { return centsText(c) + " " + o_.commodity; }

  // A transaction at a time to the output.
  void flush() {
    sink_.write(out_);
    out_.clear();
  }

  void header() {
    out_ += "; Loan " + lineText(loan_.name) + ": " + fileText(loan_.terms.borrower) + " to " +
            fileText(loan_.terms.lender) + ", written by ktexport from " + lineText(loan_.logFile) +
            "\n\n";
  }

  // What the strict checks ask for: every account and the commodity declared before use
  // (hledger check -s, ledger --pedantic --strict). Beancount's come dated with the opening.
  void declarations() {
    const std::array<const std::string*, 4> accounts = {&accounts_.liability, &accounts_.interest,
                                                        &accounts_.paying, &accounts_.opening};
    if (o_.format == Format::Beancount) {
      out_ += log_.openingDate + " commodity " + o_.commodity + "\n";
      if (o_.openAccounts)
        for (const std::string* a : accounts)
          out_ += log_.openingDate + " open " + *a + " " + o_.commodity + "\n";
      out_ += "\n";
      return;
    }
    for (const std::string* a : accounts) out_ += "account " + *a + "\n";
    // hledger takes the sample's style (symbol after, two decimals, no separator); ledger the
    // bare name.
    out_ += o_.format == Format::Hledger ? "commodity 1000.00 " + o_.commodity + "\n"
                                         : "commodity " + o_.commodity + "\n";
    out_ += "\n";
  }

  void requireOpeningDate() const {
    if (log_.openingDate.empty())
      throw dataError(loan_.balanceFile + " line 3: no date for the opening balance");
  }

  void textJournal() {
    const bool hledger = o_.format == Format::Hledger;
    const std::string lender = fileText(loan_.terms.lender);
    out_ += log_.openingDate + " * " + (hledger ? lender + " | " : "") + "Opening balance\n";
    out_ += posting(4, accounts_.liability, money(-log_.opening)) + "\n";
    out_ += posting(4, accounts_.opening, money(log_.opening)) + "\n\n";
    LogRows rows(loan_, log_);
    for (PaymentRow r; rows.next(r);) {
      // hledger takes "payee | note"; ledger's payee is the whole description.
      const std::string description = hledger          ? lender + " | Payment " + r.number
                                      : lender.empty() ? "Payment " + r.number
                                                       : lender;
      out_ += r.date + " * (" + r.number + ") " + description + "\n";
      std::string liability = posting(4, accounts_.liability, money(r.principal));
      if (rows.checkable()) liability += " = " + money(-r.balance);
      out_ += liability + "\n";
      out_ += posting(4, accounts_.interest, money(r.interest)) + "\n";
      out_ += posting(4, accounts_.paying, money(-r.amount)) + "\n\n";
      flush();
    }
  }

  void beancount() {
    const std::string lender = fileText(loan_.terms.lender);
    out_ += log_.openingDate + " * \"" + lender + "\" \"Opening balance\"\n";
    out_ += posting(2, accounts_.liability, money(-log_.opening)) + "\n";
    out_ += posting(2, accounts_.opening, money(log_.opening)) + "\n\n";
    LogRows rows(loan_, log_);
    // A payment's balance assertion waits for the next payment's date.
    std::optional<PaymentRow> pending;
    bool pendingCheckable = false;
    for (PaymentRow r; rows.next(r);) {
      if (pending) balanceAssertion(*pending, pendingCheckable, r.date > pending->date);
      out_ += r.date + " * \"" + lender + "\" \"Payment " + r.number + "\"\n";
      out_ += "  code: \"" + r.number + "\"\n";
      out_ += posting(2, accounts_.liability, money(r.principal)) + "\n";
      out_ += posting(2, accounts_.interest, money(r.interest)) + "\n";
      out_ += posting(2, accounts_.paying, money(-r.amount)) + "\n\n";
      pending = std::move(r);
      pendingCheckable = rows.checkable();
    }
    if (pending) balanceAssertion(*pending, pendingCheckable, true);
  }

  // A balance is checked at the start of its day: the day after, when no later payment falls
  // on the same day. Without a tolerance of its own beancount lets a cent pass.
  void balanceAssertion(const PaymentRow& r, bool checkable, bool lastOfDay) {
    if (checkable && lastOfDay)
      out_ += nextDay(r.date) + " balance " + accounts_.liability + "  " + centsText(-r.balance) +
              " ~ 0.00 " + o_.commodity + "\n\n";
    flush();
  }

  const LoanOnFile& loan_;
  const LoanLog& log_;
  const Options& o_;
  Accounts accounts_;
  Output& sink_;
  std::string out_;
};

}  // namespace

std::string defaultLiability(std::string_view loanName) {
  std::string component;
  for (char c : loanName) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x80 && code < 0xC0) continue;  // a UTF-8 character is one '-'
    component += isAlnum(c) ? c : '-';
  }
  if (component.empty() || !isAlnum(component.front())) component = "L" + component;
  if (console::isAsciiLower(component.front()))
    component.front() = static_cast<char>(component.front() - 'a' + 'A');
  return "Liabilities:Mortgage:" + component;
}

void writeJournal(const LoanOnFile& loan, const LoanLog& log, const Options& options, Output& out) {
  JournalWriter(loan, log, options, out).write();
}

}  // namespace ktexport
