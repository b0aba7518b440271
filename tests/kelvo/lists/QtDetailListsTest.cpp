// The fuel-by-equipment and preventive-crews windows on the Qt back end, offscreen: group
// headings over their columns, totals under the columns they sum, bold labels and the
// "Total . . ." texts. KELVO_QT_SCREENSHOTS=DIR saves a picture of each there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "kelvo/frame/Current.h"
#include "kelvo/module/Module.h"
#include "kelvo/resources/Resources.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Records.h"
#include "platform/dt40/Schema.h"
#include "platform/ui/qt/ListView.h"
#include "platform/ui/qt/QtBackend.h"
#include "tests/kelvo/frame/FrameSupport.h"
#include "tests/kelvo/frame/QtFrameSupport.h"
#include "tests/kelvo/lists/DetailFixture.h"
#include "tests/support/QtSupport.h"
#include "tests/support/TestDatabases.h"

namespace kelvo {
namespace {

// The initialiser runs before main, so the Qt environment is registered before gtest starts any
// test. Gtest owns and deletes the object; the pointer exists only to make the call happen at
// namespace scope.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::QtEnvironment);
using test::spinUntil;
using test::topLevel;

// Filled by position in the instantiation at the end, so the field order matters: neighbouring
// const char* members would swap without a compile error.
struct WindowCase {
  const char* entry;
  const char* procedure;
  const char* title;
  const char* list;                                 // the list with the group heading
  int groupColumn;                                  // a column under it
  const char* group;                                // its heading
  const char* totalsList;                           // the list the totals sum
  // The display is a QLabel's object name, and the column is a zero-based index into the table of
  // totalsList.
  std::vector<std::pair<const char*, int>> totals;  // display, column it stands under
  // Expected text by label object name, compared after trimming.
  std::vector<std::pair<const char*, const char*>> totalTexts;
  const char* totalLabel;
  const char* boldLabel;  // "" for none
  const char* shot;
};

class QtDetailLists : public ::testing::TestWithParam<WindowCase> {};

TEST_P(QtDetailLists, groupHeadingsTotalsUnderTheirColumnsAndBoldLabelsShowAsDesigned) {
  const WindowCase& c = GetParam();
  test::QtModule qt(
      [](db::Connection& w) {
        for (const std::string& sql : test::detailFixture()) w.execute(sql);
      },
      { c.procedure });
  // Both MSI fields are assigned ahead of module::call in the same callable, so they are already
  // set when the entry runs.
  test::QtProcedure procedure([&] {
    dt40::MSI().NRO_MAQUINA.assign("CTA-0001");
    dt40::MSI().PERIOD.assign("1M");
    module::call(c.entry);
  });

  QWidget* top = nullptr;
  ui::qt::ListView* grouped = nullptr;
  ui::qt::ListView* summed = nullptr;
  // Each pass looks everything up again, so no pointer from an earlier pass is kept. Waiting for a
  // row in the summed list, not just for the window, keeps the checks below from running on an
  // empty table. The assertion stops the test on a timeout, since the lines after it dereference
  // all three pointers.
  ASSERT_TRUE(spinUntil([&] {
    top = topLevel(QString::fromUtf8(c.title));
    grouped = top ? top->findChild<ui::qt::ListView*>(c.list) : nullptr;
    summed = top ? top->findChild<ui::qt::ListView*>(c.totalsList) : nullptr;
    return grouped && summed && summed->model()->rowCount() > 0;
  })) << "the window did not show its rows";

  EXPECT_TRUE(grouped->header()->twoRows());
  EXPECT_EQ(grouped->header()->groupHeading(c.groupColumn), QString::fromUtf8(c.group));
  // Each total stands under the column it sums.
  auto* table = summed->table();
  for (const auto& [display, column] : c.totals) {
    auto* label = top->findChild<QLabel*>(display);
    ASSERT_NE(label, nullptr) << display;
    // columnViewportPosition is relative to the table's viewport, so it is mapped to the window,
    // the one coordinate space that the label and the column share.
    const int left = table->viewport()->mapTo(top, QPoint(table->columnViewportPosition(column), 0)).x();
    const int right = left + table->columnWidth(column);
    const int middle = label->mapTo(top, QPoint(label->width() / 2, 0)).x();
    // The label's centre may stray by one column width to either side. For a column starting at
    // 200 and 80 wide, left is 200 and right is 280, so a centre from 120 to 360 passes.
    EXPECT_GE(middle, left - table->columnWidth(column)) << display;
    EXPECT_LE(middle, right + table->columnWidth(column)) << display;
    // Window y grows downwards, so a larger value means that the label's top edge is lower than
    // the list's.
    EXPECT_GT(label->mapTo(top, QPoint(0, 0)).y(), summed->mapTo(top, QPoint(0, 0)).y()) << display << " under";
  }
  for (const auto& [display, text] : c.totalTexts) {
    auto* label = top->findChild<QLabel*>(display);
    ASSERT_NE(label, nullptr) << display;
    EXPECT_EQ(label->text().trimmed(), QString::fromUtf8(text)) << display;
  }
  bool foundTotalLabel = false;
  // This label is found by its exact text, spaces between the dots included, because the case
  // holds no object name for it.
  for (QLabel* l : top->findChildren<QLabel*>()) {
    if (l->text() == QString::fromUtf8(c.totalLabel)) foundTotalLabel = true;
  }
  EXPECT_TRUE(foundTotalLabel) << c.totalLabel;
  // An empty string starts with the terminating zero, so a case with "" skips the bold check.
  if (*c.boldLabel) {
    auto* bold = top->findChild<QLabel*>(c.boldLabel);
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(bold->font().bold());
  }
  test::screenshot(top, c.shot);

  // The window has to close before the join, which waits for the procedure that opened it. The
  // screenshot is taken earlier because it needs the window still open, and the error list is read
  // last so that messages raised while closing count too.
  QMetaObject::invokeMethod(top, "close");
  ASSERT_TRUE(procedure.join());
  EXPECT_TRUE(qt.errors.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, QtDetailLists,
                         ::testing::Values(WindowCase{ "KEVLO:SLCEQC",
                                                       "Kevlo:SlcEQC",
                                                       "Combustible por Equipo",
                                                       "?BROWSE:1",
                                                       2,
                                                       "Combustible",
                                                       "?LIST",
                                                       { { "?LOC:Q_GALONES", 3 }, { "?LOC:VALOR", 4 } },
                                                       { { "?LOC:Q_GALONES", "43" }, { "?LOC:VALOR", "409.99" } },
                                                       "Total   .  .  .",
                                                       "?STRING1",
                                                       "fuel-by-equipment.png" },
                                           WindowCase{ "KEVLO:SLCCUA",
                                                       "Kevlo:SlcCUA",
                                                       "Cuadrillas de Preventivo",
                                                       "?BROWSE:1",
                                                       3,
                                                       "Horas",
                                                       "?BROWSE:1",
                                                       { { "?LOC:HE", 3 }, { "?LOC:HR", 4 } },
                                                       { { "?LOC:HE", "3" }, { "?LOC:HR", "3" } },
                                                       "Total Horas  . . .",
                                                       "",
                                                       "preventive-crews.png" }),
                         [](const auto& info) {
                           // Gtest needs unique suffixes made of letters, digits or underscores,
                           // so the file name itself, with its dashes and dot, can't serve.
                           // "fuel-by-equipment.png" cuts to "fuel" and gives SlcEQC; any other
                           // prefix gives SlcCUA, so a further case needs its own branch here.
                           return std::string(info.param.shot).substr(0, 4) == "fuel" ? "SlcEQC" : "SlcCUA";
                         });

}  // namespace
}  // namespace kelvo
