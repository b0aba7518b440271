// The service's windows driven through the headless back end, as a person would use them.
#include <nlohmann/json.hpp>

#include "platform/grd55/Windows.h"
#include "platform/runtime/Date.h"
#include "platform/ui/headless/HeadlessBackend.h"
#include "tests/platform/grd55/Fixture.h"

namespace kelvo::grd55::test {
namespace {

using Json = nlohmann::json;

// Runs the windows from scripts and keeps what the back end writes, one JSON object per line, for
// the tests to look at afterwards.
class Grd55Windows : public SecurityFixture {
 protected:
  void SetUp() override {
    SecurityFixture::SetUp();
    // A skip in the base class ends only its own SetUp, so this one has to stop as well before it
    // uses the database.
    if (IsSkipped()) return;
    backend_ =
        std::make_unique<ui::HeadlessBackend>([this](const std::string& line) { out_.push_back(Json::parse(line)); });
    ui::setCurrentBackend(backend_.get());
    setPresenter(nullptr);  // the window engine's presenter
    // The editor gets a new writable connection from here whenever it asks for one; reading and
    // writing do not share a connection.
    setWriterFactory([this] { return scratch().openWritable(); });
    ASSERT_TRUE(login("ana", password(), "APP1").ok);
  }
  void TearDown() override {
    // The back end is registered as a plain pointer, so it is withdrawn before backend_ is
    // destroyed.
    ui::setCurrentBackend(nullptr);
    SecurityFixture::TearDown();
  }

  // Queues the script before GRD045 is called, because the window works through it before the call
  // returns; there is no later chance to press anything. The labels become the editor's list of
  // controls in the order given.
  void runEditor(const std::string& script, std::initializer_list<const char*> labels) {
    backend_->addScript(script);
    setCurrentProcedure("Kevlo:SlcARE");
    GrdQueueCtl controls;
    for (const char* l : labels) controls.add({ rt::String<41>(l) });
    GrdQueueCmp fields;
    GRD045(controls, fields);
  }

  std::vector<Json> messages() const {
    std::vector<Json> m;
    for (const auto& j : out_)
      if (j.contains("message")) m.push_back(j["message"]);
    return m;
  }
  // Finds the newest dump, or null if no window was dumped. The pointer leads into out_ and holds
  // only until another line is added.
  const Json* lastDump() const {
    for (auto it = out_.rbegin(); it != out_.rend(); ++it)
      if (it->contains("window")) return &*it;
    return nullptr;
  }
  static const Json* control(const Json& dump, const std::string& use) {
    for (const auto& c : dump["controls"])
      if (c["use"] == use) return &c;
    return nullptr;
  }

  std::unique_ptr<ui::HeadlessBackend> backend_;
  std::vector<Json> out_;
};

TEST_P(Grd55Windows, technicalSheetIsAMessageWithWhatTheServiceKnows) {
  backend_->addScript("answer ok\n");
  O_TRAERTF("Kevlo:SlcARE", "Kelvo", "APP1", "Kevlo_SlcARE");
  EXPECT_FALSE(backend_->failed()) << backend_->firstError();
  const auto m = messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0]["caption"], "Ficha técnica - Kevlo:SlcARE");
  EXPECT_EQ(m[0]["icon"], "information");
  const std::string text = m[0]["text"];
  // The last part joins the stored codes of ?Help, "1" and a blank, with their meaning in words.
  for (const char* part : { "Areas ó Secciones", "Kevlo_SlcARE", "agregar sí", "?Help  1   oculto" })
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

TEST_P(Grd55Windows, calendarTakesThePickedDateAndKeepsTheOldOneWhenCancelled) {
  rt::Long date = rt::dateFromYmd(2024, 1, 31);
  backend_->addScript("pick 2024-02-29\n");
  O_CALENDAR(date);
  EXPECT_EQ(date, rt::dateFromYmd(2024, 2, 29));
  // The second run starts from the date picked in the first, so a cancel that cleared the date or
  // brought back January 31 would be seen.
  backend_->addScript("answer cancel\n");
  O_CALENDAR(date);
  EXPECT_EQ(date, rt::dateFromYmd(2024, 2, 29));
  EXPECT_FALSE(backend_->failed()) << backend_->firstError();
}

// The rules in plain words, chosen by what they do; a choice stores the codes the service
// reads, and one that does what the stored rule does already keeps its codes.
TEST_P(Grd55Windows, editorShowsTheRulesInPlainWordsAndSavesTheChosenOnes) {
  // Rows count from 1 in the order of the labels below. For G1, ?Help changes from hidden to
  // disabled and ?Close is given the choice it already has; then G2 is selected and its ?Select:2
  // is hidden. The first dump shows the stored rules, the second the edits before saving.
  runEditor(R"(expect GRD045
dump
select ?LISTCONTROLES 3
press ?Deshabilitado
select ?LISTCONTROLES 2
press ?AlModificar
select ?LISTGRUPOS 2
select ?LISTCONTROLES 1
press ?Oculto
dump
press ?Guardar
)",
            { "?Select:2", "?Close", "?Help" });
  EXPECT_FALSE(backend_->failed()) << backend_->firstError();
  ASSERT_FALSE(out_.empty());
  const Json& first = out_.front();
  ASSERT_TRUE(first.contains("window")) << first.dump();
  EXPECT_EQ(first["title"], "Definición de Seguridad - Kevlo:SlcARE");
  const Json* list = control(first, "?LISTCONTROLES");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(
      (*list)["rows"],
      Json::parse(R"([["?Select:2","Deshabilitado"],["?Close","Deshabilitado al modificar"],["?Help","Oculto"]])"));
  const Json* groups = control(first, "?LISTGRUPOS");
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ((*groups)["rows"], Json::parse(R"([["G1"],["G2"]])"));
  // The editor opens with the first row selected, ?Select:2 of G1 with "1D", so only that choice
  // may be checked.
  for (const char* radio : { "?SinRestriccion", "?Oculto", "?Deshabilitado", "?AlModificar" })
    EXPECT_EQ((*control(first, radio))["checked"], std::string(radio) == "?Deshabilitado") << radio;
  const Json* second = lastDump();
  ASSERT_NE(second, nullptr);
  // By now G2 is the selected group, so this row is its own rule and not the one of G1 seen in the
  // first dump.
  EXPECT_EQ((*control(*second, "?LISTCONTROLES"))["rows"][0][1], "Oculto");
  EXPECT_EQ((*control(*second, "?Oculto"))["checked"], true);
  EXPECT_TRUE(messages().empty());

  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1D");
  EXPECT_EQ(LEERSCC("G1", "?Close", "Kevlo:SlcARE", "APP1"), "2d") << "the same effect keeps its codes";
  // This rule was "2 " before; hidden is stored as "1 ". The same control in G1 keeps its "1D", as
  // rules belong to one group.
  EXPECT_EQ(LEERSCC("G2", "?Select:2", "Kevlo:SlcARE", "APP1"), "1 ");
  EXPECT_EQ(LEERSCC("G1", "?Select:2", "Kevlo:SlcARE", "APP1"), "1D");
}

TEST_P(Grd55Windows, cancellingAnEditedEditorAsksAndSavesNothing) {
  // Answering no returns to the open editor with its edits, which is why the script can go on to
  // change ?ACTIVO. Only the second cancel, answered yes, closes it, so two questions are
  // expected.
  runEditor(R"(select ?LISTCONTROLES 1
press ?AlModificar
press ?Cancelar
answer no
press ?ACTIVO
press ?Cancelar
answer yes
)",
            { "?Help" });
  EXPECT_FALSE(backend_->failed()) << backend_->firstError();
  EXPECT_EQ(messages().size(), 2u);
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
  EXPECT_EQ(LEERSPR("Kevlo:SlcARE", "APP1"), "1");
}

TEST_P(Grd55Windows, turningControlRightsOffIsSaved) {
  runEditor("press ?ACTIVO\npress ?Guardar\n", { "?Help" });
  EXPECT_FALSE(backend_->failed()) << backend_->firstError();
  EXPECT_EQ(LEERSPR("Kevlo:SlcARE", "APP1"), "0");
  // Turning the flag off does not delete the rules; they are still there if it is turned on again.
  EXPECT_EQ(LEERSCC("G1", "?Help", "Kevlo:SlcARE", "APP1"), "1 ");
}

TEST_P(Grd55Windows, editorThatCannotOpenItsConnectionSaysSoAndOpensNoWindow) {
  setWriterFactory([]() -> std::unique_ptr<db::Connection> { throw db::Error("No existe la base de datos: x"); });
  // The answer is for the error message, the only thing shown when the factory throws.
  runEditor("answer ok\n", { "?Help" });
  EXPECT_FALSE(backend_->failed()) << backend_->firstError();
  const auto m = messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(std::string(m[0]["text"]).find("No se pudo abrir la seguridad"), std::string::npos);
  EXPECT_EQ(lastDump(), nullptr);
}

KELVO_INSTANTIATE_ENGINES(Grd55Windows);

}  // namespace
}  // namespace kelvo::grd55::test
