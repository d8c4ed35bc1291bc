#include "console/typed_chars.h"

#include <string_view>

#include "console/keys.h"

namespace console {

std::optional<wchar_t> TypedChars::feed(unsigned char byte) {
  const char b = static_cast<char>(byte);
  wchar_t wc = 0;
  const std::size_t n = std::mbrtowc(&wc, &b, 1, &state_);
  if (n == static_cast<std::size_t>(-2)) {
    partial_ = true;
    return std::nullopt;
  }
  if (n == static_cast<std::size_t>(-1)) {
    const bool afterPartial = partial_;
    reset();
    // The bytes before were no character; this one may begin the next.
    if (afterPartial) return feed(byte);
    return std::nullopt;
  }
  partial_ = false;
  return n == 0 ? L'\0' : wc;
}

void TypedChars::reset() {
  state_ = std::mbstate_t{};
  partial_ = false;
}

EscapeSequence::Step EscapeSequence::feed(unsigned char byte) {
  // Longer than any key's sequence: something else, cut off.
  constexpr std::size_t kLongest = 16;
  // A title runs longer; past this it is no title.
  constexpr std::size_t kLongestString = 1024;
  constexpr unsigned char kBell = 7, kEscByte = 27;
  const bool final = byte >= 0x40 && byte <= 0x7e;
  if (bytes_.empty()) {
    if (byte != '[' && byte != 'O' && byte != ']') {
      // Alt with a letter: no key of the programs, and never Esc then the letter.
      const bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
      if (!letter) return Step::NotOne;
      bytes_.push_back(static_cast<char>(byte));
      return Step::Done;
    }
  } else if (reportBytes_ > 0) {
    // A mouse report's button and position bytes: any value.
    bytes_.push_back(static_cast<char>(byte));
    return --reportBytes_ == 0 ? Step::Done : Step::More;
  } else if (bytes_[0] == ']') {
    if (bytes_.back() == static_cast<char>(kEscByte)) {
      if (byte != '\\') return Step::Broken;
      bytes_.push_back(static_cast<char>(byte));
      return Step::Done;
    }
    if (byte == kBell) {
      bytes_.push_back(static_cast<char>(byte));
      return Step::Done;
    }
    if (bytes_.size() >= kLongestString) return Step::Broken;
  } else if (bytes_[0] == 'O' || final) {
    if (!final) return Step::Broken;
    bytes_.push_back(static_cast<char>(byte));
    if (bytes_ == "[M") {
      reportBytes_ = 3;
      return Step::More;
    }
    return Step::Done;
  } else if (byte < 0x20 || byte > 0x3f || bytes_.size() >= kLongest) {
    return Step::Broken;  // neither a parameter nor an intermediate byte
  }
  bytes_.push_back(static_cast<char>(byte));
  return Step::More;
}

int EscapeSequence::scanCode() const {
  struct Known {
    std::string_view bytes;
    int code;
  };
  static constexpr Known kKnown[] = {
      {"[1~", key::kHome}, {"[7~", key::kHome}, {"[H", key::kHome},   {"OH", key::kHome},
      {"[4~", key::kEnd},  {"[8~", key::kEnd},  {"[F", key::kEnd},    {"OF", key::kEnd},
      {"[2~", key::kIns},  {"[3~", key::kDel},  {"[5~", key::kPgUp},  {"[6~", key::kPgDn},
      {"[A", key::kUp},    {"OA", key::kUp},    {"[B", key::kDown},   {"OB", key::kDown},
      {"[C", key::kRight}, {"OC", key::kRight}, {"[D", key::kLeft},   {"OD", key::kLeft},
      {"OP", key::kF1},    {"OQ", key::kF1 + 1}, {"OR", key::kF1 + 2}, {"OS", key::kF1 + 3},
      {"[11~", key::kF1},  {"[12~", key::kF1 + 1}, {"[13~", key::kF1 + 2}, {"[14~", key::kF1 + 3},
      {"[15~", key::kF1 + 4}, {"[17~", key::kF1 + 5}, {"[18~", key::kF1 + 6},
      {"[19~", key::kF1 + 7}, {"[20~", key::kF1 + 8}, {"[21~", key::kF1 + 9},
  };
  for (const Known& k : kKnown)
    if (k.bytes == bytes_) return k.code;
  return 0;
}

}  // namespace console
