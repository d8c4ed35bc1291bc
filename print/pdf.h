#pragma once
// The pages as a PDF document: one sheet per page, 6 lines per inch and 10 characters per
// inch in DejaVu Sans Mono, embedded, as real text that can be searched and copied.
#include <stdexcept>
#include <string>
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

// The PDF file's bytes. Throws PrintError when the font cannot be loaded or cairo fails.
std::string renderPdf(const std::vector<Page>& pages, const Paper& paper,
                      const std::string& fontFile = kFontFile);

}  // namespace print
