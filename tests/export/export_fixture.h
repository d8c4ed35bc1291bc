#pragma once
// What the export tests share: ktexport run in-process on a directory, the CSV it writes read
// back, loans posted through kt777o (and set up by existing) in-process, and the log report
// of the same loan read off the screen page by page.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "export/ktexport.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

namespace export_test {

using kt::test::Harness;

struct Exported {
  int status = -1;
  std::string out, err;
};

// ktexport with these arguments on `dir`, on the 15th of January 2026.
// A directory ktexport takes for a data directory: one of the suite's control files in it.
inline void prepareDataDirectory(Harness& h) {
  h.writeFile("KT1035.CXX", "\r\n");
}

inline Exported exportIn(const std::filesystem::path& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"-C", dir.string()});
  const ktexport::ExportResult r = ktexport::runExport(args, 2026, 1);
  return {r.status, r.out, r.err};
}

using Records = std::vector<std::vector<std::string>>;

// RFC 4180 records: quoted fields with doubled quotes, CR LF between records.
inline Records csvRecords(const std::string& text) {
  Records records(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = records.back().back();
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
        field += '"', ++i;
      else if (c == '"')
        quoted = false;
      else
        field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      if (i + 1 < text.size()) records.emplace_back(1);
    } else {
      field += c;
    }
  }
  return records;
}

// The records as maps from the header's names, one per row after the header.
inline std::vector<std::map<std::string, std::string>> csvRows(const std::string& text) {
  const Records records = csvRecords(text);
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    std::map<std::string, std::string> row;
    for (std::size_t c = 0; c < records[0].size() && c < records[r].size(); ++c)
      row[records[0][c]] = records[r][c];
    rows.push_back(row);
  }
  return rows;
}

// A figure of a screen or a printout without its thousands separators.
inline std::string plain(std::string figure) {
  std::erase(figure, ',');
  return figure;
}

// ---- loans posted in kt777o ---------------------------------------------------------------

struct Posting {
  std::string date;    // mmddyy, typed at the date mask
  std::string amount;  // the keys at "Actual payment?" ("" for a paid contract: no entry)
  std::string rate;    // a rate change before the posting, "" for none
};

// kt777o's directory as ktmain leaves it, on 03-15-94.
inline void paymentLogDirectory(Harness& h) {
  h.installControlFiles();
  h.writeFile("KT1033.CXX", "KTLINK\r\n");
  h.writeFile("kt1036.cxx", "\r\n");
  h.setDate(1994, 3, 15);
}

// From the date question of a loan: the posting confirmed, at "Print payment log?".
inline void post(Harness& h, const Posting& p) {
  h.type("y" + p.date + "\r");
  h.type(p.rate.empty() ? "\r" : "ny" + p.rate + "\r");
  h.type(p.amount);
  h.type("y");
}

// A new loan set up in kt777o (its terms as typed) and posted to, then the report asked for;
// the program waits at the report's choice of screen or printer.
inline void postNewLoan(Harness& h, const std::string& name, const std::string& termKeys,
                        const std::vector<Posting>& postings) {
  h.start("kt777o");
  h.type(name + "\r");
  h.type("n");
  h.type(termKeys);
  h.type("a");
  for (std::size_t k = 0; k < postings.size(); ++k) {
    if (k > 0) h.type("n" + name + "\re");  // no report; the loan opened again, existing
    post(h, postings[k]);
  }
  h.type("y");
}

// The same for a loan already on file (set up by existing).
inline void postToLoan(Harness& h, const std::string& name, const std::vector<Posting>& postings) {
  h.start("kt777o");
  for (std::size_t k = 0; k < postings.size(); ++k) {
    h.type((k > 0 ? "n" : "") + name + "\re");
    post(h, postings[k]);
  }
  h.type("y");
}

// existing run in its own directory; its three files copied into `to`.
inline void setUpWithExisting(Harness& to, const std::string& keys, const std::string& name) {
  Harness existing;
  existing.installControlFiles();
  existing.start("existing");
  existing.type(" " + keys + name + "\r");
  existing.type("Q");
  EXPECT_TRUE(existing.ended());
  for (const char* ext : {".DAT", ".BAL", ".LOG"})
    to.writeFile(name + ext, existing.file(name + ext));
}

// ---- the log report on the screen ---------------------------------------------------------

struct ReportLine {
  std::vector<std::string> figures;  // the payment line's items, or a year or totals line's sums
};

struct ScreenReport {
  std::vector<std::vector<std::string>> payments;  // number, mm/dd/yy, rate %, 4 figures
  std::vector<std::vector<std::string>> years;     // yyyy, payments, interest, principal, balance
  std::vector<std::string> totals;                 // payments, interest, principal, balance
  bool paid = false;
};

inline std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text + " ") {
    if (c == ' ' || static_cast<unsigned char>(c) == 255) {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

// From the report's choice: S, then every page read and a key given, until the report ends.
inline ScreenReport readScreenReport(Harness& h) {
  const std::string separator = "   " + kt::test::rep(74, 205);
  ScreenReport report;
  h.type("S");
  for (int page = 0; page < 200; ++page) {
    bool last = false;
    for (int r = 4; r <= 24; ++r) {
      const std::string row = h.row(r);
      if (row.compare(0, separator.size(), separator) != 0) {
        const std::vector<std::string> w = words(row);
        if (w.empty()) break;
        if (w[0] == "+++" && w[1] == "Totals") {
          report.totals = {plain(w[4]), plain(w[5]), plain(w[6]), plain(w[7])};
        } else if (w[0] == "+++") {
          report.years.push_back(
              {w[3].substr(1), plain(w[4]), plain(w[5]), plain(w[6]), plain(w[7])});
          last = h.row(r + 1).compare(0, separator.size(), separator) == 0;
        } else if (row.find("P A I D") != std::string::npos) {
          report.paid = true;
        } else {
          std::vector<std::string> p = {w[0], w[1], w[2]};
          for (std::size_t k = 3; k < w.size(); ++k) p.push_back(plain(w[k]));
          report.payments.push_back(p);
        }
      }
    }
    h.type(" ");
    if (last) return report;
  }
  ADD_FAILURE() << "the report did not end";
  return report;
}

}  // namespace export_test
