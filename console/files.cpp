#include "console/files.h"

#include <utility>

#include "console/ascii.h"

namespace console {

namespace {

// '*' any run of characters, '?' exactly one, the rest equal ignoring case.
bool matchPart(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || asciiLower(pattern[p]) == asciiLower(text[t]))) {
      ++p;
      ++t;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Name and extension, split at the last full stop; no full stop means no extension.
std::pair<std::string_view, std::string_view> splitExtension(std::string_view s) {
  const std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

}  // namespace

// DOS patterns match the name and the extension separately, so "*.log" finds "A.LOG" but not
// "x.log.bak", and "*.*" finds every name, those without an extension included.
bool matchPattern(std::string_view pattern, std::string_view name) {
  const auto [patternName, patternExt] = splitExtension(pattern);
  const auto [nameName, nameExt] = splitExtension(name);
  return matchPart(patternName, nameName) && matchPart(patternExt, nameExt);
}

bool Files::validName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
  }
  return true;
}

void Files::checkName(std::string_view name) {
  if (!validName(name)) throw Failure(failure::kBadFileName);
}

}  // namespace console
