// The error manager, the translator, the fuzzy matcher and the pop-up menu.
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/FuzzyClass.h"
#include "platform/classlib/Level.h"
#include "platform/classlib/PopupClass.h"
#include "platform/classlib/TranslatorClass.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::classlib {
namespace {

TEST(ErrorManager, procedureNamesStackPerThread) {
  ErrorClass errors;
  // Passing this thread's status does not tie the manager to it: the second thread uses the same
  // object and finds an empty stack.
  errors.Init(ErrorStatusClass::ForThread());
  errors.SetProcedureName("Kevlo:SlcARE");
  errors.SetProcedureName("Kevlo:SlcDPT");
  // Starts with a text no stack holds, so the empty result below must have been written by the
  // thread.
  std::string otherTop = "unset";
  std::thread([&] {
    otherTop = errors.GetProcedureName();
    // Pushed and not popped, to show that it does not reach this thread's stack.
    errors.SetProcedureName("Kelvo:WndEntreFecha");
  }).join();
  EXPECT_EQ(otherTop, "") << "another thread starts with its own, empty stack";
  EXPECT_EQ(errors.GetProcedureName(), "Kevlo:SlcDPT");
  // Without an argument the call pops: SlcDPT goes and SlcARE is on top again.
  errors.SetProcedureName();
  EXPECT_EQ(errors.GetProcedureName(), "Kevlo:SlcARE");
  errors.SetProcedureName();
  errors.SetProcedureName();  // popping an empty stack does nothing
  EXPECT_EQ(errors.GetProcedureName(), "");
}

// The opposite of the per-thread case: a status object given to Init serves whichever thread asks,
// so a name pushed here is read there.
TEST(ErrorManager, sharedStatusIsSeenByEveryThread) {
  ErrorStatusClass shared;
  ErrorClass errors;
  errors.Init(shared);
  errors.SetProcedureName("mconsulta");
  std::string otherTop;
  std::thread([&] { otherTop = errors.GetProcedureName(); }).join();
  EXPECT_EQ(otherTop, "mconsulta");
  // The name was not popped from the shared status; the empty answer comes from changing to
  // another status, not from clearing this one.
  errors.Kill();
  EXPECT_EQ(errors.GetProcedureName(), "") << "after Kill the thread's own status is used again";
}

class ErrorShown : public ::testing::Test {
 protected:
  // The backend hands over its output line by line, each line a JSON document. The vector is
  // declared before the backend, so it is still there while the backend is being destroyed.
  ErrorShown() : backend([this](const std::string& l) { lines.push_back(nlohmann::json::parse(l)); }) {
    ui::setCurrentBackend(&backend);
  }
  // Runs before the members are destroyed, so the global pointer is cleared while the backend
  // still exists.
  ~ErrorShown() override { ui::setCurrentBackend(nullptr); }
  std::vector<nlohmann::json> lines;
  ui::HeadlessBackend backend;
};

TEST_F(ErrorShown, tableErrorGoesToTheStopDialogNamingTableAndProcedureAndIsFatal) {
  ErrorClass errors;
  errors.SetProcedureName("Kevlo:SlcARE");
  EXPECT_EQ(errors.TakeFileError("no se pudo leer la tabla: disk I/O error", "ARE"), Level::Fatal);
  ASSERT_TRUE(backend.failed()) << "the stop dialog ends a scripted run";
  const std::string shown = backend.firstError();
  EXPECT_NE(shown.find("ARE"), std::string::npos);
  EXPECT_NE(shown.find("disk I/O error"), std::string::npos);
  EXPECT_NE(shown.find("Kevlo:SlcARE"), std::string::npos);
  EXPECT_EQ(errors.Status().LastTable(), "ARE");
  EXPECT_EQ(errors.Status().LastLevel(), Level::Fatal);
  // Pops the name pushed above, so that a status outliving this manager does not carry it into the
  // next test.
  errors.SetProcedureName();
}

TEST_F(ErrorShown, messageIsAnExclamationWithOkCaptionedByTheProcedure) {
  ErrorClass errors;
  errors.SetProcedureName("Kelvo:WndEntreFecha");
  // The answer is scripted before the message is thrown, so the dialog finds it waiting and the
  // run does not count as failed.
  backend.addScript("answer ok\n");
  EXPECT_EQ(errors.ThrowMessage("La fecha hasta es anterior a la fecha desde."), Level::Notify);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["message"]["text"], "La fecha hasta es anterior a la fecha desde.");
  EXPECT_EQ(lines[0]["message"]["caption"], "Kelvo:WndEntreFecha");
  EXPECT_EQ(lines[0]["message"]["icon"], "exclamation");
  EXPECT_EQ(lines[0]["message"]["buttons"], nlohmann::json::array({ "ok" }));
  EXPECT_FALSE(backend.failed());
  errors.SetProcedureName();
}

TEST(Translator, textsPassAsWrittenUntilTranslatedIgnoringTheHotKeyMark) {
  TranslatorClass t;
  t.Init();
  EXPECT_EQ(t.Translate("&Cerrar"), "&Cerrar");
  t.AddTranslation("&Cerrar", "&Close");
  EXPECT_EQ(t.Translate("Cerrar"), "&Close");
  EXPECT_EQ(t.Translate("&Cerrar"), "&Close");
  EXPECT_EQ(t.Translate("Cerrar todo"), "Cerrar todo");
  t.Kill();
  EXPECT_EQ(t.Translate("&Cerrar"), "&Cerrar");
}

struct FuzzyCase {
  std::string text, query;
  int wordOnly, caseSensitive;
  int score;
};

class Fuzzy : public ::testing::TestWithParam<FuzzyCase> {};

TEST_P(Fuzzy, scoresHowWellTheTextAnswersTheQuery) {
  const auto& c = GetParam();
  FuzzyClass f;
  f.Init();
  f.SetOption(FuzzyClass::WordOnly, c.wordOnly);
  f.SetOption(FuzzyClass::CaseSensitive, c.caseSensitive);
  EXPECT_EQ(f.Match(c.text, c.query), c.score) << c.text << " / " << c.query;
}

// The partial scores fit the share of the query that a word begins with: "acexxx" has "ace" in
// common with "aceite", 3 letters of 6, so 50; "ceite" has only the "c" of "Cambio", 1 of 5, so
// 20. With WordOnly off, "ceite" is found inside a word and scores 100. An empty query scores 0.
INSTANTIATE_TEST_SUITE_P(Cases, Fuzzy,
                         ::testing::Values(FuzzyCase{ "Cambio de aceite motor", "aceite", 1, 0, 100 },
                                           FuzzyCase{ "Cambio de aceite motor", "ACEITE MOTOR", 1, 0, 100 },
                                           FuzzyCase{ "Cambio de aceite motor", "aceite", 1, 1, 100 },
                                           FuzzyCase{ "Cambio de aceite motor", "ACEITE", 1, 1, 0 },
                                           FuzzyCase{ "Cambio de aceite motor", "ceite", 0, 0, 100 },
                                           FuzzyCase{ "Cambio de aceite motor", "ceite", 1, 0, 20 },
                                           FuzzyCase{ "Cambio de aceite motor", "acexxx", 1, 0, 50 },
                                           FuzzyCase{ "Cambio de aceite motor", "", 1, 0, 0 },
                                           FuzzyCase{ "Revisión frenos", "revisión", 1, 0, 100 }));

// An unknown option reads as 0, so a 0 from GetOption can mean either switched off or not known.
TEST(Fuzzy, optionsAreKeptAndUnknownOnesIgnored) {
  FuzzyClass f;
  f.Init();
  f.SetOption(1, 1);
  f.SetOption(2, 0);
  f.SetOption(9, 1);
  EXPECT_EQ(f.GetOption(1), 1);
  EXPECT_EQ(f.GetOption(2), 0);
  EXPECT_EQ(f.GetOption(9), 0);
}

TEST(Popup, itemTextsPassThroughTheTranslator) {
  TranslatorClass t;
  t.AddTranslation("Imprimir", "Print");
  PopupClass p;
  p.Init();
  // The menu is given a pointer, so the translator is declared first and outlives it.
  p.AddTranslator(&t);
  p.AddItem("Imprimir", "print");
  p.AddItem("Buscar", "find");
  // Items are addressed by their second argument, which is not translated; a text without a
  // translation is shown as written.
  p.SetItemEnabled("find", false);
  const auto items = p.Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "Print");
  EXPECT_EQ(items[1].text, "Buscar");
  EXPECT_FALSE(p.ItemEnabled("find"));
  // Nothing has been chosen, and the answer is then an empty name.
  EXPECT_EQ(p.Ask(), "");
}

}  // namespace
}  // namespace kelvo::classlib
