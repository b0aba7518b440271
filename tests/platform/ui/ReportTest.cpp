// A list's report takes from its window the title, the captioned values shown above the list
// (a value with no caption of its own joins the one before it) and the shown columns with
// their group headings.
#include <gtest/gtest.h>

#include <utility>

#include "platform/runtime/Date.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Report.h"
#include "platform/ui/Window.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::ui {
namespace {

// Controls are numbered by position: the list is 6 and the total 7. The second number in .at is
// the vertical position, so 2 and 14 lie above the list at 30, and 140 lies below it; the expected
// parameters depend on that layout.
WindowResource crewWindow() {
  return { .name = "Test$Report",
           .title = "Cuadrillas de Preventivo",
           .at = { 0, 0, 260, 200 },
           .controls = {
               { .use = "?STRING1", .kind = Kind::Label, .text = "Preventivo : ", .at = { 4, 2, 40, 10 } },
               { .use = "?MSI:NRO_MAQUINA", .kind = Kind::String, .picture = "s12", .at = { 50, 2, 50, 10 } },
               { .use = "?MSI:PERIOD", .kind = Kind::String, .picture = "s4", .at = { 102, 2, 20, 10 } },
               { .use = "?STRING2", .kind = Kind::Label, .text = "&Desde:", .at = { 4, 14, 30, 10 } },
               { .use = "?GLO:FECHA_D", .kind = Kind::Entry, .picture = "d6", .at = { 40, 14, 40, 10 } },
               { .use = "?BROWSE:1",
                 .kind = Kind::List,
                 .at = { 4, 30, 250, 100 },
                 .list = { .groups = { { .heading = "Horas" } },
                           .columns = { { .heading = "Cuadrilla", .width = 30, .picture = "s2" },
                                        { .heading = "Estimadas", .width = 40, .picture = "n8.1", .group = 1 },
                                        { .heading = "Reales", .width = 40, .picture = "n8.1", .group = 1 },
                                        { .heading = "Oculta", .width = 0 } },
                           .queueFields = 4 } },
               { .use = "?LOC:TOTAL", .kind = Kind::String, .picture = "n8.1", .at = { 150, 140, 40, 10 } },
           } };
}

TEST(Report, takesTheTitleTheCaptionedValuesAboveTheListAndTheShownColumnsWithTheirGroups) {
  // The test looks at the Report alone, so the callback drops the lines it is given.
  HeadlessBackend backend([](const std::string&) {});
  Window w(crewWindow(), "Test:Report");
  w.setBackend(backend);
  std::string machine = "M-100", period = "MEN";
  rt::Date from = rt::dateFromYmd(2024, 3, 1);
  double total = 12.5;
  w.bind(2, bindVariable(machine));
  w.bind(3, bindVariable(period));
  w.bind(5, bindVariable(from));
  w.bind(7, bindVariable(total));
  // The window is not opened first: the bindings made above are enough for the values to be read.
  const Report r = reportOf(w, 6);
  EXPECT_EQ(r.title, "Cuadrillas de Preventivo");
  // "Preventivo : " loses its colon and spaces, and "&Desde:" its & and colon. No label stands
  // between the machine and the period, so both values share one parameter, with two spaces
  // between them.
  EXPECT_EQ(r.parameters, (std::vector<std::pair<std::string, std::string>>{ { "Preventivo", "M-100  MEN" },
                                                                             { "Desde", "01/03/2024" } }))
      << "the total below the list is not a parameter";
  ASSERT_EQ(r.columns.size(), 3u) << "a column without a width is not shown";
  EXPECT_EQ(r.columns[0].heading, "Cuadrilla");
  // This column names no group. The two after it name group 1, the first and sole entry of groups,
  // whose heading is "Horas".
  EXPECT_EQ(r.columns[0].group, "");
  EXPECT_EQ(r.columns[1].group, "Horas");
  EXPECT_EQ(r.columns[2].group, "Horas");
  EXPECT_EQ(r.columns[1].groupId, r.columns[2].groupId);
  // The 2 comes from the picture s2, not from the width of 30 or the nine letters of the heading.
  EXPECT_EQ(r.columns[0].chars, 2) << "room for what its picture shows";
}

}  // namespace
}  // namespace kelvo::ui
