#pragma once
// The printer stream read as the dot-matrix printer would: code page 437 text, CR, LF, form
// feed and escape sequences, laid out on pages of 66 lines of 80 columns (11 in at 6 lines per
// inch, 8 in at 10 characters per inch).
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace print {

inline constexpr int kPageLines = 66;
inline constexpr int kColumns = 80;
// The most pages a stream may print; a longer one is a runaway, refused before anything is
// written rather than left to fill the memory and the disk.
inline constexpr std::size_t kPageLimit = 100'000;

// A stream that prints on a page past kPageLimit.
class TooManyPages : public std::runtime_error {
 public:
  TooManyPages();
};

// One sheet: its lines from the top (at most kPageLines), each at most kColumns characters,
// trailing blanks and trailing blank lines removed.
struct Page {
  std::vector<std::u32string> lines;
};

// The stream laid out as it comes: each page handed on once the paper has moved past it (a
// form feed, the bottom of the sheet), so only the page under the head is held. Blank pages
// wait until something is printed after them: those after the last character never go.
class Paginator {
 public:
  using PageTaker = std::function<void(const Page&)>;
  explicit Paginator(PageTaker take);
  ~Paginator();
  Paginator(const Paginator&) = delete;
  Paginator& operator=(const Paginator&) = delete;
  // The next bytes; an escape sequence may be cut between two calls. Throws TooManyPages.
  void feed(std::string_view bytes);
  // The end of the stream: the last page with anything on it is handed on.
  void finish();
  // The pages handed on so far.
  std::size_t pages() const;

 private:
  class Printer;
  std::unique_ptr<Printer> printer_;
  std::string cut_;  // an escape sequence begun at the end of the last bytes
};

// The pages a stream prints. Page breaks come from form feeds and from the page filling up:
// to kPageLines, or to kPageLines - n after ESC "N" n (skip-over-perforation of n lines).
// Pages after the last printed character are not part of the result, so a stream that prints
// nothing gives no pages. Throws TooManyPages for a character on a page past kPageLimit.
std::vector<Page> paginate(std::string_view stream);

// A line as UTF-8.
std::string utf8Line(const std::u32string& line);

// The pages as UTF-8 text: every line ended by LF, a form feed between pages.
std::string pagesText(const std::vector<Page>& pages);
// One page of that text; `first` has no form feed before it.
std::string pageText(const Page& page, bool first);

}  // namespace print
