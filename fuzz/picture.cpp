/*
 * Feeds raw input bytes to the picture formatter and checks that the result keeps certain rules.
 * The first line of the input is the picture, and itemsOf turns the rest into items. picture
 * formats them together to check the leading text and the output length, then checkItem formats
 * each item alone in pictures of known shape. checkFigure reads a formatted number back and
 * compares it with the value that went in.
 */
#include "console/picture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/number_text.h"
#include "fuzz/inputs.h"

namespace fuzz {
namespace {

using console::PictureItem;

constexpr std::size_t kMaxItems = 32;

template <class T>
T fromRaw(std::string_view bytes, std::size_t& pos) {
  // Zero-filled, so input that ends inside a number still gives a defined value, with the missing
  // bytes as 0.
  unsigned char raw[sizeof(T)] = {};
  for (std::size_t i = 0; i < sizeof(T) && pos < bytes.size(); ++i) raw[i] = static_cast<unsigned char>(bytes[pos++]);
  T v;
  std::memcpy(&v, raw, sizeof v);
  return v;
}

std::vector<PictureItem> itemsOf(std::string_view bytes, std::size_t pos) {
  std::vector<PictureItem> items;
  while (pos < bytes.size() && items.size() < kMaxItems) {
    const char kind = bytes[pos++];
    if (kind == 'g' || kind == 'b') {
      // The raw kinds take a fixed count of bytes, not a line, because a newline byte may be part
      // of the number. This way NaN and the infinities can turn up as items too.
      if (kind == 'g')
        items.emplace_back(fromRaw<float>(bytes, pos));
      else
        items.emplace_back(fromRaw<double>(bytes, pos));
      if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
      continue;
    }
    // The other kinds run to the end of the line: "f12.5" is the float 12.5, and an unlisted
    // letter makes the rest of the line a text item.
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view value = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (kind == 'f')
      items.emplace_back(console::textToFloat(value));
    else if (kind == 'd')
      items.emplace_back(console::textToNumber(value));
    else
      items.emplace_back(value);
  }
  return items;
}

// A figure formatted into a plain numeric field reads back as the value to the field's
// decimals; one in exponential form to the digits of its mantissa.
void checkFigure(double value, const PictureItem& item, int integers, int decimals,
                 bool thousands) {
  std::string picture;
  // With 13 positions and thousands set, the commas fall on i = 1, 5 and 9, giving
  // "#,###,###,###".
  for (int i = 0; i < integers; ++i) picture += (thousands && i % 4 == 1) ? ',' : '#';
  picture += '.';
  picture.append(static_cast<std::size_t>(decimals), '#');
  const std::string out = console::formatPicture(picture, std::span(&item, 1));
  const std::string where = "'" + picture + "' gave '" + out + "'";

  if (!std::isfinite(value)) {
    // 24 integer positions leave the point outside the field, as literal text after it.
    const std::string word = out.substr(0, 5);
    require(word == "% NAN" || word == "% INF" || word == "%-INF", where);
    return;
  }
  const bool overflow = !out.empty() && out[0] == '%';
  // Only a figure marked with a leading '%' may be wider or narrower than its picture.
  if (!overflow) require(out.size() == picture.size(), "width of " + where);
  std::string figure;
  bool exponential = false;
  for (char c : out.substr(overflow ? 1 : 0)) {
    if (c == 'E' || c == 'D') exponential = true;
    if (c != ',') figure += c;
  }
  const double back = console::textToNumber(figure);
  double tolerance = std::fabs(value) * 1e-15;
  if (exponential) {
    // The mantissa: one integer position holds the sign, and it shows at least one digit.
    int before = integers > 1 ? integers - 1 : 0;
    if (before + decimals == 0) before = 1;
    // Twelve integer positions and two decimals show 11 + 2 = 13 digits, so the relative error
    // allowed is 10 to the power -12.
    tolerance += std::fabs(value) * std::pow(10.0, 1 - (before + decimals));
  } else {
    // Half a unit of the last decimal, 0.005 for two decimals, with a sliver more for binary
    // rounding.
    tolerance += 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
  }
  require(std::fabs(back - value) <= tolerance, "figure of " + where);
  require(out.find_first_not_of(" -%0123456789.,ED+") == std::string::npos, "characters of " + where);
}

void checkItem(const PictureItem& item) {
  const auto& v = item.value();
  if (const auto* s = std::get_if<std::string>(&v)) {
    // The two backslashes and the two blanks between them make a field of four characters: "AB"
    // must give "<AB  >", and longer text is cut to four.
    const std::string out = console::formatPicture("<\\  \\>", std::span(&item, 1));
    std::string field = s->substr(0, 4);
    field.resize(4, ' ');
    require(out == "<" + field + ">", "string field gave '" + out + "'");
    return;
  }
  double value;
  if (const auto* f = std::get_if<float>(&v)) {
    value = static_cast<double>(*f);
    checkNumberText(console::numberText(*f), 'E');
  } else {
    value = std::get<double>(v);
    checkNumberText(console::numberText(value), 'D');
  }
  struct Shape {
    int integers, decimals;
    bool thousands;
  };
  for (const Shape& s : {Shape{12, 2, false}, Shape{6, 0, false}, Shape{3, 4, false},
                         Shape{1, 2, false}, Shape{0, 2, false}, Shape{13, 2, true},
                         Shape{24, 0, false}})
    checkFigure(value, item, s.integers, s.decimals, s.thousands);
}

}  // namespace

void picture(std::string_view bytes) {
  std::size_t lineEnd = bytes.find('\n');
  if (lineEnd == std::string_view::npos) lineEnd = bytes.size();
  const std::string_view pic = bytes.substr(0, lineEnd);
  // Without a newline this start lies past the end of the input, and the item list stays empty.
  const std::vector<PictureItem> items = itemsOf(bytes, lineEnd + 1);

  const std::string none = console::formatPicture(pic, {});
  require(pic.substr(0, none.size()) == none, "without items the picture's leading text");

  const std::string out = console::formatPicture(pic, items);
  // Each item brings its field (at most a few characters past its width) and the literal
  // text up to the next field, the leading text again when the picture starts over.
  require(out.size() <= pic.size() + items.size() * (2 * pic.size() + 8), "output too long");
  for (const PictureItem& item : items) checkItem(item);
}

}  // namespace fuzz
