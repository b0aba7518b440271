#include "platform/classlib/PopupClass.h"

#include "platform/classlib/TranslatorClass.h"

namespace kelvo::classlib {

void PopupClass::Init() {}

void PopupClass::Kill() { items_.clear(); }

void PopupClass::AddItem(std::string_view text, std::string_view name) {
    items_.push_back({std::string(text), std::string(name), true});
}

void PopupClass::SetItemEnabled(std::string_view name, bool enabled) {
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
    for (const auto& e : items_) out.push_back({translator_ ? translator_->Translate(e.text) : e.text, e.name});
    return out;
}

std::string PopupClass::Ask() { return {}; }

}  // namespace kelvo::classlib
