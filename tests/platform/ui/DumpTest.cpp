/*
 * Checks what a window looks like as JSON and how list rows get their text. A window is built from
 * a resource, bound to variables and a list source, and dumped; the result is parsed again and
 * compared control by control. RowFormatter is tested by itself at the end: it turns the raw
 * values of a queue row into the texts of the columns, each through its picture.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Date.h"
#include "platform/ui/Dump.h"
#include "tests/platform/ui/TestWindows.h"

namespace kelvo::ui {
namespace {

using namespace test;
using Json = nlohmann::json;

TEST(Dump, showsEveryControlInOrderAsAPersonSeesIt) {
  RecordingBackend backend;
  Window w(listWindow(), "Kevlo:SlcARE");
  w.setBackend(backend);
  rt::Long date = rt::dateFromYmd(2024, 3, 5);
  double total = 42.0;
  w.bind(kDate, bindVariable(date));
  w.bind(kTotal, bindVariable(total));
  // Four fields a row, the third for the column of width 0. The blanks around "A1 " and "  Primera
  // " must be gone in the dump.
  MemoryListSource source({ { "A1 ", "  Primera  ", "oculta", "  1" }, { "B2", "Segunda", "x", "2" } });
  source.setCurrent(2);
  w.bindList(kBrowse, &source);
  // Hidden and disabled are separate states: a hidden button still reports itself enabled, and a
  // disabled one visible.
  w.setHidden(kSelect);
  w.setDisabled(kHelp);
  w.open();
  w.pollEvent();

  const Json j = Json::parse(dumpLine(w));
  EXPECT_EQ(j["window"], "Kevlo:SlcARE");
  EXPECT_EQ(j["title"], "Areas de prueba");
  const Json& c = j["controls"];
  ASSERT_EQ(c.size(), 10u);
  const char* uses[] = { "?BROWSE:1",    "?Select:2",  "?CurrentTab", "?Tab1",  "?Tab2",
                         "?GLO:FECHA_D", "?LOC:TOTAL", "?Open",       "?Close", "?Help" };
  const char* kinds[] = { "list", "button", "sheet", "tab", "tab", "entry", "string", "button", "button", "button" };
  // Order matters as much as content: the controls are compared by position.
  for (std::size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i]["use"], uses[i]);
    EXPECT_EQ(c[i]["kind"], kinds[i]);
    for (const char* key : { "use", "kind", "visible", "enabled", "text" })
      EXPECT_TRUE(c[i].contains(key)) << uses[i] << " " << key;
  }
  // Control numbers start at 1 and the JSON array at 0, hence the - 1 here and below.
  EXPECT_EQ(c[kSelect - 1]["visible"], false);
  EXPECT_EQ(c[kSelect - 1]["enabled"], true);
  EXPECT_EQ(c[kHelp - 1]["visible"], true);
  EXPECT_EQ(c[kHelp - 1]["enabled"], false);
  EXPECT_EQ(c[kSelect - 1]["text"], "&Seleccionar");
  EXPECT_EQ(c[kDate - 1]["text"], "05.03.2024");
  EXPECT_EQ(c[kTotal - 1]["text"], "42");  // "@n8.0", trimmed
  EXPECT_EQ(c[kSheet - 1]["selected"], 1);

  const Json& list = c[kBrowse - 1];
  // The width-0 column is not shown, so it is not dumped.
  EXPECT_EQ(list["columns"], Json::parse(R"([{"group":"Zona","heading":"Area"},
                                             {"group":"Zona","heading":"Descripción"},
                                             {"group":"","heading":"Orden"}])"));
  EXPECT_EQ(list["rows"], Json::parse(R"([["A1","Primera","1"],["B2","Segunda","2"]])"));
  EXPECT_EQ(list["selected"], 2);
}

TEST(Dump, listWithNoRowsHasNoSelection) {
  Window w(listWindow(), "Kevlo:SlcARE");
  MemoryListSource empty;
  w.bindList(kBrowse, &empty);
  // The window has no backend and was never opened; a dump needs neither.
  const Json j = dumpJson(w);
  EXPECT_EQ(j["controls"][0]["rows"], Json::array());
  EXPECT_EQ(j["controls"][0]["selected"], 0);
  // Keys come in the contract's order.
  EXPECT_EQ(dumpLine(w).rfind(R"({"window":"Kevlo:SlcARE","title":)", 0), 0u);
}

TEST(Dump, textThatIsNotUtf8DoesNotBreakTheDump) {
  Window w(listWindow(), "Kevlo:SlcARE");
  // The byte 0xff occurs in no valid UTF-8 text, and a strict JSON writer would throw on it.
  w.setText(kOpen, "Abrir \xff");
  EXPECT_NO_THROW(Json::parse(dumpLine(w)));
}

}  // namespace
}  // namespace kelvo::ui

namespace kelvo::ui {
namespace {

TEST(RowFormatter, eachColumnShowsItsQueueFieldThroughItsPicture) {
  // `field` is the place in the queue counted from 1. The first three columns name none and take
  // fields 1 to 3; the last two take 5 and 4, crosswise. Field 6 belongs to no column and must not
  // appear.
  const ListFormat format{ .columns = { { .heading = "Secuencia", .width = 37, .picture = "N05" },
                                        { .heading = "Fecha", .width = 32, .picture = "D5." },
                                        { .heading = "Horas", .width = 35, .picture = "n6.1" },
                                        { .heading = "Código", .width = 20, .picture = "s3", .field = 5 },
                                        { .heading = "Sin formato", .width = 20, .field = 4 } },
                           .queueFields = 6 };
  const RowFormatter f(format);
  const std::vector<rt::Value> queue{
    std::int64_t{ 7 },    std::int64_t{ rt::dateFromYmd(2024, 3, 5) }, 2.25, std::string("libre"), std::string("ABCD"),
    std::string("oculto")
  };
  // 2.25 is rounded to 2.3 and set right in six places; "s3" cuts ABCD to ABC; without a picture
  // the text passes as it is.
  EXPECT_EQ(f.format(queue), (Row{ "00007", "05.03.24", "   2.3", "ABC", "libre" }));
  EXPECT_EQ(f.format({}), (Row{ "", "", "", "", "" }));  // missing fields show blank
  // A bad picture is refused when the formatter is built, not at the first row.
  EXPECT_THROW(RowFormatter(ListFormat{ .columns = { { .picture = "q7" } } }), std::invalid_argument);
}

}  // namespace
}  // namespace kelvo::ui
