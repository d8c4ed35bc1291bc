#pragma once
// The pages as a PDF document: one sheet per page, 6 lines per inch and 10 characters per
// inch in DejaVu Sans Mono, embedded, as real text that can be searched and copied.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "print/stream.h"

namespace print {

// A failure of ktprint's own (a font, a file, the spooler), in words for its one-line message.
class PrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Paper {
  double width, height;  // points
  const char* media;     // the spooler's name of the size
};
inline constexpr Paper kLetter{612.0, 792.0, "Letter"};
inline constexpr Paper kA4{595.2756, 841.8898, "A4"};

inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A PDF document drawn page by page, its bytes handed to `put` as cairo writes them (the
// fonts and the page tree at the end). Throws PrintError when the font cannot be loaded or
// cairo fails.
class PdfDocument {
 public:
  using BytePut = std::function<void(std::string_view)>;
  PdfDocument(const Paper& paper, BytePut put, const std::string& fontFile = kFontFile);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;
  void add(const Page& page);
  // The rest of the file; a document not finished is left cut off.
  void finish();

 private:
  struct Drawing;
  std::unique_ptr<Drawing> drawing_;
};

// The PDF file's bytes. Throws PrintError when the font cannot be loaded or cairo fails.
std::string renderPdf(const std::vector<Page>& pages, const Paper& paper,
                      const std::string& fontFile = kFontFile);

}  // namespace print
