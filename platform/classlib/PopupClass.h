#pragma once
// A list's pop-up menu: its items, with their texts passed through the translator.

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::classlib {

class TranslatorClass;

class PopupClass {
public:
    struct Item {
        std::string text;  // as shown (translated)
        std::string name;  // what Ask answers when it is chosen
    };

    void Init();
    void Kill();  // forgets the items
    void AddTranslator(TranslatorClass* translator) { translator_ = translator; }

    void AddItem(std::string_view text, std::string_view name);
    void SetItemEnabled(std::string_view name, bool enabled);
    bool ItemEnabled(std::string_view name) const;
    // The items as shown, in order (disabled ones included).
    std::vector<Item> Items() const;

    // Shows the menu and answers the chosen item's name, "" when none was chosen. The window
    // engine offers no pop-up menus, so nothing is chosen: the list's own controls do the same.
    std::string Ask();

private:
    struct Entry {
        std::string text, name;
        bool enabled = true;
    };
    TranslatorClass* translator_ = nullptr;
    std::vector<Entry> items_;
};

}  // namespace kelvo::classlib
