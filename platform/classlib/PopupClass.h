#pragma once
// A list's pop-up menu: its items, with their texts passed through the translator, shown
// through the window engine's back end over the control it belongs to.

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::ui {
class Window;
}

namespace kelvo::classlib {

class TranslatorClass;

class PopupClass {
 public:
  struct Item {
    std::string text;  // as shown (translated); "&" marks its key
    std::string name;  // what Ask answers when it is chosen
  };

  void Init();
  // The menu shows over control `control` of `window` (a list: at the mouse or its row).
  void Init(ui::Window& window, int control);
  void Kill();  // forgets the items and the window
  void AddTranslator(TranslatorClass* translator) { translator_ = translator; }

  void AddItem(std::string_view text, std::string_view name);
  void SetItemEnabled(std::string_view name, bool enabled);
  bool ItemEnabled(std::string_view name) const;
  // The items as shown, in order (disabled ones included).
  std::vector<Item> Items() const;

  // Shows the menu (disabled items greyed) and waits for the person: the chosen item's name,
  // "" when none was chosen. With no window given to Init there is nowhere to show it: "".
  std::string Ask();

 private:
  struct Entry {
    std::string text, name;
    bool enabled = true;
  };
  TranslatorClass* translator_ = nullptr;
  ui::Window* window_ = nullptr;
  int control_ = 0;
  std::vector<Entry> items_;
};

}  // namespace kelvo::classlib
