/*
 * Runs windows from text scripts through a HeadlessBackend and checks both ends: the events and
 * answers the window procedures receive, and the JSON lines the backend prints. The fixture holds
 * the backend and three procedures, areaList, launcher and menuList, which record what they see in
 * its members. A test queues its script first and then runs a procedure, since a script that runs
 * out with a window open closes it with an error. endCall() comes after the procedure and is false
 * after an error or with actions left over. Tests that loop over cases reset the backend and clear
 * the records they check.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/runtime/Date.h"
#include "platform/ui/Dump.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "tests/platform/ui/TestWindows.h"

namespace kelvo::ui {
namespace {

using namespace test;
using Json = nlohmann::json;

// Rows count from 1: areas(5) ends with A5, Area 5, an empty third value and 5. The third belongs
// to the column of width 0, which the backend leaves out when it prints rows.
std::vector<Row> areas(int n) {
  std::vector<Row> rows;
  for (int i = 1; i <= n; ++i)
    rows.push_back({ "A" + std::to_string(i), "Area " + std::to_string(i), "", std::to_string(i) });
  return rows;
}

class Headless : public ::testing::Test {
 protected:
  // The area list as a window procedure: select button ends it with response 1 and the
  // chosen code, close with 2.
  int areaList() {
    Window w(listWindow(), "Kevlo:SlcARE");
    w.setBackend(backend);
    MemoryListSource source(areas(5), 3);
    w.bindList(kBrowse, &source);
    w.alert(kAltF12);
    w.open();
    // Stands for both ways of leaving without a choice, the CloseWindow event and the close
    // button.
    int response = 2;
    runLoop(w, [&](Window&, const Event& e) {
      seen.push_back(e);
      if (e.kind == Event::Kind::Accepted && e.control == kSelect) {
        // current() counts from 1, so selecting row 2 reads rows()[1] and its first value, "A2".
        chosen = source.rows()[source.current() - 1][0];
        response = 1;
        // Ends the loop without a CloseWindow event; runLoop still closes the window.
        return false;
      }
      return !(e.kind == Event::Kind::Accepted && e.control == kClose);
    });
    return response;
  }

  // A launcher: a date entry, "?Open" opens the area list, "?Help" asks a question,
  // "?Select:2" opens the date picker.
  void launcher() {
    Window w(listWindow(), "Kelvo:WndEntreFecha");
    w.setBackend(backend);
    w.bind(kDate, bindVariable(date));
    w.open();
    runLoop(w, [&](Window& win, const Event& e) {
      seen.push_back(e);
      if (e.kind != Event::Kind::Accepted) return true;
      // areaList() runs its own loop inside this callback, so the outer window reads no event
      // until the inner one has closed.
      if (e.control == kOpen) responses.push_back(areaList());
      if (e.control == kHelp)
        answers.push_back(win.message({ .text = "Define Seguridad en Kelvo| para el Procedimiento :| ? X",
                                        .caption = "KELVO VERSION 1",
                                        .icon = Icon::Exclamation,
                                        .buttons = kYes | kCancel }));
      if (e.control == kSelect) {
        win.update();
        // A cancelled picker returns no value and leaves date as it was. After a pick, display()
        // brings the new date into the entry.
        if (auto d = win.pickDate(date)) date = *d;
        win.display();
      }
      return true;
    });
  }

  // A list with a pop-up menu of its own: the program shows it when asked (unless `noMenu`)
  // and copies or exports a CSV when those items are chosen.
  void menuList(bool noMenu = false) {
    Window w(listWindow(), "Kevlo:SlcARE");
    w.setBackend(backend);
    MemoryListSource source(areas(5), 3);
    w.bindList(kBrowse, &source);
    w.open();
    const std::vector<PopupItem> items = {
      { "&Primero", true }, { "Ú&ltimo", true }, { "&Copiar", true }, { "E&xportar...", true }, { "&Borrar", false }
    };
    runLoop(w, [&](Window& win, const Event& e) {
      if (e.kind != Event::Kind::Popup || noMenu) return true;
      const auto c = win.popup(e.control, items);
      picked.push_back(c ? static_cast<int>(*c) : -1);
      // An empty optional equals no number, so a menu closed without a choice delivers nothing.
      // Items 2 and 3 are copy and export.
      if (c == 2u || c == 3u)
        delivered.push_back(win.deliverText(c == 2u ? TextDelivery::Copy : TextDelivery::Export,
                                            [] { return std::string("Código,Nombre\r\nA1,\"a, \"\"b\"\"\"\r\n"); }));
      return true;
    });
  }

  // Json::parse throws on malformed text, so each printed line has to be a complete JSON document
  // by itself.
  std::vector<Json> lines() const {
    std::vector<Json> j;
    for (const auto& l : out) j.push_back(Json::parse(l));
    return j;
  }
  std::vector<Json> errors() const {
    std::vector<Json> e;
    for (const auto& j : lines())
      if (j.contains("error")) e.push_back(j);
    return e;
  }

  // Declared before backend, whose callback writes to it: members are destroyed in reverse order,
  // so the vector outlives the backend.
  std::vector<std::string> out;
  HeadlessBackend backend{ [this](const std::string& line) { out.push_back(line); } };
  std::vector<Event> seen;
  std::vector<int> responses;
  std::vector<Button> answers;
  std::string chosen;
  std::vector<int> picked;      // index chosen from each pop-up menu; -1: none
  std::vector<bool> delivered;  // what each copy or export answered
  rt::Long date = rt::dateFromYmd(2024, 3, 5);
};

TEST_F(Headless, scriptDrivesWhicheverWindowIsActiveIncludingANestedOne) {
  // Names are matched without regard to case, for windows and controls alike. The lines from the
  // second expect to the second press are meant for the inner window, and the close for the outer
  // one.
  backend.addScript(R"(
    expect Kelvo:WndEntreFecha
    press ?Open
    expect Kevlo:SlcARE
    dump
    select ?BROWSE:1 2
    tab ?CurrentTab 2
    key alt+f12
    key alt+f11
    press ?SELECT:2
    expect kelvo:wndentrefecha
    close
  )");
  launcher();
  EXPECT_TRUE(backend.endCall()) << backend.firstError();
  EXPECT_EQ(responses, (std::vector<int>{ 1 }));
  EXPECT_EQ(chosen, "A2");
  const auto j = lines();
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0]["window"], "Kevlo:SlcARE");
  EXPECT_EQ(j[0]["controls"][0]["rows"].size(), 3u);  // a page of the list
  // What the two programs saw, in order: the outer window's events, then the inner's (its
  // alt+f11 was not alerted), and none after the inner closed but the outer's close.
  std::vector<std::pair<Event::Kind, int>> got;
  for (const Event& e : seen) got.emplace_back(e.kind, e.control);
  using K = Event::Kind;
  // The outer window's CloseWindow is not in this list because runLoop stops on it without calling
  // the callback.
  EXPECT_EQ(got, (std::vector<std::pair<K, int>>{ { K::OpenWindow, 0 },
                                                  { K::Accepted, kOpen },
                                                  { K::OpenWindow, 0 },
                                                  { K::NewSelection, kBrowse },
                                                  { K::NewSelection, kSheet },
                                                  { K::AlertKey, 0 },
                                                  { K::Accepted, kSelect } }));
  EXPECT_EQ(backend.active(), nullptr);
}

TEST_F(Headless, rowsPrintsEveryRowOfTheWholeViewNotJustThePage) {
  backend.addScript("press ?Open\nrows ?browse:1\nclose\nclose\n");
  launcher();
  EXPECT_TRUE(backend.endCall());
  const auto j = lines();
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0]["rows"], "?browse:1");
  EXPECT_EQ(j[0]["data"].size(), 5u);
  EXPECT_EQ(j[0]["data"][4], Json::parse(R"(["A5","Area 5","5"])"));
}

TEST_F(Headless, scriptRunningOutClosesEveryOpenWindowWithOneError) {
  backend.addScript("press ?Open\nselect ?BROWSE:1 3\n");
  launcher();  // returns: nothing hangs
  EXPECT_TRUE(backend.failed());
  // Response 2 shows that the inner loop ended without a selection, through CloseWindow. The outer
  // window is then closed too, without a second error.
  EXPECT_EQ(responses, (std::vector<int>{ 2 }));
  const auto e = errors();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["error"], "El guion se acabó con una ventana abierta: Kevlo:SlcARE");
  EXPECT_FALSE(backend.endCall());
}

TEST_F(Headless, windowThatIgnoresCloseIsAbandonedInsteadOfHanging) {
  Window w(listWindow(), "Kevlo:SlcARE");
  w.setBackend(backend);
  w.open();
  int closes = 0;
  // With no script, the backend sends one CloseWindow. The loop ignores it and waits again, and
  // that later wait throws, which is what ends the endless loop.
  EXPECT_THROW(
      for (;;) {
        if (w.waitEvent().kind == Event::Kind::CloseWindow) ++closes;  // and ignored
      },
      WindowAborted);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(backend.failed());
}

TEST_F(Headless, messageBoxPrintsWhenItOpensAndIsAnsweredFromTheScript) {
  backend.addScript("press ?Help\nanswer yes\npress ?Help\nanswer CANCEL\nclose\n");
  launcher();
  EXPECT_TRUE(backend.endCall()) << backend.firstError();
  EXPECT_EQ(answers, (std::vector<Button>{ kYes, kCancel }));
  const auto j = lines();
  ASSERT_EQ(j.size(), 2u);
  // Each | in the text given to message() becomes a line break, and the buttons are listed by the
  // names that the answer action uses.
  EXPECT_EQ(j[0], Json::parse(R"({"message": {
      "text": "Define Seguridad en Kelvo\n para el Procedimiento :\n ? X",
      "caption": "KELVO VERSION 1", "icon": "exclamation", "buttons": ["yes", "cancel"]}})"));
}

TEST_F(Headless, messageBoxAnsweredWrongFailsTheRunAndGetsItsCautiousButton) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
    { "press ?Help\nanswer ok\nclose\n", "El mensaje no ofrece el botón ok" },
    { "press ?Help\ndump\nclose\n", "Hay un mensaje abierto; se esperaba answer: dump" },
    { "press ?Help\n",
      "El guion se acabó con un mensaje abierto: Define Seguridad en Kelvo\n"
      " para el Procedimiento :\n ? X" },
    { "answer yes\n", "No hay ningún mensaje abierto: answer yes" },
  };
  for (const auto& c : cases) {
    // The earlier case left the backend failed, so reset() is needed before the next script can
    // start afresh. The vectors are cleared so that the count of one error holds for each case by
    // itself.
    backend.reset();
    out.clear();
    answers.clear();
    backend.addScript(c.script);
    launcher();
    const auto e = errors();
    ASSERT_EQ(e.size(), 1u) << c.script;
    EXPECT_EQ(e[0]["error"], c.error);
    // Empty in the last case, where no message was opened. In the others the procedure gets
    // kCancel, not kYes, so a wrong script does not count as consent.
    if (!answers.empty()) {
      EXPECT_EQ(answers, (std::vector<Button>{ kCancel })) << c.script;
    }
  }
}

// A person cannot use a hidden or disabled control, nor one that is not there: the script
// gets an error, the program never sees an event for it, and the window is closed.
TEST_F(Headless, actionsAPersonCouldNotDoAreErrorsAndProduceNoEvent) {
  const struct {
    const char* action;
    const char* error;
  } cases[] = {
    { "press ?Select:2", "No se puede pulsar ?Select:2: el control está oculto" },
    { "press ?Help", "No se puede pulsar ?Help: el control está deshabilitado" },
    { "type ?GLO:FECHA_D 01.01.24", "No se puede escribir en ?GLO:FECHA_D: el control está oculto" },
    { "press ?Nada", "Control desconocido en Kevlo:SlcARE: ?Nada" },
    { "press ?BROWSE:1", "No se puede pulsar ?BROWSE:1: es un control de tipo list" },
    { "type ?LOC:TOTAL 5", "No se puede escribir en ?LOC:TOTAL: es un control de tipo string" },
    { "select ?BROWSE:1 4", "La lista ?BROWSE:1 muestra 3 filas: no hay fila 4" },
    { "tab ?CurrentTab 3", "La hoja ?CurrentTab tiene 2 pestañas: no hay pestaña 3" },
    { "expect Kevlo:SlcDPT", "Se esperaba la ventana Kevlo:SlcDPT y está abierta Kevlo:SlcARE" },
    { "frobnicate ?Help", "Orden desconocida «frobnicate»: frobnicate ?Help" },
  };
  for (const auto& c : cases) {
    backend.reset();
    out.clear();
    seen.clear();
    backend.addLine(c.action);
    backend.addLine("close");
    Window w(listWindow(), "Kevlo:SlcARE");
    w.setBackend(backend);
    // Five rows on a page of three: row 4 exists in the source but is not shown, so selecting it
    // is an error.
    MemoryListSource source(areas(5), 3);
    w.bindList(kBrowse, &source);
    w.setHidden(kSelect);
    w.setDisabled(kHelp);
    // The date entry is a child of this tab, so hiding the tab hides the entry. The sheet still
    // counts two tabs, which is why the error for tab 3 speaks of two.
    w.setHidden(kTab1);
    w.open();
    const auto events = runLoop(w);
    ASSERT_EQ(events.size(), 2u) << c.action;  // OpenWindow, then the close after the error
    EXPECT_EQ(events[1].kind, Event::Kind::CloseWindow);
    const auto e = errors();
    ASSERT_EQ(e.size(), 1u) << c.action;
    EXPECT_EQ(e[0]["error"], c.error);
    EXPECT_EQ(backend.pending(), 0u);  // the rest of the script is dropped
  }
}

TEST_F(Headless, refusedTypedDateIsReportedAndTheVariableKept) {
  // February 2024 has 29 days, so 31.02.24 is refused with a message that the script must answer
  // before it goes on. 29.02.24 is accepted, with its year read as 2024.
  backend.addScript(R"(
    type ?GLO:FECHA_D 31.02.24
    accept ?GLO:FECHA_D
    answer ok
    dump
    type ?GLO:FECHA_D 29.02.24
    accept ?GLO:FECHA_D
    close
  )");
  rt::Long before = date;
  std::vector<rt::Long> dates;
  Window w(listWindow(), "Kelvo:WndEntreFecha");
  w.setBackend(backend);
  w.bind(kDate, bindVariable(date));
  w.open();
  runLoop(w, [&](Window&, const Event& e) {
    if (e.kind == Event::Kind::Accepted) dates.push_back(date);
    return true;
  });
  EXPECT_TRUE(backend.endCall()) << backend.firstError();
  EXPECT_EQ(dates, (std::vector<rt::Long>{ rt::dateFromYmd(2024, 2, 29) }));  // only the good one
  EXPECT_NE(before, date);
  const auto j = lines();
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["message"]["text"], "Fecha inválida: 31.02.24");
  // The dump was taken before the good date was typed. Controls count from 1 and the JSON array
  // from 0, hence kDate - 1.
  EXPECT_EQ(j[1]["controls"][kDate - 1]["text"], "31.02.24");  // what was typed stays
}

TEST_F(Headless, datePickerIsAnsweredByPickOrCancel) {
  backend.addScript(R"(
    type ?GLO:FECHA_D 01.01.2020
    press ?Select:2
    pick 2024-05-06
    dump
    press ?Select:2
    answer cancel
    close
  )");
  launcher();
  EXPECT_TRUE(backend.endCall()) << backend.firstError();
  EXPECT_EQ(date, rt::dateFromYmd(2024, 5, 6));
  const auto j = lines();
  // The one line is the dump: unlike a message box, the date picker prints nothing of its own. The
  // second picker is cancelled and changes nothing.
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0]["controls"][kDate - 1]["text"], "06.05.2024");
}

TEST_F(Headless, actionsLeftWhenTheProcedureReturnsAreErrors) {
  backend.addScript("close\ndump\n");
  launcher();
  EXPECT_FALSE(backend.endCall());
  const auto e = errors();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["error"], "Acción sin ventana abierta: dump");
}

TEST_F(Headless, stopDialogOfTheCurrentBackendIsAFatalError) {
  setCurrentBackend(&backend);
  stopDialog("Error al leer TRC: tabla inexistente");
  // The current backend outlasts a single test, so it is cleared before the fixture and its
  // backend are destroyed.
  setCurrentBackend(nullptr);
  EXPECT_TRUE(backend.failed());
  const auto e = errors();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["error"], "Error al leer TRC: tabla inexistente");
}

TEST_F(Headless, popupPrintsItsItemsAndTheItemNamedReachesTheProgram) {
  // Case, "&" and a closing "..." do not count in the item's name.
  backend.addScript("popup ?browse:1 ÚLTIMO\npopup ?BROWSE:1 \"&primero\"\npopup ?BROWSE:1 exportar\nclose\n");
  menuList();
  EXPECT_TRUE(backend.endCall()) << backend.firstError();
  // These are positions in the menu: ÚLTIMO is 1, &primero 0 and exportar 3. Letter case is
  // ignored for accented letters too.
  EXPECT_EQ(picked, (std::vector<int>{ 1, 0, 3 }));
  const auto j = lines();
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0], Json::parse(R"({"popup": {"list": "?BROWSE:1", "items": [
      {"text": "Primero", "enabled": true}, {"text": "Último", "enabled": true},
      {"text": "Copiar", "enabled": true}, {"text": "Exportar...", "enabled": true},
      {"text": "Borrar", "enabled": false}]}})"));
  // Exporting with no file named prints the text, as copying does.
  EXPECT_EQ(j[3], Json::parse(R"({"csv": "Código,Nombre\r\nA1,\"a, \"\"b\"\"\"\r\n"})"));
  EXPECT_EQ(delivered, (std::vector<bool>{ true }));
}

TEST_F(Headless, popupItemsAPersonCouldNotChooseAreErrors) {
  const struct {
    const char* action;
    bool noMenu;
    const char* error;
  } cases[] = {
    { "popup ?BROWSE:1 borrar", false, "La opción «borrar» del menú de ?BROWSE:1 está deshabilitada" },
    { "popup ?BROWSE:1 pegar", false, "El menú de ?BROWSE:1 no tiene la opción «pegar»" },
    { "popup ?Help primero", false, "No se puede abrir el menú de ?Help: es un control de tipo button" },
    { "popup ?BROWSE:1 primero", true, "La lista ?BROWSE:1 no tiene menú emergente" },
    { "popup ?BROWSE:1", false,
      "Uso: popup LISTA OPCIÓN [ARCHIVO [csv|csv-es|xlsx|pdf] [overwrite]]: popup ?BROWSE:1" },
  };
  for (const auto& c : cases) {
    backend.reset();
    out.clear();
    picked.clear();
    backend.addLine(c.action);
    backend.addLine("close");
    menuList(c.noMenu);
    const auto e = errors();
    ASSERT_EQ(e.size(), 1u) << c.action;
    EXPECT_EQ(e[0]["error"], c.error);
    // A disabled or unknown item makes popup() return nothing, recorded as -1. Where the action
    // fails before the program calls popup(), picked stays empty and the loop checks nothing.
    for (int p : picked) EXPECT_EQ(p, -1) << c.action;  // nothing chosen
    EXPECT_EQ(backend.pending(), 0u);
  }
}

TEST_F(Headless, copyPrintsTheTextAndExportWritesTheFileTheScriptNames) {
  // The process id keeps test runs going on at the same time from sharing a folder; an old one of
  // the same name is removed first.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kelvo-popup-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "áreas.csv").string();
  const std::string missing = (dir / "no-existe" / "x.csv").string();
  // The third popup names a folder that does not exist. Its failure opens a message, which "answer
  // ok" dismisses so that the script can reach its close.
  backend.addScript("popup ?BROWSE:1 copiar\npopup ?BROWSE:1 exportar \"" + file + "\"\n" +
                    "popup ?BROWSE:1 exportar \"" + missing + "\"\nanswer ok\nclose\n");
  menuList();
  EXPECT_TRUE(backend.endCall()) << backend.firstError();
  const std::string csv = "Código,Nombre\r\nA1,\"a, \"\"b\"\"\"\r\n";
  std::vector<Json> told;
  for (const auto& j : lines())
    if (!j.contains("popup")) told.push_back(j);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0]["csv"], csv);
  EXPECT_EQ(told[1]["export"], file);
  EXPECT_EQ(told[2]["message"]["text"], "No se pudo guardar el archivo «" + missing + "»: la carpeta no existe.");
  EXPECT_EQ(delivered, (std::vector<bool>{ true, true, false }));
  // Binary mode keeps the \r\n line ends from being translated, so the bytes are compared as they
  // were written.
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), csv);
  EXPECT_FALSE(std::filesystem::exists(missing));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelvo::ui
