#pragma once
// Window resources as data: what a window looks like before any code runs. One
// WindowResource per window, written as aggregate C++ with designated initialisers:
//
//   const ui::WindowResource kKelvo025{
//       .name = "Kelvo$Kelvo025", .label = "P1$QUICKWINDOW", .title = "Areas ó Secciones",
//       .at = {0, 0, 230, 180}, .centred = true, .font = {"MS Sans Serif", 8}, .help = "imp0803a",
//       .controls = {
//           {.use = "?BROWSE:1", .kind = ui::Kind::List, .at = {8, 20, 212, 120},
//            .status = "Browsing Records",
//            .list = {.groups = {{}},
//                     .columns = {{.source = "ARE:AREA", .heading = "Area", .width = 25, .picture = "s3",
//                                  .group = 1},
//                                 {.source = "ARE:DESCRIPCION", .heading = "Descripción", .width = 60,
//                                  .picture = "s20"}}}},
//           {.use = "?Select:2", .kind = ui::Kind::Button, .text = "&Seleccionar", ...},
//           {.use = "?CurrentTab", .kind = ui::Kind::Sheet, ...},
//           {.use = "?Tab1", .kind = ui::Kind::Tab, .text = "Area", .parent = "?CurrentTab"},
//           ...}};
//
// A frame window's menu bar is written as controls too, so its items have use labels and
// are accepted like buttons: a Menu (parent: none, or the menu it opens from) and its Items
// (parent: their Menu), with their status texts and, for the platform's own commands, a
// standard action:
//   {.use = "?FILEMENU", .kind = ui::Kind::Menu, .text = "&File"},
//   {.use = "?EXIT", .kind = ui::Kind::Item, .text = "E&xit", .status = "Exit this application",
//    .parent = "?FILEMENU", .std = ui::StdAction::Close},
//
// Designated initialisers must follow declaration order: the members below are ordered
// from the most to the least used. Coordinates and sizes are dialog units; a width or height
// of 0 means "as large as the content needs". Pictures are stored without the leading @, as
// the resources give them ("n6.1", "d5.", "s20"); rt::Picture accepts either form.

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::ui {

// Kinds of control. Text labels without a variable are Label; a display of a variable
// through a picture is String (the resources' "display string").
enum class Kind {
  Button,
  Entry,   // one-line entry bound to a variable, read and shown through its picture
  Text,    // multi-line entry
  Spin,    // entry with up/down arrows
  Combo,   // entry with a drop-down list
  String,  // display string: a variable shown through its picture, not editable
  Prompt,  // the caption in front of an entry
  Label,   // constant text
  Group,   // group box (frame with a caption)
  Box,
  Line,
  Image,
  Panel,
  List,
  Sheet,   // holds Tab controls
  Tab,     // one page of a sheet; its children stand on it
  Check,   // check box bound to a variable (1 / 0)
  Option,  // option group bound to a variable; holds Radio controls
  Radio,   // one choice of an option group; its `value` is stored into the group's variable
  Menu,    // a menu of a frame window's menu bar (parent: another Menu or none)
  Item,    // a menu item (parent: its Menu)
};

// Lower-case name used in dumps and messages ("button", "entry", "string", ...).
std::string_view kindName(Kind kind);

enum class Align { Left, Center, Right, Decimal };

// Standard actions the platform performs itself when a control or menu item is accepted.
// Help: the window's own help page (its help button, F1).
enum class StdAction { None, Close, PrintSetup, HelpIndex, HelpSearch, HelpOnHelp, Help };

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;  // 0: as wide as the content needs
  int h = 0;  // 0: as high as the content needs
  bool operator==(const Rect&) const = default;
};

struct Font {
  std::string face{};  // empty: the window's font (for a window: the platform's dialog font)
  int size = 0;        // points; 0: the window's (or 8)
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const Font&) const = default;
};

// A headed group of adjacent list columns. A group may have no heading of its own ("[...]"
// in a format string): it still joins its members under one border.
struct ColumnGroup {
  std::string heading{};
  int width = 0;  // dialog units; 0: the sum of its members
  Align headingAlign = Align::Center;
  bool rightBorder = true;
  bool resizable = true;
};

// One column of a list: where its value comes from and how it shows, stated once. `source`
// names what the list puts into the column's queue field: a field of the list's view
// ("ARE:AREA"), a variable ("GLO:FECHA_D", a window's "LOC:" variable); empty: the list's own
// code fills it (SetQueueRecord).
struct ColumnDef {
  std::string source{};
  std::string heading{};  // empty: no heading of its own
  int width = 0;          // dialog units; 0: the column is not shown
  Align align = Align::Left;
  std::string picture{};  // without the leading @ ("s20", "n6.1", "D5.")
  int group = 0;          // 1-based index into ListFormat::groups; 0 = no group
  int indent = 0;         // dialog units from the aligned edge
  Align headingAlign = Align::Left;
  bool resizable = true;
  bool rightBorder = true;
  int field = 0;  // 1-based queue field shown; 0: the column's own position
};

// The format of a list control: its columns, in order, and how many fields its queue
// entries carry (shown columns first, then carried fields; 0: as many as the list gives).
struct ListFormat {
  std::vector<ColumnGroup> groups{};
  std::vector<ColumnDef> columns{};
  int queueFields = 0;
};

struct ControlDef {
  std::string use{};  // use label ("?BROWSE:1", "?Select:2", "?Close"); may be empty
  Kind kind = Kind::Label;
  std::string text{};     // caption ("&Seleccionar"); for a Radio, its caption
  std::string picture{};  // entries, displays, spins: without the leading @
  Rect at{};
  std::string icon{};  // icon file ("select.ico")
  std::string tip{};
  std::string status{};  // status-bar text while the control has the focus
  Font font{};           // empty face / 0 size: the window's
  bool bold = false;
  bool required = false;
  bool hidden = false;     // initially hidden
  bool disabled = false;   // initially disabled
  bool isDefault = false;  // default button (Enter)
  std::string parent{};    // use label: a Tab's sheet, a control's tab, an Item's menu, a Radio's option
  Align align = Align::Left;
  StdAction std = StdAction::None;
  ListFormat list{};                 // List only
  std::string value{};               // Radio: the value it stores into its option group's variable
  int low = 0, high = 0, step = 1;   // Spin: range (low == high: none) and step
  bool readOnly = false;             // Entry shown but not editable
  std::vector<std::string> items{};  // Combo: the choices of its drop-down list, in order
};

struct WindowResource {
  std::string name{};   // "Kelvo$Kelvo025"
  std::string label{};  // "P1$QUICKWINDOW"
  std::string title{};
  Rect at{};  // dialog units; x, y ignored when centred
  bool centred = false;
  Font font{};
  std::string icon{};
  std::string help{};  // help context ("imp0803a")
  bool systemMenu = true;
  bool resizable = false;
  bool maximizable = false;
  bool frame = false;                  // an application frame: menu bar, background picture, status bar
  std::string wallpaper{};             // background picture file
  std::vector<int> statusBar{};        // widths of the status bar's parts (dialog units); empty: none
  std::vector<ControlDef> controls{};  // in resource order: control n is controls[n - 1]
};

}  // namespace kelvo::ui
