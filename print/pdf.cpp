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
// Nothing on these pages is transparent: the mark is blanked where it stands, which keeps
// every byte offset of the file as it was.
void dropPageGroups(std::string& pdf) {
  static constexpr std::string_view kGroup =
      "/Group <<\n      /Type /Group\n      /S /Transparency\n      /I true\n      /CS /DeviceRGB\n   >>";
  for (std::size_t at = pdf.find("<< /Type /Page %"); at != std::string::npos;
       at = pdf.find("<< /Type /Page %", at + 1)) {
    const std::size_t end = pdf.find("endobj", at);
    const std::size_t group = pdf.find(kGroup, at);
    if (group < end) pdf.replace(group, kGroup.size(), kGroup.size(), ' ');
  }
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string renderPdf(const std::vector<Page>& pages, const Paper& paper, const std::string& fontFile) {
  PageFont font(fontFile);
  std::string bytes;
  Owned<cairo_surface_t> surface(
      cairo_pdf_surface_create_for_stream(&appendBytes, &bytes, paper.width, paper.height));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "ktprint");
  Owned<cairo_t> cr(cairo_create(surface.get()));
  // The 80 columns and the 66 lines centred on the sheet.
  const double left = (paper.width - kColumns * kAdvance) / 2;
  const double top = (paper.height - kPageLines * kLineHeight) / 2;
  for (const Page& page : pages) {
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (std::size_t i = 0; i < page.lines.size(); ++i)
      drawLine(cr.get(), font, page.lines[i], left,
               top + static_cast<double>(i) * kLineHeight + font.baseline());
    cairo_show_page(cr.get());
  }
  const cairo_status_t drawn = cairo_status(cr.get());
  cr.reset();
  cairo_surface_finish(surface.get());
  const cairo_status_t finished = cairo_surface_status(surface.get());
  const cairo_status_t status = drawn != CAIRO_STATUS_SUCCESS ? drawn : finished;
  if (status != CAIRO_STATUS_SUCCESS)
    throw PrintError(std::string("cannot make the PDF: ") + cairo_status_to_string(status));
  dropPageGroups(bytes);
  return bytes;
}

}  // namespace print
