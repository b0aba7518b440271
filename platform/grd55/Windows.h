#pragma once
// The service's windows on the window engine: the technical sheet as a message window, the
// definition editor GRD045 as a modal window, and the engine's date picker. This is the
// presenter the operations use unless another is set (Grd55.h).

#include <memory>

#include "platform/grd55/Grd55.h"
#include "platform/ui/Resource.h"

namespace kelvo::grd55 {

// The editor's window, "Grd55$GRD045". Control numbers, in resource order:
namespace editor {
inline constexpr int kProcedure = 2;  // ?GRD:PROCESO   display of the procedure edited
inline constexpr int kGroups = 4;     // ?LISTGRUPOS    groups; choosing one shows its rules
inline constexpr int kControls = 6;   // ?LISTCONTROLES label and its rule, in plain words, per handed label
inline constexpr int kRule = 7;       // ?REGLA         option group: the chosen label's rule, applied when chosen
                                      //                (radios ?SinRestriccion, ?Oculto, ?Deshabilitado, ?AlModificar)
inline constexpr int kActive = 12;    // ?ACTIVO        check: the procedure's control rights are active
inline constexpr int kSave = 13;      // ?Guardar       saves, closes
inline constexpr int kCancel = 14;    // ?Cancelar      closes without saving (asks when edited)
}  // namespace editor
const ui::WindowResource& editorWindow();

class WindowPresenter : public Presenter {
 public:
  void showTechnicalSheet(const TechnicalSheet& sheet) override;
  void runEditor(ControlRightsEditor& editor) override;
  void showError(std::string_view text, std::string_view caption) override;
  std::optional<rt::Date> pickDate(rt::Date initial) override;
};

}  // namespace kelvo::grd55
