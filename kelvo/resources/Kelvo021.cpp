// The classification form ("Kelvo:FrmClaMSI"): one classification's priority and the two
// bounds of its range, each with a "..." button that opens the value selector.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a form that edits one record's priority and its lower and upper bound, and registers
// it at startup. The classification name and QCL:PROMPT are plain strings, so the user can read
// but not change them; the spin box and the two entries take input.
const ui::WindowResource& kelvo021() {
  // The spin limits of 0 to 999 fit the three digits of its n3 picture; raising .high to 1000
  // would need a wider picture too. Each "..." button is placed just after its own entry: Desde
  // ends at x 15 + 86 = 101 with its button at 103, and Hasta ends at 128 + 86 = 214 with its
  // button at 217.
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo021",
    .label = "P1$QUICKWINDOW",
    .at = { 0, 0, 255, 109 },
    .centred = true,
    .font = { "Arial", 8 },
    .help = "Tne:FrmQCL",
    .controls = {
        { .use = "?STRING1", .kind = Kind::Label, .text = "Clasificacion :", .at = { 41, 8, 0, 0 } },
        { .use = "?QCL:CLASIFICA", .kind = Kind::String, .picture = "s20", .at = { 93, 8, 0, 0 } },
        { .use = "?GLO:QCL:CNS:PROMPT", .kind = Kind::Prompt, .text = "Prioridad", .at = { 96, 25, 0, 0 } },
        { .use = "?QCL:CNS", .kind = Kind::Spin, .picture = "n3", .at = { 134, 25, 30, 10 }, .tip = "Prioridad",
          .low = 0, .high = 999 },
        { .use = "?QCL:PROMPT", .kind = Kind::String, .picture = "s40", .at = { 61, 42, 0, 0 } },
        { .use = "?STRING4", .kind = Kind::Label, .text = "Desde", .at = { 47, 53, 0, 0 } },
        { .use = "?STRING5", .kind = Kind::Label, .text = "Hasta", .at = { 149, 53, 0, 0 } },
        { .use = "?QCL:DESDE", .kind = Kind::Entry, .picture = "s20", .at = { 15, 65, 86, 10 }, .tip = "Desde" },
        { .use = "?ButtonDesde", .kind = Kind::Button, .text = "...", .at = { 103, 65, 14, 10 } },
        { .use = "?QCL:HASTA", .kind = Kind::Entry, .picture = "s20", .at = { 128, 65, 86, 10 }, .tip = "Hasta" },
        { .use = "?ButtonHasta", .kind = Kind::Button, .text = "...", .at = { 217, 65, 14, 10 } },
        { .use = "?Button2", .kind = Kind::Button, .text = "Aceptar", .at = { 69, 83, 0, 0 }, .icon = "Aceptar.ICO" },
        { .use = "?Cancel", .kind = Kind::Button, .text = "Cancelar", .at = { 125, 83, 0, 0 }, .icon = "cancelar.ico" },
    },
  };
  return r;
}

const Registered registered(kelvo021());

}  // namespace

}  // namespace kelvo::resources
