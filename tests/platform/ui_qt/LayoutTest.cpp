// Larger windows laid out as the module's consultations and launchers are: column attributes
// of their lists, and pictures to look at (KELVO_QT_SCREENSHOTS=DIR).
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/ui/ListSource.h"
#include "platform/ui/qt/ListView.h"
#include "tests/platform/ui_qt/QtFixture.h"

namespace kelvo::ui::qt::test {
namespace {

WindowResource consultation() {
  // Builds the list controls, which share kind and status text and differ in label, place and
  // format. The label and the format come by value and are moved on, so the nested column tables
  // are not copied once more.
  auto list = [](std::string use, Rect at, ListFormat format) {
    return ControlDef{
      .use = std::move(use), .kind = Kind::List, .at = at, .status = "Browsing Records", .list = std::move(format)
    };
  };
  // The calls below give the labels a corner and a size of 0 by 0. `bold` stays false unless a
  // call passes true, as the three section titles do.
  auto label = [](std::string use, std::string text, Rect at, bool bold = false) {
    return ControlDef{ .use = std::move(use), .kind = Kind::Label, .text = std::move(text), .at = at, .bold = bold };
  };
  // A column's `group` counts from 1 in the `groups` of its list; a column without one stands
  // outside them. In ?BROWSE:1 columns 0 to 3 belong to group 1, "Preventivo", 4 to 6 to none and
  // 7 to 9 to group 2, "Unidades Operativas". The test below addresses columns by these positions,
  // so moving one here means changing the numbers there.
  return { .name = "Kelvo$Kelvo014",
           .label = "P1$QUICKWINDOW",
           .title = "Consulta de Preventivos",
           .at = { 0, 0, 409, 251 },
           .centred = true,
           .font = { "MS Sans Serif", 8 },
           .help = "imp030a",
           .controls = {
               label("?STRING7", "PREVENTIVO", { 5, 2, 0, 0 }),
               { .use = "?MSI:DESCRIPCION", .kind = Kind::String, .picture = "s40", .at = { 63, 2, 0, 0 } },
               list("?BROWSE:1", { 4, 17, 393, 66 },
                    { .groups = { { .heading = "Preventivo", .width = 248 }, { .heading = "Unidades Operativas" } },
                      .columns = { { .heading = "Maquina", .width = 51, .picture = "s12", .group = 1 },
                                   { .heading = "Descripcion", .width = 133, .picture = "s40", .group = 1 },
                                   { .width = 18, .picture = "s4", .group = 1 },
                                   { .heading = "Descripción", .width = 80, .picture = "s20", .group = 1 },
                                   { .heading = "Fecha Próximo", .width = 47, .picture = "D5." },
                                   { .heading = "Estado", .width = 22, .picture = "s1" },
                                   { .heading = "Cumplido", .width = 35, .picture = "s1" },
                                   { .heading = "Referencia", .width = 37, .picture = "n8", .group = 2 },
                                   { .heading = "Report.", .width = 32, .picture = "n8", .group = 2 },
                                   { .heading = "Alerta", .width = 32, .picture = "n8", .group = 2 } },
                      .queueFields = 13 }),
               { .use = "?CLOSE",
                 .kind = Kind::Button,
                 .text = "Salir",
                 .at = { 125, 86, 45, 14 },
                 .icon = "Exits.ico" },
               { .use = "?HELP", .kind = Kind::Button, .text = "Ayuda", .at = { 173, 86, 45, 14 } },
               label("?STRING1", "Instrucciones del preventivo", { 10, 99, 0, 0 }, true),
               label("?STRING2", "Cuadrillas del Preventivo", { 204, 99, 0, 0 }, true),
               list("?LIST", { 10, 110, 189, 61 },
                    { .columns = { { .heading = "Secuencia", .width = 37, .picture = "N05" },
                                   { .heading = "Instrucción", .width = 36, .picture = "N05" },
                                   { .heading = "Descripción", .width = 103, .picture = "s35" },
                                   { .heading = "Fecha Cumplida", .width = 32, .picture = "D5." } },
                      .queueFields = 6 }),
               list("?LIST:2", { 204, 110, 195, 60 },
                    { .groups = { { .heading = "Horas", .width = 71 } },
                      .columns = { { .heading = "Cuadrilla", .width = 27, .picture = "S2" },
                                   { .heading = "Descripción", .width = 80, .picture = "s20" },
                                   { .heading = "Estimadas", .width = 35, .picture = "n6.1", .group = 1 },
                                   { .heading = "Reales",
                                     .width = 24,
                                     .picture = "n6.1",
                                     .group = 1,
                                     .resizable = false,
                                     .rightBorder = false },
                                   { .heading = "Supervisor", .width = 48, .picture = "S12" } },
                      .queueFields = 8 }),
               { .use = "?BUTTON4", .kind = Kind::Button, .text = "Trabajadores", .at = { 204, 171, 53, 12 } },
               label("?STRING5", "Total Horas . . .", { 267, 171, 0, 0 }),
               { .use = "?LOC:H_ES",
                 .kind = Kind::String,
                 .picture = "n8.0",
                 .at = { 316, 171, 34, 10 },
                 .align = Align::Right },
               { .use = "?LOC:H_R", .kind = Kind::String, .picture = "n8.0", .at = { 350, 171, 0, 0 } },
               label("?STRING6", "Materiales del Preventivo", { 9, 179, 0, 0 }, true),
               list("?LIST:3", { 9, 190, 390, 57 },
                    { .groups = { { .heading = "Cantidad" } },
                      .columns = { { .heading = "Material", .width = 47, .picture = "S10" },
                                   { .heading = "Descripción", .width = 160, .picture = "s40" },
                                   { .heading = "Estimada", .width = 43, .picture = "n6.1", .group = 1 },
                                   { .heading = "Real", .width = 24, .picture = "n6.1", .group = 1 } },
                      .queueFields = 7 }),
           } };
}

TEST_F(QtTest, listColumnsKeepTheirGroupsBordersAndFixedWidths) {
  Window w(consultation(), "Kevlo:SlcMSIUOP");
  w.setBackend(backend());
  // What is bound to the window lives in this lambda: sources and variables are declared before
  // open() and go out of scope only after close(), so the open window does not outlast its data.
  // `w` is declared before the thread object and is therefore destroyed after it.
  ProcedureThread proc([&] {
    // Each row gives one text per column, in column order, ten here. The numbers come already
    // formatted and right-aligned to their picture's width: for n8 the value 500 is five blanks
    // and three digits, 1500 four blanks and four digits.
    MemoryListSource preventives(
        { { "CAT-0001", "Cargadora frontal", "M", "Mensual", "15.03.24", "A", "N", "     500", "     480", "     550" },
          { "CAT-0001", "Cargadora frontal", "T", "Trimestral", "02.05.24", "A", "S", "    1500", "    1320",
            "    1600" },
          { "GRU-0204", "Grúa torre", "S", "Semanal", "21.03.24", "P", "N", "     120", "     118", "     130" } });
    // The second instruction has an empty date, so the list is also laid out with a blank cell.
    MemoryListSource instructions({ { "00001", "00012", "Revisar niveles de aceite", "10.03.24" },
                                    { "00002", "00031", "Cambiar filtro de aire", "" } });
    // The checks below read the first row. Its "   4.5" has six characters, the width of the
    // picture n6.1, three of them leading blanks.
    MemoryListSource crews({ { "M1", "Mecánicos", "   4.5", "   5.0", "J. Pérez" },
                             { "E2", "Electricistas", "   2.0", "   1.5", "L. Gómez" } });
    MemoryListSource materials({ { "FIL-0010", "Filtro de aire", "   1.0", "   1.0" },
                                 { "ACE-15W40", "Aceite 15W40 (litros)", "  20.0", "  18.5" } });
    std::string description = "Plan mensual de la cargadora";
    std::int64_t estimated = 7, real = 7;
    // Controls are found by label, since this resource has no enum of control numbers to keep in
    // step. find() gives 0 for a label that is not there, so a label changed in consultation() has
    // to be changed here too.
    w.bindList(w.find("?BROWSE:1"), &preventives);
    w.bindList(w.find("?LIST"), &instructions);
    w.bindList(w.find("?LIST:2"), &crews);
    w.bindList(w.find("?LIST:3"), &materials);
    w.bind(w.find("?MSI:DESCRIPCION"), bindVariable(description));
    w.bind(w.find("?LOC:H_ES"), bindVariable(estimated));
    w.bind(w.find("?LOC:H_R"), bindVariable(real));
    w.open();
    // Only CloseWindow matters here. Other events are taken off the queue and dropped, which keeps
    // the procedure waiting until the test closes the widget.
    while (w.waitEvent().kind != Event::Kind::CloseWindow) {
    }
    w.close();
  });
  // w.open() runs on the other thread, so the window's widget appears some time later; its
  // children can be looked up only from then on.
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) != nullptr; }));

  auto* crews = child<ListView>(w, "?LIST:2");
  ASSERT_NE(crews, nullptr);
  QHeaderView* header = crews->table()->horizontalHeader();
  // Sections count from 0: 2 is "Estimadas", which the person may resize by default, and 3 is
  // "Reales", whose `.resizable = false` has to arrive as a fixed section.
  EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Interactive);
  EXPECT_EQ(header->sectionResizeMode(3), QHeaderView::Fixed) << "\"Reales\" has a fixed width";
  // The model hands out drawing hints under roles above Qt::UserRole: +2 tells whether the cell
  // has a right border, +3 how many digits its box has. "Estimadas" keeps the default border,
  // while "Reales" switches it off with `.rightBorder = false`.
  EXPECT_TRUE(crews->model()->index(0, 2).data(Qt::UserRole + 2).toBool());
  EXPECT_FALSE(crews->model()->index(0, 3).data(Qt::UserRole + 2).toBool()) << "no border";
  // The text went in as "   4.5" and comes out without its blanks. The width they stood for is not
  // lost: role +3 still gives the 6 of n6.1.
  EXPECT_EQ(crews->model()->index(0, 2).data().toString(), "4.5") << "the picture's padding";
  EXPECT_EQ(crews->model()->index(0, 2).data(Qt::UserRole + 3).toInt(), 6) << "drawn as a box of six digits";
  EXPECT_EQ(crews->model()->index(0, 1).data().toString(), "Mecánicos");

  auto* preventives = child<ListView>(w, "?BROWSE:1");
  // Column 2 has no heading of its own but lies in group 1, so the group's heading is found
  // through its membership. Column 4, "Fecha Próximo", is in no group and gives an empty text;
  // column 9, "Alerta", is the last member of group 2.
  EXPECT_EQ(preventives->header()->groupHeading(2), "Preventivo") << "a member without heading";
  EXPECT_EQ(preventives->header()->groupHeading(4), "");
  EXPECT_EQ(preventives->header()->groupHeading(9), "Unidades Operativas");
  // ?LIST defines no groups, so its header needs no second row for their headings.
  EXPECT_FALSE(child<ListView>(w, "?LIST")->header()->twoRows());
  // The window's font is not bold, so the weight can only come from the label's own flag.
  EXPECT_TRUE(child<QLabel>(w, "?STRING1")->font().bold());
  EXPECT_EQ(child<QLabel>(w, "?MSI:DESCRIPCION")->text(), "Plan mensual de la cargadora");

  // Taken before the close below, while the window still has a widget to draw.
  screenshot(backend(), w, "consulta-preventivos");
  backend().widget(w)->close();
}

TEST_F(QtTest, launcherEntriesAndButtonsTakeTheirPlacesInArial) {
  // Sets the window's own Arial 8 on each control explicitly, so the layout is tested with fonts
  // given per control and not inherited. The definition is taken by value, changed and handed
  // back, which lets it wrap the entries of the list in place.
  auto arial = [](ControlDef d) {
    d.font = { "Arial", 8 };
    return d;
  };
  // Used twice: the window is built from it, and windowUnits() measures it again further down. As
  // a named object it is referred to by the window and not copied, so it has to be declared before
  // `w` and outlive it.
  const WindowResource
      r{ .name = "Kelvo$Kelvo017",
         .label = "P1$WINDOW",
         .title = "Consultas por Rango de Fechas",
         .at = { 0, 0, 154, 106 },
         .centred = true,
         .font = { "Arial", 8 },
         .controls = {
             arial({ .use = "?BUTTON7", .kind = Kind::Button, .text = "C", .at = { 120, 20, 10, 8 } }),
             arial({ .use = "?BUTTON6", .kind = Kind::Button, .text = "C", .at = { 66, 20, 10, 8 } }),
             arial({ .use = "?STRING1", .kind = Kind::Label, .text = "Fecha : ", .at = { 6, 19, 0, 0 } }),
             arial({ .use = "?GLO:FECHA_D", .kind = Kind::Entry, .picture = "d5.", .at = { 29, 20, 36, 8 } }),
             arial({ .use = "?GLO:FECHA_H", .kind = Kind::Entry, .picture = "d5.", .at = { 83, 20, 36, 8 } }),
             arial({ .use = "?STRING2", .kind = Kind::Label, .text = "Desde", .at = { 43, 7, 0, 0 } }),
             arial({ .use = "?STRING3", .kind = Kind::Label, .text = "Hasta", .at = { 84, 7, 19, 10 } }),
             arial({ .use = "?BUTTON2",
                     .kind = Kind::Button,
                     .text = "Preventivos Programados Entre ..",
                     .at = { 28, 34, 90, 12 } }),
             arial({ .use = "?BUTTON3",
                     .kind = Kind::Button,
                     .text = "Preventivos Realizados    Entre ..",
                     .at = { 28, 46, 90, 12 } }),
             arial({ .use = "?BUTTON4",
                     .kind = Kind::Button,
                     .text = "Accidentes de Equipos      Entre ..",
                     .at = { 28, 58, 90, 12 } }),
             arial({ .use = "?BUTTON5",
                     .kind = Kind::Button,
                     .text = "Consumo Combustibles    Entre ..",
                     .at = { 28, 70, 90, 12 } }),
             arial({ .use = "?CLOSE",
                     .kind = Kind::Button,
                     .text = "Salir",
                     .at = { 89, 85, 29, 11 },
                     .icon = "Exits.ico" }),
         } };
  Window w(r, "Kelvo:WndEntreFecha");
  w.setBackend(backend());
  ProcedureThread proc([&] {
    // Both entries are bound to a day number. `to` stays 0, so one window shows a formatted date
    // beside an entry without one.
    std::int32_t from = 0, to = 0;
    from = 81934;  // a day number: shown through the entry's picture
    w.bind(w.find("?GLO:FECHA_D"), bindVariable(from));
    w.bind(w.find("?GLO:FECHA_H"), bindVariable(to));
    w.open();
    while (w.waitEvent().kind != Event::Kind::CloseWindow) {
    }
    w.close();
  });
  ASSERT_TRUE(spinUntil([&] { return backend().widget(w) != nullptr; }));
  // The captions are wider in the stand-in face than the buttons were made for: the whole
  // window is laid out wider, every place in proportion.
  const DialogUnits plain(qtFont(Font{ "Arial", 8 }));
  // Works out the units that the window is expected to be laid out with. The places below are
  // computed from them, because pixel constants would hold only for one set of installed fonts.
  const DialogUnits du = windowUnits(r);
  EXPECT_GT(du.charWidth(), plain.charWidth());
  // Only the horizontal unit grows; lines and button heights stay as the font gives them.
  EXPECT_EQ(du.charHeight(), plain.charHeight());
  // An entry is compared as well as a button with a long caption. The entry needs no extra room
  // itself, but its 36 units must grow by the same factor as the button's 90, or the two would no
  // longer line up as the resource places them.
  EXPECT_EQ(child(w, "?GLO:FECHA_D")->geometry(), du.rect(Rect{ 29, 20, 36, 8 }));
  EXPECT_EQ(child(w, "?BUTTON2")->geometry(), du.rect(Rect{ 28, 34, 90, 12 }));
  EXPECT_EQ(child<QPushButton>(w, "?BUTTON3")->text(), "Preventivos Realizados    Entre ..") << "runs of blanks kept";
  EXPECT_FALSE(child<QLineEdit>(w, "?GLO:FECHA_D")->text().isEmpty());
  EXPECT_TRUE(child<QLineEdit>(w, "?GLO:FECHA_H")->text().isEmpty()) << "date 0 shows blank";
  screenshot(backend(), w, "rango-fechas");
  // Closing the widget sends the loop its CloseWindow; the procedure then closes `w` while `from`
  // and `to` still exist.
  backend().widget(w)->close();
}

}  // namespace
}  // namespace kelvo::ui::qt::test
