/*
 * Shows the firm's name and lets the user keep it, change it or leave. A changed name is written
 * to its control file at once, and an address may follow it. Both also stay in the AmortSchedule,
 * where the printed headings pick them up. On the way out the rows used here are blanked, because
 * the client and loan questions that come next use the same part of the screen.
 */
#include "main/amort_preparer.h"

#include <algorithm>

#include "console/keys.h"
#include "console/screen_writes.h"
#include "suite/suite.h"
#include "main/control_files.h"

namespace amortization {
namespace {

using console::Console;
using console::at;
using console::blanksAt;
using ktmain::readControlText;
using ktmain::writeControlText;

constexpr const char* kBanner = "         Customer's amortization data:        ";

std::string entryAt(Console& con, int row, int col) {
  con.position(row, col);
  return con.enterString(" ");
}

void showPreparedBy(Console& con, const std::string& name) {
  at(con, 7, 17, "Amortization by: ");
  con.writeText(name, false);
}

// "N", "n" or Enter keep the name, "Y" or "y" change it, Esc leaves; other keys are ignored.
char nameAnswer(Console& con) {
  // Folds the accepted keys into three results, so the switch in showPreparer can take 'Y' as its
  // default case.
  for (;;) {
    const std::string key = con.waitKey();
    if (key.size() != 1) continue;
    const char k = key[0];
    if (k == 'N' || k == 'n' || k == console::key::kEnter) return 'N';
    if (k == 'Y' || k == 'y') return 'Y';
    if (k == console::key::kEsc) return 27;
  }
}

// The address entry after a changed name. Only a complete address (a street, then city,
// state and zip) replaces the one on file, also when none was on file before.
void enterAddress(Console& con, AmortSchedule& s) {
  blanksAt(con, 9, 17, 28);
  blanksAt(con, 9, 17, 58);
  con.colour(14, 0);
  at(con, 11, 17, "City  ");
  at(con, 12, 17, "State");
  at(con, 13, 17, "Zip");
  at(con, 10, 17, "Address ");
  con.colour(11, 0);
  const std::string street = entryAt(con, 10, 26);
  // An empty street ends the entry before the address in memory or on file is touched.
  if (street.empty()) return;
  const std::string city = entryAt(con, 11, 26);
  const std::string state = entryAt(con, 12, 26);
  const std::string zip = entryAt(con, 13, 26);
  // Memory holds the plain text for the printed heading; only the file gets the form made by
  // controlTextItem.
  s.preparerAddress = street + " " + city + " " + state + " " + zip;
  writeControlText(con, suite::kAddressFile, controlTextItem(s.preparerAddress));
}

}  // namespace

std::string controlTextItem(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // The empty test comes first because front() and back() need at least one character. Double
  // quotes further inside a text don't count here: A "B" C is returned unchanged.
  const bool cut = text.find(',') != std::string_view::npos ||
                   (!text.empty() && (blank(text.front()) || blank(text.back()) || text.front() == '"'));
  if (!cut) return std::string(text);
  std::string quoted(text);
  // A double quote inside the quoted item would end it early. So "A", B becomes "'A', B" with one
  // pair of double quotes around the whole.
  std::replace(quoted.begin(), quoted.end(), '"', '\'');
  return "\"" + quoted + "\"";
}

bool showPreparer(Console& con, AmortSchedule& s) {
  con.colour(14, 0);
  con.clearScreen();
  s.preparerName = readControlText(con, "kt1031.cxx");
  s.preparerAddress = readControlText(con, "kt1030.cxx");
  con.colour(11, 0, 12);
  at(con, 4, 12, "K A N T R E L L O   A M O R T I Z A T I O N   S Y S T E M");
  con.colour(11, 0);
  at(con, 22, 22, "Bank, Title or Mortgage Company, etc.");
  con.colour(14, 0);
  at(con, 9, 17, "Your Company:");
  s.preparerAddress = readControlText(con, suite::kAddressFile);
  if (!s.preparerName.empty()) {
    con.colour(11, 0);
    at(con, 9, 32, s.preparerName);
  }
  con.colour(14, 0);
  at(con, 11, 28, "Change name? (Y/N) or <Esc>");

  switch (nameAnswer(con)) {
    case 27:
      // Nothing has been written at this point, and runAmortization goes back to the main menu.
      return false;
    case 'N':
      blanksAt(con, 9, 30, 50);
      break;
    default:
      blanksAt(con, 10, 32, 48);
      blanksAt(con, 11, 28, 50);
      blanksAt(con, 9, 30, 50);
      con.colour(11, 0);
      s.preparerName = entryAt(con, 9, 30);
      con.colour(14, 0);
      writeControlText(con, suite::kCompanyFile, controlTextItem(s.preparerName));
      showPreparedBy(con, s.preparerName);
      // Without a name no address is asked for; the printed headings show an address only below a
      // name.
      if (!s.preparerName.empty()) enterAddress(con, s);
      break;
  }

  con.colour(11, 0);
  at(con, 22, 18, kBanner);
  // Clears the address labels and entries, since the loan questions start on row 11.
  for (int row = 10; row <= 13; ++row) blanksAt(con, row, 17, 58);
  at(con, 22, 18, kBanner);
  if (!s.preparerName.empty()) {
    con.colour(14, 0);
    showPreparedBy(con, s.preparerName);
  }
  return true;
}

}  // namespace amortization
