/*
 * Checks how parseScript turns a script's text into commands, without running one. A table covers
 * scripts that become a single command, good or bad; the tests after it cover what needs several
 * lines: blanks, the body of a call, line numbers and a missing end. A bad line does not make the
 * parser fail: it becomes an Error command in its place, so whoever runs the list meets it in
 * order.
 */
#include <gtest/gtest.h>

#include "host/ScriptParser.h"

using kelvo::host::parseScript;
using kelvo::host::ScriptCommand;
using Kind = ScriptCommand::Kind;

namespace {

// One top-level command per case: what the line becomes.
struct Case {
  const char* script;
  Kind kind;
  const char* name;
  const char* value;
  const char* errorPart;  // a piece of the error text, for Error
};

class ScriptLine : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptLine, becomesTheCommandItSays) {
  const Case& c = GetParam();
  auto commands = parseScript(c.script);
  ASSERT_EQ(commands.size(), 1u) << c.script;
  const ScriptCommand& got = commands[0];
  EXPECT_EQ(got.kind, c.kind) << c.script;
  // For an Error only a piece of the text is compared, so the wording around it may change; the
  // name and value of such a case are not looked at.
  if (c.kind == Kind::Error) {
    EXPECT_NE(got.error.find(c.errorPart), std::string::npos) << got.error;
  } else {
    EXPECT_EQ(got.name, c.name);
    EXPECT_EQ(got.value, c.value);
  }
}

// A "#" starts a comment after a blank or a tab but not inside quotes, and \" inside quotes gives
// a plain quote mark. Verbs are read in either case, while names keep theirs. Window verbs such as
// dump, select and popup are known words, refused at top level with their own message instead of
// as unknown verbs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLine,
    ::testing::Values(Case{ "set GLO:FECHA_D 2024-01-31", Kind::Set, "GLO:FECHA_D", "2024-01-31", "" },
                      Case{ "  set   MSI:DESCRIPCION \"dos  palabras\"  ", Kind::Set, "MSI:DESCRIPCION",
                            "dos  palabras", "" },
                      Case{ "set X \"con \\\"comillas\\\"\"", Kind::Set, "X", "con \"comillas\"", "" },
                      Case{ "SET GlobalRequest 4 # cuatro: seleccionar", Kind::Set, "GlobalRequest", "4", "" },
                      Case{ "print \"GLO:NRO_MAQUINA\"", Kind::Print, "GLO:NRO_MAQUINA", "", "" },
                      Case{ "print GlobalResponse\t# tras un blanco", Kind::Print, "GlobalResponse", "", "" },
                      Case{ "set X \"#no es comentario\"", Kind::Set, "X", "#no es comentario", "" },
                      Case{ "frobnicate X", Kind::Error, "", "", "verbo desconocido «frobnicate»" },
                      Case{ "dump", Kind::Error, "", "", "no hay ninguna ventana abierta" },
                      Case{ "select ?BROWSE:1 1", Kind::Error, "", "", "no hay ninguna ventana abierta" },
                      Case{ "popup ?BROWSE:1 copiar", Kind::Error, "", "", "no hay ninguna ventana abierta" },
                      Case{ "end", Kind::Error, "", "", "«end» sin «call»" },
                      Case{ "set X", Kind::Error, "", "", "set NOMBRE VALOR" },
                      Case{ "print", Kind::Error, "", "", "print NOMBRE" },
                      Case{ "set X \"sin cerrar", Kind::Error, "", "", "comillas" },
                      Case{ "call KEVLO:SLCARE\ndump", Kind::Error, "", "", "falta «end»" },
                      Case{ "call\nend", Kind::Error, "", "", "call ENTRADA" }));

TEST(ScriptParser, blankAndCommentLinesGiveNothing) {
  // The last line ends in CR LF, so a script saved with such line ends gives no stray command
  // either.
  EXPECT_TRUE(parseScript("\n   \n# solo un comentario\n\t# otro\r\n").empty());
}

TEST(ScriptParser, callTakesTheLinesUpToItsEndAsWritten) {
  auto commands = parseScript(
      "set GlobalRequest 4\n"
      "call KEVLO:SLCARE   # las áreas\n"
      "  expect Kevlo:SlcARE\n"
      "  type ?LOC:X \"a b\"\n"
      "  bogus verb\n"
      "END\n"
      "print GlobalResponse\n");
  // Seven lines give three commands: the call takes in its body and the END, written in capitals
  // here. The comment after the entry name is not part of the name.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].kind, Kind::Set);
  ASSERT_EQ(commands[1].kind, Kind::Call);
  EXPECT_EQ(commands[1].name, "KEVLO:SLCARE");
  EXPECT_EQ(commands[1].line, 2);
  // The body is the back end's to parse: kept as written, bad lines included, so that their
  // error comes at their turn.
  EXPECT_EQ(commands[1].body,
            (std::vector<std::string>{ "  expect Kevlo:SlcARE", "  type ?LOC:X \"a b\"", "  bogus verb" }));
  EXPECT_EQ(commands[2].kind, Kind::Print);
  // Lines are counted from 1 in the whole script, body included: set is 1, call 2, its body 3 to
  // 5, END 6 and print 7.
  EXPECT_EQ(commands[2].line, 7);
}

TEST(ScriptParser, anErrorKeepsItsPlaceAndItsLineNumber) {
  auto commands = parseScript("print A\n\nnope\nprint B\n");
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].kind, Kind::Print);
  EXPECT_EQ(commands[1].kind, Kind::Error);
  EXPECT_EQ(commands[1].line, 3);
  EXPECT_NE(commands[1].error.find("línea 3"), std::string::npos) << commands[1].error;
  EXPECT_EQ(commands[2].kind, Kind::Print);
}

TEST(ScriptParser, aCallWithoutEndDoesNotSwallowItsLinesAsCommands) {
  auto commands = parseScript("call X\nprint A\n");
  // One Error stands for the unclosed call and everything after it. If "print A" came out as a
  // command of its own, a line meant for the window would run outside it.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, Kind::Error);
}

}  // namespace
