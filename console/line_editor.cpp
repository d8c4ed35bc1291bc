/*
 * Applies one key at a time to the typed line. press picks the operation, which changes the text
 * and position and returns an Edit telling the caller what to redraw. Throughout, the position
 * stays between 0 and the text's length, which the erase and insert calls rely on.
 */
#include "console/line_editor.h"

#include "console/keys.h"

namespace console {

namespace {

using Edit = LineEditor::Edit;

// Two-character keys fail on size, so a scan code is not taken for a letter. The cast keeps codes
// 128 to 254 from turning negative and being refused.
bool typable(const std::string& key) {
  if (key.size() != 1) return false;
  const auto c = static_cast<unsigned char>(key[0]);
  return (c >= 32 && c != 127 && c != 255);
}

constexpr Edit kMoved{Edit::Moved};

}  // namespace

Edit LineEditor::press(const std::string& key) {
  if (typable(key)) return insert(key[0]);
  if (key == std::string(1, key::kBackspace)) return backspace();
  if (key == key::del()) return deleteAt();
  if (key == std::string(1, key::kEsc)) return clear();
  if (key == key::left()) return left();
  if (key == key::right()) return right();
  if (key == key::home()) return home();
  if (key == key::end()) return end();
  return {};
}

Edit LineEditor::insert(char c) {
  if (text_.size() >= longest_) return {};
  text_.insert(at_, 1, c);
  // at_++ reports the old position: X typed at 1 in "ab" gives from 1, cursor 2.
  return {Edit::Changed, at_++, 0};
}

Edit LineEditor::backspace() {
  if (at_ == 0) return {};
  text_.erase(--at_, 1);
  return {Edit::Changed, at_, 1};
}

Edit LineEditor::deleteAt() {
  if (at_ == text_.size()) return {};
  text_.erase(at_, 1);
  return {Edit::Changed, at_, 1};
}

Edit LineEditor::clear() {
  const std::size_t was = text_.size();
  text_.clear();
  at_ = 0;
  // Counts as a change even on an empty line, with blank 0.
  return {Edit::Changed, 0, was};
}

Edit LineEditor::left() {
  if (at_ > 0) --at_;
  return kMoved;
}

Edit LineEditor::right() {
  if (at_ < text_.size()) ++at_;
  return kMoved;
}

Edit LineEditor::home() {
  at_ = 0;
  return kMoved;
}

Edit LineEditor::end() {
  at_ = text_.size();
  return kMoved;
}

}  // namespace console
