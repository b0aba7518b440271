/*
 * Checks how one line of a headless script becomes an action. splitScriptLine cuts the line into
 * words, minding quotes, escapes and comments; parseAction turns a line into a verb with its
 * arguments, or into nothing when the line is blank or only a comment. A line that cannot be used
 * throws ScriptError, whose Spanish message ends with the line itself. These tests work on text
 * alone and open no window.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::ui {
namespace {

TEST(ScriptLine, splitsWordsQuotesAndComments) {
  using W = std::vector<std::string>;
  EXPECT_EQ(splitScriptLine("  type   ?GLO:FECHA_D  05.03.24 "), (W{ "type", "?GLO:FECHA_D", "05.03.24" }));
  EXPECT_EQ(splitScriptLine(R"(type ?X "dos palabras")"), (W{ "type", "?X", "dos palabras" }));
  // Empty quotes still make a word, which is how a script types an empty text; without them the
  // argument would be missing.
  EXPECT_EQ(splitScriptLine(R"(type ?X "")"), (W{ "type", "?X", "" }));
  // Inside quotes a backslash lets a quote or another backslash through as a plain character.
  EXPECT_EQ(splitScriptLine(R"(type ?X "a \"b\" \\ c")"), (W{ "type", "?X", R"(a "b" \ c)" }));
  EXPECT_EQ(splitScriptLine("dump # mira la ventana"), (W{ "dump" }));
  EXPECT_EQ(splitScriptLine("# nada"), W{});
  // A # opens a comment only outside quotes.
  EXPECT_EQ(splitScriptLine(R"(type ?X "# no es comentario")"), (W{ "type", "?X", "# no es comentario" }));
  EXPECT_THROW(splitScriptLine(R"(type ?X "sin cerrar)"), ScriptError);
}

TEST(ScriptLine, messagesQuoteTheLineWithoutItsIndentation) {
  // Blanks around the line go, but the quotes within it stay as written, so a message shows what
  // the script says.
  EXPECT_EQ(parseAction("    close  ")->line, "close");
  EXPECT_EQ(parseAction("\ttype ?X \"a b\"")->line, "type ?X \"a b\"");
}

TEST(ParseAction, readsEveryInCallVerb) {
  struct Case {
    const char* line;
    Verb verb;
    const char* target;
    const char* text;
    // One field serves several verbs: the row for select, the tab for tab, the key code for key,
    // and 0 for the others in this table.
    int number;
  };
  // Verbs and key names match in any case (PRESS, ALT+F12), while the text keeps the case it was
  // written in.
  const Case cases[] = {
    { "expect Kevlo:SlcARE", Verb::Expect, "Kevlo:SlcARE", "", 0 },
    { "dump", Verb::Dump, "", "", 0 },
    { "rows ?BROWSE:1", Verb::Rows, "?BROWSE:1", "", 0 },
    { "select ?BROWSE:1 3", Verb::Select, "?BROWSE:1", "", 3 },
    { "type ?GLO:FECHA_D 01.02.24", Verb::Type, "?GLO:FECHA_D", "01.02.24", 0 },
    { "accept ?GLO:FECHA_D", Verb::Accept, "?GLO:FECHA_D", "", 0 },
    { "PRESS ?Select:2", Verb::Press, "?Select:2", "", 0 },
    { "tab ?CurrentTab 2", Verb::Tab, "?CurrentTab", "", 2 },
    { "locate ?BROWSE:1 \"AB C\"", Verb::Locate, "?BROWSE:1", "AB C", 0 },
    { "key alt+f11", Verb::Key, "", "alt+f11", 1146 },
    { "key ALT+F12", Verb::Key, "", "ALT+F12", 1147 },
    { "close", Verb::Close, "", "", 0 },
  };
  for (const auto& c : cases) {
    const auto a = parseAction(c.line);
    ASSERT_TRUE(a.has_value()) << c.line;
    EXPECT_EQ(a->verb, c.verb) << c.line;
    EXPECT_EQ(a->target, c.target) << c.line;
    EXPECT_EQ(a->text, c.text) << c.line;
    EXPECT_EQ(a->number, c.number) << c.line;
  }
  // The remaining verbs fill fields of their own, which the table has no columns for.
  EXPECT_EQ(parseAction("answer Yes")->button, kYes);
  EXPECT_EQ(parseAction("answer cancel")->button, kCancel);
  EXPECT_EQ(parseAction("pick 2024-02-29")->date, rt::dateFromYmd(2024, 2, 29));
  const auto popup = parseAction("popup ?BROWSE:1 \"Página siguiente\"");
  EXPECT_EQ(popup->verb, Verb::Popup);
  EXPECT_EQ(popup->target, "?BROWSE:1");
  EXPECT_EQ(popup->text, "Página siguiente");
  // Without a file argument the file stays empty; the option itself may be several words, if
  // quoted.
  EXPECT_EQ(popup->file, "");
  EXPECT_EQ(parseAction("popup ?BROWSE:1 exportar /tmp/areas.csv")->file, "/tmp/areas.csv");
  // Overwriting has to be asked for by its word; it is off by default.
  EXPECT_FALSE(parseAction("popup ?BROWSE:1 exportar /tmp/areas.csv")->overwrite);
  const auto spanish = parseAction("popup ?BROWSE:1 exportar /tmp/areas.csv csv-es overwrite");
  EXPECT_EQ(spanish->format, FileFormat::CsvSpanish);
  EXPECT_TRUE(spanish->overwrite);
  EXPECT_FALSE(parseAction("popup ?BROWSE:1 exportar /tmp/areas.xlsx")->format.has_value());  // by its suffix
  EXPECT_TRUE(parseAction("popup ?BROWSE:1 exportar /tmp/areas.csv OVERWRITE")->overwrite);
  // Format and overwrite words are read in any case. The format comes first: "overwrite xlsx" is
  // among the refused lines below.
  EXPECT_EQ(parseAction("popup ?BROWSE:1 exportar /tmp/areas.pdf PDF Overwrite")->format, FileFormat::Pdf);
  EXPECT_FALSE(parseAction("   ").has_value());
  EXPECT_FALSE(parseAction("# comentario").has_value());
}

TEST(ParseAction, refusesBadLinesWithASpanishMessage) {
  const struct {
    const char* line;
    // The reason, then a colon and the line. 2023-02-29 is refused because 2023 has no such day,
    // while the same day of 2024 is read above.
    const char* message;
  } cases[] = {
    { "jump ?X", "Orden desconocida «jump»: jump ?X" },
    { "select ?BROWSE:1", "Uso: select LISTA N: select ?BROWSE:1" },
    { "select ?BROWSE:1 0", "Número de fila no válido «0»: select ?BROWSE:1 0" },
    { "select ?BROWSE:1 dos", "Número de fila no válido «dos»: select ?BROWSE:1 dos" },
    { "tab ?S -1", "Número de pestaña no válido «-1»: tab ?S -1" },
    { "key f5", "Tecla desconocida «f5» (alt+f11 o alt+f12): key f5" },
    { "answer maybe", "Respuesta desconocida «maybe» (yes, no, ok o cancel): answer maybe" },
    { "pick 2023-02-29", "Fecha no válida «2023-02-29» (AAAA-MM-DD): pick 2023-02-29" },
    { "pick 0", "Fecha no válida «0» (AAAA-MM-DD): pick 0" },
    { "dump all", "Uso: dump: dump all" },
    { "popup ?BROWSE:1 exportar a.csv b.csv",
      "Uso: popup LISTA OPCIÓN [ARCHIVO [csv|csv-es|xlsx|pdf] [overwrite]]: popup ?BROWSE:1 exportar a.csv b.csv" },
    { "popup ?BROWSE:1 exportar a.csv overwrite xlsx",
      "Uso: popup LISTA OPCIÓN [ARCHIVO [csv|csv-es|xlsx|pdf] [overwrite]]: popup ?BROWSE:1 exportar a.csv overwrite "
      "xlsx" },
    { "popup ?BROWSE:1 &", "Falta la opción del menú: popup ?BROWSE:1 &" },
  };
  for (const auto& c : cases) {
    try {
      parseAction(c.line);
      // Reached only if nothing was thrown; otherwise a wrongly accepted line would pass
      // unnoticed.
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace kelvo::ui
