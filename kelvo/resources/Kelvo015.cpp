// The equipment launcher ("Kevlo:WndSlcMAQ"): an equipment number with its lookup button,
// and the two consultations of that equipment.
#include "kelvo/resources/Resources.h"

namespace kelvo::resources {

using ui::Kind;

namespace {

// Describes a small window that takes one equipment number and offers two buttons for it, then
// registers the description at startup. The number is bound to GLO:NRO_MAQUINA through the entry's
// name.
const ui::WindowResource& kelvo015() {
  // Stands before r because r's initializer reads it. The window and its six controls all use it,
  // so one edit here changes the face and size of the seven together.
  static const ui::Font arial{ "Arial", 8 };
  static const ui::WindowResource r{
    .name = "Kelvo$Kelvo015",
    .label = "P1$WINDOW",
    .title = "Preventivos Por Equipo",
    .at = {0, 0, 127, 78},
    .centred = true,
    .font = arial,
    .controls = {
        {.use = "?CALLLOOKUP", .kind = Kind::Button, .text = "...", .at = {113, 12, 9, 8}, .font = arial},
        {.use = "?STRING1", .kind = Kind::Label, .text = "Equipo Número : ", .at = {14, 12}, .font = arial},
        {.use = "?GLO:NRO_MAQUINA", .kind = Kind::Entry, .picture = "s12", .at = {55, 12, 56, 8}, .font = arial},
        {.use = "?BUTTON1", .kind = Kind::Button, .text = "Actuales", .at = {39, 35, 41, 11}, .font = arial},
        {.use = "?BUTTON2", .kind = Kind::Button, .text = "Historico", .at = {39, 46, 41, 11}, .font = arial},
        {.use = "?CLOSE", .kind = Kind::Button, .text = "Salir", .at = {45, 63, 33, 13}, .icon = "Exits.ico",
         .font = arial},
    },
  };
  return r;
}

// Each window file has an object of this name; the unnamed namespace keeps them from clashing at
// link time.
const Registered registered(kelvo015());

}  // namespace

}  // namespace kelvo::resources
