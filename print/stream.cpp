#include "print/stream.h"

#include <cstdint>
#include <utility>

#include "console/cp437.h"

namespace print {

namespace {

constexpr char kEsc = 27;
constexpr int kTabWidth = 8;
// Blanks past here no longer move the head (a bound for the column count, far off the sheet).
constexpr int kFarRight = 1 << 20;

// Bytes after ESC x that belong to the command, for the commands a 9-pin printer of the
// suite's day knows; any other x takes none, so the ESC and its letter alone go. (ESC C is
// handled apart: ESC C 0 n sets the length in inches and takes one byte more.)
int escapeParameters(unsigned char command) {
  switch (command) {
    case '!': case '-': case '3': case 'A': case 'J': case 'N': case 'Q': case 'R': case 'S':
    case 'U': case 'W': case 'j': case 'k': case 'l': case 'p': case 't': case 'w': case 'x':
      return 1;
    default:
      return 0;
  }
}

}  // namespace

TooManyPages::TooManyPages()
    : std::runtime_error("the stream prints more than " + std::to_string(kPageLimit / 1000) +
                         ",000 pages; refused, nothing was written") {}

// The print head and the sheet under it.
class Paginator::Printer {
 public:
  explicit Printer(PageTaker take) : take_(std::move(take)) {}

  void character(char32_t c) {
    if (c == U' ') {  // blanks move the head only: they never erase and never wrap
      if (column_ < kFarRight) ++column_;
      return;
    }
    while (column_ >= kColumns) {  // a full line goes on on the next one, as the printer does
      advance();
      column_ -= kColumns;
    }
    if (pastLimit_) throw TooManyPages();
    std::u32string& line = cell();
    if (static_cast<int>(line.size()) <= column_) line.resize(static_cast<std::size_t>(column_) + 1, U' ');
    line[static_cast<std::size_t>(column_)] = c;
    ++column_;
    fresh_ = false;
  }
  void carriageReturn() { column_ = 0; }
  void tab() {
    if (column_ < kFarRight) column_ = (column_ / kTabWidth + 1) * kTabWidth;
  }
  // The printer prints its line and starts the next one at the left margin.
  void lineFeed() {
    advance();
    column_ = 0;
  }
  void formFeed() {
    column_ = 0;
    if (fresh_) {
      fresh_ = false;
      return;
    }
    newPage(false);
  }
  // ESC "N" n: the last n lines of every page stay blank. Out of range leaves it as it was.
  void skipOverPerforation(int n) {
    if (n >= 1 && n < kPageLines) bottomMargin_ = n;
  }
  void cancelSkip() { bottomMargin_ = 0; }

  // The sheets after the last character stay in the printer.
  void finish() {
    if (!pastLimit_) finishPage();
    blank_ = 0;
  }
  std::size_t handed() const { return handed_; }

 private:
  // The paper one line on; past the last line of the page (its bottom margin), onto the next.
  void advance() {
    fresh_ = false;
    if (++line_ >= kPageLines - bottomMargin_) newPage(true);
  }
  std::u32string& cell() {
    std::vector<std::u32string>& lines = page_.lines;
    if (static_cast<int>(lines.size()) <= line_) lines.resize(static_cast<std::size_t>(line_) + 1);
    return lines[static_cast<std::size_t>(line_)];
  }
  // The page under the head is done: trimmed and handed on, or counted while blank.
  void finishPage() {
    for (std::u32string& l : page_.lines) {
      const std::size_t end = l.find_last_not_of(U' ');
      l.resize(end == std::u32string::npos ? 0 : end + 1);
    }
    while (!page_.lines.empty() && page_.lines.back().empty()) page_.lines.pop_back();
    if (page_.lines.empty()) {
      ++blank_;
      return;
    }
    static const Page kBlank;
    for (; blank_ > 0; --blank_, ++handed_) take_(kBlank);
    take_(page_);
    ++handed_;
    page_.lines.clear();
  }
  // Past the limit no sheet is kept: blank ones would be dropped at the end, and a character
  // on one refuses the stream.
  void newPage(bool ranOn) {
    if (!pastLimit_) {
      finishPage();
      if (started_ < kPageLimit)
        ++started_;
      else
        pastLimit_ = true;
    }
    line_ = 0;
    fresh_ = ranOn;
  }

  PageTaker take_;
  Page page_;
  std::size_t started_ = 1, blank_ = 0, handed_ = 0;
  int line_ = 0, column_ = 0;
  int bottomMargin_ = 0;
  // At the top of a sheet with nothing on it yet, where a form feed has nothing to eject: at
  // the start, and on a page just begun by running off the last one.
  bool fresh_ = true;
  bool pastLimit_ = false;
};

Paginator::Paginator(PageTaker take) : printer_(std::make_unique<Printer>(std::move(take))) {}
Paginator::~Paginator() = default;

void Paginator::feed(std::string_view bytes) {
  std::string joined;
  if (!cut_.empty()) {
    joined = std::move(cut_) + std::string(bytes);
    bytes = joined;
  }
  Printer& printer = *printer_;
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == kEsc) {
      // A sequence not complete yet waits for the next bytes (at the end, it prints nothing).
      if (i + 1 >= size) {
        cut_ = bytes.substr(i);
        return;
      }
      const auto command = static_cast<unsigned char>(bytes[i + 1]);
      int parameters = escapeParameters(command);
      if (command == 'C') {
        if (i + 2 >= size) {
          cut_ = bytes.substr(i);
          return;
        }
        parameters = bytes[i + 2] == 0 ? 2 : 1;
      }
      if (i + 1 + static_cast<std::size_t>(parameters) >= size) {
        cut_ = bytes.substr(i);
        return;
      }
      if (command == 'N') printer.skipOverPerforation(static_cast<unsigned char>(bytes[i + 2]));
      if (command == 'O' || command == '@') printer.cancelSkip();
      i += 1 + static_cast<std::size_t>(parameters);
      continue;
    }
    switch (b) {
      case '\r': printer.carriageReturn(); break;
      case '\n': printer.lineFeed(); break;
      case '\f': printer.formFeed(); break;
      case '\t': printer.tab(); break;
      default:
        // Other control codes drive the printer, never the paper's text.
        if (b >= 32 && b != 127) printer.character(console::cp437ToUnicode(b));
    }
  }
  cut_.clear();
}

void Paginator::finish() {
  cut_.clear();
  printer_->finish();
}

std::size_t Paginator::pages() const { return printer_->handed(); }

std::vector<Page> paginate(std::string_view stream) {
  std::vector<Page> pages;
  Paginator paginator([&](const Page& p) { pages.push_back(p); });
  paginator.feed(stream);
  paginator.finish();
  return pages;
}

std::string utf8Line(const std::u32string& line) {
  std::string out;
  out.reserve(line.size());
  for (char32_t c : line) out += console::utf8(c);
  return out;
}

std::string pageText(const Page& page, bool first) {
  std::string out = first ? "" : "\f";
  for (const std::u32string& l : page.lines) out += utf8Line(l) + '\n';
  return out;
}

std::string pagesText(const std::vector<Page>& pages) {
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) out += pageText(pages[p], p == 0);
  return out;
}

}  // namespace print
