#include "print/pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string_view>
#include <unordered_map>

#include "console/cp437.h"

namespace print {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kAdvance = kPointsPerInch / 10;     // 10 characters per inch
constexpr double kLineHeight = kPointsPerInch / 6;   // 6 lines per inch
// Box and block glyphs reach this far into the lines above and below, so that neighbouring
// cells overlap instead of leaving a hairline between them when rasterised.
constexpr double kBoxOverlap = 0.2;

// Box drawing, blocks and shades: drawn to fill the whole cell.
bool fillsCell(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
  void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
  void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
template <class T>
using Owned = std::unique_ptr<T, CairoDeleter>;

FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  if (library == nullptr) throw PrintError("cannot start FreeType");
  return library;
}

void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The font at the two sizes a page needs: text with its advance exactly one column, and the
// cell-filling glyphs squeezed vertically to the line height.
class PageFont {
 public:
  explicit PageFont(const std::string& file) {
    FT_Face face = nullptr;
    if (FT_New_Face(freetype(), file.c_str(), 0, &face) != 0)
      throw PrintError("cannot load the font " + file);
    face_ = face;
    cairoFace_.reset(cairo_ft_font_face_create_for_ft_face(face, 0));
    static const cairo_user_data_key_t key{};
    // cairo may keep the face past this object: it frees the FreeType face when done.
    if (cairo_font_face_set_user_data(cairoFace_.get(), &key, face, &doneFace) != CAIRO_STATUS_SUCCESS) {
      FT_Done_Face(face);
      throw PrintError("cannot load the font " + file);
    }
    const double em = face->units_per_EM;
    if (em <= 0 || FT_Load_Char(face, 'M', FT_LOAD_NO_SCALE) != 0)
      throw PrintError("cannot use the font " + file);
    const double advance = static_cast<double>(face->glyph->metrics.horiAdvance);
    if (FT_Load_Char(face, 0x2588, FT_LOAD_NO_SCALE) != 0 || advance <= 0)
      throw PrintError("cannot use the font " + file);
    const FT_Glyph_Metrics& block = face->glyph->metrics;
    const double blockTop = static_cast<double>(block.horiBearingY);
    const double blockHeight = static_cast<double>(block.height);
    if (blockHeight <= 0) throw PrintError("cannot use the font " + file);

    const double size = kAdvance * em / advance;
    const double boxSize = (kLineHeight + 2 * kBoxOverlap) * em / blockHeight;
    baseline_ = blockTop / em * boxSize - kBoxOverlap;

    Owned<cairo_font_options_t> options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t identity, textMatrix, boxMatrix;
    cairo_matrix_init_identity(&identity);
    cairo_matrix_init_scale(&textMatrix, size, size);
    cairo_matrix_init_scale(&boxMatrix, size, boxSize);
    text_.reset(cairo_scaled_font_create(cairoFace_.get(), &textMatrix, &identity, options.get()));
    box_.reset(cairo_scaled_font_create(cairoFace_.get(), &boxMatrix, &identity, options.get()));
    if (cairo_scaled_font_status(text_.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_scaled_font_status(box_.get()) != CAIRO_STATUS_SUCCESS)
      throw PrintError("cannot use the font " + file);
  }

  cairo_scaled_font_t* fontFor(char32_t c) const { return fillsCell(c) ? box_.get() : text_.get(); }
  // From the top of a line down to the baseline of its glyphs.
  double baseline() const { return baseline_; }
  unsigned long glyph(char32_t c) {
    auto [it, added] = glyphs_.try_emplace(c, 0);
    if (added) it->second = FT_Get_Char_Index(face_, c);
    return it->second;
  }

 private:
  FT_Face face_ = nullptr;  // owned by cairoFace_
  Owned<cairo_font_face_t> cairoFace_;
  Owned<cairo_scaled_font_t> text_, box_;
  double baseline_ = 0;
  std::unordered_map<char32_t, unsigned long> glyphs_;
};

// One line: runs of characters in one of the two sizes, each glyph at its column, given with
// its text so that the PDF reads back exactly.
void drawLine(cairo_t* cr, PageFont& font, const std::u32string& line, double left, double baseline) {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;
  std::size_t col = line.find_first_not_of(U' ');
  while (col < line.size()) {
    cairo_scaled_font_t* const runFont = font.fontFor(line[col]);
    glyphs.clear();
    clusters.clear();
    text.clear();
    for (; col < line.size(); ++col) {
      const char32_t c = line[col];
      if (c != U' ' && font.fontFor(c) != runFont) break;
      const std::string bytes = console::utf8(c);
      text += bytes;
      glyphs.push_back({font.glyph(c), left + static_cast<double>(col) * kAdvance, baseline});
      clusters.push_back({static_cast<int>(bytes.size()), 1});
    }
    cairo_set_scaled_font(cr, runFont);
    cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
  }
}

// cairo marks every page as a transparency group. A spooler that turns the PDF into PostScript
// (CUPS' pdftops through ghostscript) then rasterises each whole page, and the text is lost.
// Nothing on these pages is transparent: the mark is blanked where it stands in each page
// object, which keeps every byte offset of the file as it was. The bytes pass through as cairo
// writes them; only a tail that may begin a mark is held back.
class PageGroupFilter {
 public:
  explicit PageGroupFilter(PdfDocument::BytePut put) : put_(std::move(put)) {}

  void take(std::string_view bytes) {
    if (!put_) return;
    held_.append(bytes);
    std::size_t done = 0;
    for (;;) {
      const std::string_view rest = std::string_view(held_).substr(done);
      if (state_ == State::Between) {
        const std::size_t at = rest.find(kPage);
        if (at == std::string_view::npos) {
          done += keepTail(rest, kPage.size());
          break;
        }
        done += at + kPage.size();
        state_ = State::InPage;
      } else {
        const std::size_t end = rest.find(kEnd);
        const std::size_t group = state_ == State::InPage ? rest.find(kGroup) : std::string_view::npos;
        if (group != std::string_view::npos && group < end) {
          held_.replace(done + group, kGroup.size(), kGroup.size(), ' ');
          done += group + kGroup.size();
          state_ = State::Blanked;
        } else if (end != std::string_view::npos) {
          done += end + kEnd.size();
          state_ = State::Between;
        } else {
          done += keepTail(rest, state_ == State::InPage ? kGroup.size() : kEnd.size());
          break;
        }
      }
    }
    ready_.append(held_, 0, done);
    held_.erase(0, done);
    // cairo writes a few bytes at a time: they go on in pieces of a size a file takes well.
    if (ready_.size() >= kPiece) {
      put_(ready_);
      ready_.clear();
    }
  }
  void finish() {
    put_(ready_ + held_);
    ready_.clear();
    held_.clear();
  }
  // What cairo still writes goes nowhere (a document given up).
  void close() { put_ = nullptr; }

 private:
  static constexpr std::string_view kPage = "<< /Type /Page %";
  static constexpr std::string_view kEnd = "endobj";
  static constexpr std::string_view kGroup =
      "/Group <<\n      /Type /Group\n      /S /Transparency\n      /I true\n      /CS /DeviceRGB\n   >>";
  static constexpr std::size_t kPiece = 1 << 16;
  enum class State { Between, InPage, Blanked };

  // All of rest but what could be the start of a pattern of that length.
  static std::size_t keepTail(std::string_view rest, std::size_t pattern) {
    return rest.size() < pattern ? 0 : rest.size() - (pattern - 1);
  }

  PdfDocument::BytePut put_;
  std::string held_, ready_;
  State state_ = State::Between;
};

cairo_status_t takeBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<PageGroupFilter*>(closure)->take({reinterpret_cast<const char*>(data), length});
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

struct PdfDocument::Drawing {
  Drawing(const Paper& paper, BytePut put, const std::string& fontFile)
      : font(fontFile),
        filter(std::move(put)),
        surface(cairo_pdf_surface_create_for_stream(&takeBytes, &filter, paper.width, paper.height)),
        left((paper.width - kColumns * kAdvance) / 2),
        top((paper.height - kPageLines * kLineHeight) / 2) {
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "ktprint");
    cr.reset(cairo_create(surface.get()));
  }
  PageFont font;
  PageGroupFilter filter;
  Owned<cairo_surface_t> surface;
  Owned<cairo_t> cr;
  // The 80 columns and the 66 lines centred on the sheet.
  double left, top;
};

PdfDocument::PdfDocument(const Paper& paper, BytePut put, const std::string& fontFile)
    : drawing_(std::make_unique<Drawing>(paper, std::move(put), fontFile)) {}

// cairo finishes a surface it destroys; a document given up writes nothing more.
PdfDocument::~PdfDocument() { drawing_->filter.close(); }

void PdfDocument::add(const Page& page) {
  Drawing& d = *drawing_;
  cairo_t* const cr = d.cr.get();
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (std::size_t i = 0; i < page.lines.size(); ++i)
    drawLine(cr, d.font, page.lines[i], d.left, d.top + static_cast<double>(i) * kLineHeight + d.font.baseline());
  cairo_show_page(cr);
  if (const cairo_status_t status = cairo_status(cr); status != CAIRO_STATUS_SUCCESS)
    throw PrintError(std::string("cannot make the PDF: ") + cairo_status_to_string(status));
}

void PdfDocument::finish() {
  Drawing& d = *drawing_;
  const cairo_status_t drawn = cairo_status(d.cr.get());
  d.cr.reset();
  cairo_surface_finish(d.surface.get());
  const cairo_status_t finished = cairo_surface_status(d.surface.get());
  const cairo_status_t status = drawn != CAIRO_STATUS_SUCCESS ? drawn : finished;
  if (status != CAIRO_STATUS_SUCCESS)
    throw PrintError(std::string("cannot make the PDF: ") + cairo_status_to_string(status));
  d.filter.finish();
  d.filter.close();
}

std::string renderPdf(const std::vector<Page>& pages, const Paper& paper, const std::string& fontFile) {
  std::string bytes;
  PdfDocument document(paper, [&](std::string_view b) { bytes.append(b); }, fontFile);
  for (const Page& page : pages) document.add(page);
  document.finish();
  return bytes;
}

}  // namespace print
