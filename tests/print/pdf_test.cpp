// The PDF as the real tools read it back: poppler's text page by page equal to the pages,
// the page count and paper size, the embedded font, every printable code page 437 character,
// and box and block lines that join from cell to cell when rendered.
#include <gtest/gtest.h>

#include <sstream>

#include "print/pdf.h"
#include "print/stream.h"
#include "tests/print/print_tools.h"
#include "tests/print/suite_streams.h"

namespace {

using namespace print_test;

// The pages written as a PDF file and read back by pdftotext: each page's text as printed.
void expectReadsBack(const std::vector<print::Page>& pages, const print::Paper& paper) {
  Scratch s;
  writeFile(s / "out.pdf", print::renderPdf(pages, paper));
  const auto read = pdfPages(s / "out.pdf", paper.width);
  ASSERT_EQ(read.size(), pages.size());
  for (std::size_t p = 0; p < pages.size(); ++p)
    EXPECT_EQ(trimmed(read[p]), trimmed(lines(pages[p]))) << "page " << p + 1;
}

std::string pdfInfo(const std::vector<print::Page>& pages, const print::Paper& paper) {
  Scratch s;
  writeFile(s / "out.pdf", print::renderPdf(pages, paper));
  const Outcome r = run({"pdfinfo", (s / "out.pdf").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

TEST(Pdf, AScheduleReadsBackPageByPageOnLetter) {
  SKIP_WITHOUT_POPPLER();
  const auto pages = print::paginate(printedSchedule(360));
  ASSERT_EQ(pages.size(), 8u);
  expectReadsBack(pages, print::kLetter);
  const std::string info = pdfInfo(pages, print::kLetter);
  EXPECT_EQ(field(info, "Pages"), "8");
  EXPECT_EQ(field(info, "Page size"), "612 x 792 pts (letter)");
}

TEST(Pdf, ALogReportReadsBackPageByPageOnA4) {
  SKIP_WITHOUT_POPPLER();
  const auto pages = print::paginate(printedLogReport(120));
  ASSERT_EQ(pages.size(), 2u);
  expectReadsBack(pages, print::kA4);
  const std::string info = pdfInfo(pages, print::kA4);
  EXPECT_EQ(field(info, "Pages"), "2");
  EXPECT_EQ(field(info, "Page size"), "595.276 x 841.89 pts (A4)");
}

TEST(Pdf, EveryPrintableCharacterReadsBack) {
  SKIP_WITHOUT_POPPLER();
  std::string stream;
  for (int b = 33, n = 0; b < 255; ++b) {
    if (b == 127) continue;
    stream += static_cast<char>(b);
    stream += ++n % 40 == 0 ? "\r\n" : " ";
  }
  expectReadsBack(print::paginate(stream), print::kLetter);
}

TEST(Pdf, TheFontIsEmbeddedWithItsText) {
  SKIP_WITHOUT_POPPLER();
  Scratch s;
  // Letters and box lines: the font's two sizes.
  writeFile(s / "out.pdf", print::renderPdf(print::paginate("AB \xc9\xcd\xbb\r\n"), print::kLetter));
  const Outcome r = run({"pdffonts", (s / "out.pdf").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream in(r.out);
  std::string line;
  std::getline(in, line);
  std::getline(in, line);  // the heading and its rule
  int fonts = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> words;
    std::istringstream ws(line);
    for (std::string w; ws >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 7u) << line;
    ++fonts;
    EXPECT_NE(words[0].find("+DejaVuSansMono"), std::string::npos) << line;  // a subset
    const std::size_t n = words.size();
    EXPECT_EQ(words[n - 5], "yes") << "embedded: " << line;
    EXPECT_EQ(words[n - 3], "yes") << "with its Unicode: " << line;
  }
  EXPECT_GE(fonts, 1);
}

// A grey-scale rendering of the first page, 4 pixels a point.
struct Raster {
  int width = 0, height = 0;
  std::string pixels;
  bool dark(double x, double y) const {  // at x, y points from the sheet's top left
    const int px = static_cast<int>(x * 4), py = static_cast<int>(y * 4);
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>(py) * width + px]) < 128;
  }
};

Raster rendered(const std::string& stream) {
  Scratch s;
  writeFile(s / "out.pdf", print::renderPdf(print::paginate(stream), print::kLetter));
  const Outcome r = run({"pdftoppm", "-gray", "-r", "288", "-f", "1", "-l", "1", (s / "out.pdf").string(),
                     (s / "page").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string pgm;
  for (const std::string& name : s.names())
    if (name.rfind("page", 0) == 0) pgm = readFile(s / name);
  Raster out;
  std::istringstream in(pgm);
  std::string magic;
  int maxval = 0;
  in >> magic >> out.width >> out.height >> maxval;
  in.get();
  EXPECT_EQ(magic, "P5");
  out.pixels = pgm.substr(static_cast<std::size_t>(in.tellg()));
  EXPECT_EQ(out.pixels.size(), static_cast<std::size_t>(out.width) * out.height);
  return out;
}

// Cell geometry on Letter: 18 pt left margin, 7.2 pt a column, 12 pt a line, no top margin.
double columnLeft(int col) { return 18 + 7.2 * col; }
double lineTop(int line) { return 12.0 * line; }

// The strokes of a glyph across one scan: x (or y) of each dark run's middle.
std::vector<double> strokes(const Raster& r, bool across, double fixed, double from, double to) {
  std::vector<double> out;
  double start = -1;
  for (double v = from; v <= to; v += 0.25) {
    const bool d = across ? r.dark(v, fixed) : r.dark(fixed, v);
    if (d && start < 0) start = v;
    if (!d && start >= 0) {
      out.push_back((start + v) / 2);
      start = -1;
    }
  }
  if (start >= 0) out.push_back((start + to) / 2);
  return out;
}

// A spooler's PostScript conversion rasterises a page marked as a transparency group: no page
// carries the mark, however cairo hands the bytes over, and the file is as long as cairo made it.
TEST(Pdf, NoPageIsATransparencyGroup) {
  const auto pages = print::paginate(printedSchedule(480) + std::string(200, '\x0c') + "x");
  ASSERT_GT(pages.size(), 200u);
  const std::string pdf = print::renderPdf(pages, print::kLetter);
  std::size_t objects = 0;
  for (std::size_t at = pdf.find("<< /Type /Page %"); at != std::string::npos; at = pdf.find("<< /Type /Page %", at + 1))
    ++objects;
  EXPECT_EQ(objects, pages.size());
  EXPECT_EQ(pdf.find("/Transparency"), std::string::npos);
  EXPECT_NE(pdfInfo(pages, print::kLetter).find("Pages:           " + std::to_string(pages.size())), std::string::npos);
}

TEST(Pdf, BoxAndBlockLinesJoinFromCellToCell) {
  if (!haveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  // Ten lines of a double line, a full block and a single line, then a run of double rules.
  std::string stream;
  for (int i = 0; i < 10; ++i)
    stream += std::string(10, ' ') + "\xba" + std::string(9, ' ') + "\xdb" + std::string(9, ' ') + "\xb3\r\n";
  stream += "\r\n\r\n" + std::string(10, ' ') + std::string(11, '\xcd') + "\r\n";
  const Raster r = rendered(stream);
  ASSERT_GT(r.width, 0);

  struct Column {
    int col;
    std::size_t strokes;
  } columns[] = {{10, 2}, {20, 1}, {30, 1}};
  for (const Column& c : columns) {
    const auto xs = strokes(r, true, lineTop(0) + 6, columnLeft(c.col), columnLeft(c.col + 1));
    ASSERT_EQ(xs.size(), c.strokes) << "column " << c.col;
    for (double x : xs) {
      int gaps = 0;
      for (double y = lineTop(0) + 0.5; y < lineTop(10) - 0.5; y += 0.25) gaps += !r.dark(x, y);
      EXPECT_EQ(gaps, 0) << "column " << c.col << " at x " << x << " pt";
    }
  }
  // The double rule on line 12, across its eleven cells.
  const auto ys = strokes(r, false, columnLeft(15) + 3.6, lineTop(12), lineTop(13));
  ASSERT_EQ(ys.size(), 2u);
  for (double y : ys) {
    int gaps = 0;
    for (double x = columnLeft(10) + 0.5; x < columnLeft(21) - 0.5; x += 0.25) gaps += !r.dark(x, y);
    EXPECT_EQ(gaps, 0) << "at y " << y << " pt";
  }
  // Nothing of the block spills into the blank line under the ten.
  EXPECT_FALSE(r.dark(columnLeft(20) + 3.6, lineTop(10) + 1));
}

}  // namespace
