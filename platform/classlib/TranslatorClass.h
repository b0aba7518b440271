#pragma once
// Translator: window texts pass through a translation table on their way to the screen.
// With an empty table every text is shown as written.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace kelvo::ui {
class Window;
}

namespace kelvo::classlib {

class TranslatorClass {
 public:
  void Init();
  void Kill();  // forgets the table

  // `from` is then shown as `to`. Texts are matched whole, as written, ignoring the "&"
  // that marks a hot key ("&Cerrar" and "Cerrar" are one text; a translated caption
  // keeps the "&" of its translation).
  void AddTranslation(std::string_view from, std::string_view to);
  std::string Translate(std::string_view text) const;
  std::size_t Size() const;

  // The window's title and every control's caption, translated. Call before it opens.
  void TranslateWindow(ui::Window& window) const;

 private:
  mutable std::mutex mutex_;  // one translator serves every window thread
  std::map<std::string, std::string, std::less<>> table_;
};

}  // namespace kelvo::classlib
