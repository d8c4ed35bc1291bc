#pragma once
// The printer stream read as the dot-matrix printer would: code page 437 text, CR, LF, form
// feed and escape sequences, laid out on pages of 66 lines of 80 columns (11 in at 6 lines per
// inch, 8 in at 10 characters per inch).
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

// The pages a stream prints. Page breaks come from form feeds and from the page filling up:
// to kPageLines, or to kPageLines - n after ESC "N" n (skip-over-perforation of n lines).
// Pages after the last printed character are not part of the result, so a stream that prints
// nothing gives no pages. Throws TooManyPages for a character on a page past kPageLimit.
std::vector<Page> paginate(std::string_view stream);

// A line as UTF-8.
std::string utf8Line(const std::u32string& line);

// The pages as UTF-8 text: every line ended by LF, a form feed between pages.
std::string pagesText(const std::vector<Page>& pages);

}  // namespace print
