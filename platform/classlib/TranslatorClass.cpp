/*
 * Looks texts up by a key stripped of hot-key marks, on storing and on searching alike, so both
 * sides agree. Each table access takes the mutex by itself; TranslateWindow must not hold it,
 * since Size() and Translate() lock it again and std::mutex is not recursive.
 */
#include "platform/classlib/TranslatorClass.h"

#include "platform/ui/Window.h"

namespace kelvo::classlib {

namespace {

std::string withoutHotKey(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // "A && B" becomes "A & B"; the extra ++i skips the second "&", and a lone one is dropped.
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;  // "&&" is a literal "&"
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

void TranslatorClass::Init() {}

void TranslatorClass::Kill() {
  std::lock_guard lock(mutex_);
  table_.clear();
}

void TranslatorClass::AddTranslation(std::string_view from, std::string_view to) {
  std::lock_guard lock(mutex_);
  // A later translation of the same key replaces the earlier one.
  table_[withoutHotKey(from)] = std::string(to);
}

std::string TranslatorClass::Translate(std::string_view text) const {
  std::lock_guard lock(mutex_);
  if (table_.empty() || text.empty()) return std::string(text);
  auto it = table_.find(withoutHotKey(text));
  // A miss returns the text with its "&" intact.
  return it == table_.end() ? std::string(text) : it->second;
}

std::size_t TranslatorClass::Size() const {
  std::lock_guard lock(mutex_);
  return table_.size();
}

void TranslatorClass::TranslateWindow(ui::Window& window) const {
  if (Size() == 0) return;
  window.setTitle(Translate(window.title()));
  for (int n = 1; n <= window.controlCount(); ++n) {
    const std::string text = window.text(n);
    if (text.empty()) continue;
    std::string translated = Translate(text);
    if (translated != text) window.setText(n, std::move(translated));
  }
}

}  // namespace kelvo::classlib
