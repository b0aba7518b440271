/*
 * Holds the items of a list's menu and runs it over a control of a window. Items are added and
 * enabled by name, then Ask translates their texts, shows them and turns the chosen position back
 * into a name. That step relies on Items keeping the order and length of items_.
 */
#include "platform/classlib/PopupClass.h"

#include <string_view>
#include <utility>

#include "platform/classlib/TranslatorClass.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {

void PopupClass::Init() {}

void PopupClass::Init(ui::Window& window, int control) {
  window_ = &window;
  control_ = control;
}

void PopupClass::Kill() {
  // The translator is kept, so a menu filled again after Kill is still translated.
  items_.clear();
  window_ = nullptr;
  control_ = 0;
}

void PopupClass::AddItem(std::string_view text, std::string_view name) {
  items_.push_back({ std::string(text), std::string(name), true });
}

void PopupClass::SetItemEnabled(std::string_view name, bool enabled) {
  // Changes every entry of that name, whereas ItemEnabled answers from the first one. An unknown
  // name changes nothing here and counts as disabled there.
  for (auto& e : items_)
    if (e.name == name) e.enabled = enabled;
}

bool PopupClass::ItemEnabled(std::string_view name) const {
  for (const auto& e : items_)
    if (e.name == name) return e.enabled;
  return false;
}

std::vector<PopupClass::Item> PopupClass::Items() const {
  std::vector<Item> out;
  out.reserve(items_.size());
  for (const auto& e : items_) out.push_back({ translator_ ? translator_->Translate(e.text) : e.text, e.name });
  return out;
}

namespace {

// The keys that move a list or choose its row as the items of its menu do.
std::string shortcutOf(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kKeys[] = {
    { "top", "Home" },        { "pageup", "PgUp" }, { "up", "Up" },         { "down", "Down" },
    { "pagedown", "PgDown" }, { "bottom", "End" },  { "select", "Return" },
  };
  // A name outside the table gets an empty shortcut.
  for (auto [item, key] : kKeys)
    if (item == name) return std::string(key);
  return {};
}

}  // namespace

std::string PopupClass::Ask() {
  // Without a window or items the back end is not called, and the answer is the same as when
  // nothing is chosen.
  if (!window_ || items_.empty()) return {};
  const std::vector<Item> shown = Items();
  std::vector<ui::PopupItem> menu;
  menu.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i)
    menu.push_back({ shown[i].text, items_[i].enabled, shortcutOf(items_[i].name) });
  const auto chosen = window_->popup(control_, menu);
  // The back end never gives a disabled item, but the menu is ours to keep honest.
  if (!chosen || *chosen >= items_.size() || !items_[*chosen].enabled) return {};
  return items_[*chosen].name;
}

}  // namespace kelvo::classlib
