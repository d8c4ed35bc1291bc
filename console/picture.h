#pragma once
// Picture-string formatting: the mask through which every figure is shown or printed.
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace console {

// One item of a formatted write: a 32-bit number, a 64-bit number or a string.
class PictureItem {
 public:
  PictureItem(float v) : value_(v) {}
  PictureItem(double v) : value_(v) {}
  PictureItem(std::string_view s) : value_(std::string(s)) {}
  PictureItem(const char* s) : value_(std::string(s)) {}
  PictureItem(const std::string& s) : value_(s) {}

  const std::variant<float, double, std::string>& value() const { return value_; }

 private:
  std::variant<float, double, std::string> value_;
};

// Exactly the characters a formatted write puts out for these items (no line end).
std::string formatPicture(std::string_view picture, std::span<const PictureItem> items);

}  // namespace console
