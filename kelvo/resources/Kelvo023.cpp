// The location viewer ("Kevlo:WndVerUBC"): on a one-tab sheet, one row per classification,
// each its label, the preventive's value code and the value's description; a "Salir" button.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Builds a window from a table: each row yields a prompt, a value string and a description string
// on one line. The sheet and tab are added first and the close button last, giving 2 + 10 * 3 + 1
// = 33 controls. The result is kept in a static and registered at startup.
const ui::WindowResource& kelvo023() {
  // The lambda is called on the spot, which lets r be const although its controls are appended in
  // a loop.
  static const ui::WindowResource r = [] {
    ui::WindowResource w{
      .name = "Kelvo$Kelvo023",
      .label = "P1$QUICKWINDOW",
      .at = { 0, 0, 335, 160 },
      .centred = true,
      .font = { "Arial", 8 },
      .controls = { { .use = "?SHEET2", .kind = Kind::Sheet, .at = { 4, 4, 327, 134 } },
                    { .use = "?TAB3", .kind = Kind::Tab, .text = "Localizacion ", .parent = "?SHEET2" } },
    };
    struct Row {
      const char* field;  // MSI's field
      const char* prompt;
      int y;
    };
    // The y values are listed because the gaps between rows vary from 10 to 13 and no single step
    // would produce them.
    static constexpr Row rows[] = {
      { "SUCURSAL", "Sucursal :", 18 }, { "AREA", "Area :", 28 },
      { "SECCION", "Seccion :", 40 },   { "UBICACION", "Ubicación Geografica :", 52 },
      { "DPTO", "Departamento :", 63 }, { "OFICIO", "Oficio :", 74 },
      { "NIVEL", "Nivel :", 87 },       { "CCOSTO", "Centro de Costo :", 99 },
      { "GRUPO", "Grupo :", 111 },      { "SUBGRUPO", "Subgrupo :", 123 },
    };
    // Counts rows for the description names. ++n runs before use, so SUCURSAL gets
    // ?LOC:DESCRIPCION_1 and SUBGRUPO ?LOC:DESCRIPCION_10; reordering the table renumbers them.
    int n = 0;
    for (const Row& row : rows) {
      // For AREA this gives ?MSI:AREA, and ?MSI:AREA:PROMPT for its label. The string dies at the
      // end of each pass, so a control needs its own copy.
      const std::string field = std::string("?MSI:") + row.field;
      w.controls.push_back(
          { .use = field + ":PROMPT", .kind = Kind::Prompt, .text = row.prompt, .at = { 18, row.y, 77, 10 } });
      w.controls.push_back({ .use = field, .kind = Kind::String, .picture = "s20", .at = { 100, row.y, 83, 10 } });
      w.controls.push_back({ .use = "?LOC:DESCRIPCION_" + std::to_string(++n),
                             .kind = Kind::String,
                             .picture = "s40",
                             .at = { 184, row.y, 0, 10 } });
    }
    w.controls.push_back(
        { .use = "?Close", .kind = Kind::Button, .text = "Salir", .at = { 145, 142, 45, 14 }, .icon = "Exits.ico" });
    return w;
  }();
  return r;
}

const Registered registered(kelvo023());

}  // namespace

}  // namespace kelvo::resources
