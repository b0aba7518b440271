/*
 * Exercises the window model without a GUI: lookup of controls, their properties, sheets,
 * placement and fonts. The tests build a Window from a resource and question it directly; where a
 * back end is needed, setBackend() passes a RecordingBackend before open(), and its list of
 * changes shows what the model reported. Controls are addressed by number, counted from 1 in the
 * resource's order.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Window.h"
#include "tests/platform/ui/TestWindows.h"

namespace kelvo::ui {
namespace {

using namespace test;

struct LabelCase {
  const char* use;
  int control;
};

TEST(WindowLookup, findsControlsByUseLabelWithoutRegardToCase) {
  Window w(listWindow(), "Test:SlcARE");
  // 0 stands for no match, which is free because numbering starts at 1. Apart from case a label
  // has to match whole: "?Select" does not find "?SELECT:2".
  const LabelCase cases[] = {
    { "?BROWSE:1", kBrowse },
    { "?browse:1", kBrowse },
    { "?SELECT:2", kSelect },
    { "?Select:2", kSelect },
    { "?currenttab", kSheet },
    { "?glo:fecha_d", kDate },
    { "?CLOSE", kClose },
    { "?Nada", 0 },
    { "", 0 },
    { "?Select", 0 },
  };
  for (const auto& c : cases) EXPECT_EQ(w.find(c.use), c.control) << c.use;
  EXPECT_EQ(w.controlCount(), 10);
  EXPECT_EQ(w.def(kSelect).text, "&Seleccionar");
  EXPECT_EQ(w.kind(kSheet), Kind::Sheet);
}

// Valid numbers run from 1 to controlCount(), ten here, so 0 and 11 lie just outside either end.
// As find() gives 0 for an unknown label, passing its result to def() unchecked ends in this
// exception.
TEST(WindowLookup, controlNumbersOutsideTheWindowAreProgrammingErrors) {
  Window w(listWindow());
  EXPECT_THROW(w.def(0), std::out_of_range);
  EXPECT_THROW(w.setHidden(11), std::out_of_range);
  EXPECT_THROW(w.text(-1), std::out_of_range);
}

// A window refers to a lasting resource (the module's are static) and keeps a temporary one
// itself: what it shows never depends on an object gone since.
TEST(WindowLookup, aWindowBuiltFromATemporaryResourceKeepsIt) {
  auto made = [] {
    return WindowResource{ .name = "Test$Temporal",
                           .title = "Temporal",
                           .controls = { { .use = "?GLO:FECHA_D", .kind = Kind::Entry, .picture = "@d6." },
                                         { .use = "?Close", .kind = Kind::Button, .text = "&Cerrar" } } };
  };
  Window w(made(), "Test:Temporal");
  std::vector<WindowResource> overwrite(8, made());  // reuse whatever a destroyed copy left
  for (auto& r : overwrite) r.controls[1].text = "basura";
  EXPECT_EQ(w.resource().name, "Test$Temporal");
  EXPECT_EQ(w.find("?close"), 2);
  EXPECT_EQ(w.def(2).text, "&Cerrar");
  const WindowResource& lasting = listWindow();
  Window v(lasting);
  EXPECT_EQ(&v.resource(), &lasting) << "a lasting resource is not copied";
}

// The constructor itself throws, so no Window comes to exist from a resource whose parent label
// names no control or whose picture cannot be understood.
TEST(WindowLookup, resourceWithUnknownParentOrPictureIsRefused) {
  WindowResource bad{ .name = "Test$Bad", .controls = { { .use = "?X", .kind = Kind::Button, .parent = "?Nowhere" } } };
  EXPECT_THROW(Window{ bad }, std::invalid_argument);
  WindowResource badPicture{ .name = "Test$Bad2",
                             .controls = { { .use = "?X", .kind = Kind::Entry, .picture = "x9" } } };
  EXPECT_THROW(Window{ badPicture }, std::invalid_argument);
}

TEST(WindowProperties, hideDisableRequiredAndTextAreSetReadBackAndToldToTheBackend) {
  RecordingBackend backend;
  Window w(listWindow(), "Test:SlcARE");
  w.setBackend(backend);
  w.open();
  // Drops whatever open() reported, so that the count below covers the setters alone.
  backend.changes.clear();

  EXPECT_FALSE(w.hidden(kSelect));
  w.setHidden(kSelect);
  EXPECT_TRUE(w.hidden(kSelect));
  EXPECT_FALSE(w.visible(kSelect));
  w.setHidden(kSelect, false);
  EXPECT_TRUE(w.visible(kSelect));

  w.setDisabled(kClose);
  EXPECT_TRUE(w.disabled(kClose));
  EXPECT_FALSE(w.enabled(kClose));
  EXPECT_TRUE(w.visible(kClose));

  w.setRequired(kDate);
  EXPECT_TRUE(w.required(kDate));

  w.setText(kTab1, "Departamento");
  EXPECT_EQ(w.text(kTab1), "Departamento");
  EXPECT_EQ(w.shownText(kTab1), "Departamento");

  // One change for each setter call, in call order: 0 and 1 for hiding and showing kSelect, 2 for
  // kClose, 3 for kDate, 4 for kTab1. The getters in between add none.
  ASSERT_EQ(backend.changes.size(), 5u);
  EXPECT_EQ(backend.changes[0].control, kSelect);
  EXPECT_EQ(backend.changes[2].control, kClose);
  EXPECT_EQ(backend.changes[4].control, kTab1);
  w.close();
}

// hidden() tells a control's own flag, while visible() and enabled() also take in its parents.
// kDate sits on kTab1 and that on kSheet, so disabling the sheet reaches the date two levels down.
TEST(WindowProperties, aControlOnAHiddenOrDisabledTabIsNotVisibleOrEnabled) {
  Window w(listWindow());
  w.setHidden(kTab1);
  EXPECT_FALSE(w.visible(kDate));
  EXPECT_FALSE(w.hidden(kDate));  // its own property is untouched
  w.setHidden(kTab1, false);
  w.setDisabled(kSheet);
  EXPECT_TRUE(w.visible(kDate));
  EXPECT_FALSE(w.enabled(kDate));
  EXPECT_FALSE(w.enabled(kTab2));
}

TEST(WindowProperties, initiallyHiddenAndDisabledComeFromTheResource) {
  WindowResource r{ .name = "Test$R",
                    .controls = { { .use = "?A", .kind = Kind::Button, .hidden = true },
                                  { .use = "?B", .kind = Kind::Button, .disabled = true } } };
  Window w(r);
  EXPECT_FALSE(w.visible(1));
  // The two flags are independent: a hidden control still counts as enabled.
  EXPECT_TRUE(w.enabled(1));
  EXPECT_TRUE(w.visible(2));
  EXPECT_FALSE(w.enabled(2));
}

TEST(WindowSheet, tabsBelongToTheirSheetAndTheFirstIsSelected) {
  Window w(listWindow());
  EXPECT_EQ(w.tabs(kSheet), (std::vector<int>{ kTab1, kTab2 }));
  // selectedTab() counts from 1 within the sheet, selectedTabControl() gives the control number:
  // tab 2 is kTab2, control 5.
  EXPECT_EQ(w.selectedTab(kSheet), 1);
  EXPECT_EQ(w.selectedTabControl(kSheet), kTab1);
  w.selectTab(kSheet, 2);
  EXPECT_EQ(w.selectedTabControl(kSheet), kTab2);
  w.selectTab(kSheet, 3);  // no such tab: unchanged
  EXPECT_EQ(w.selectedTab(kSheet), 2);
  EXPECT_EQ(w.children(kTab1), (std::vector<int>{ kDate }));
}

TEST(WindowPlacement, startsAtTheResourceAndFollowsTheProgramAndThePerson) {
  RecordingBackend backend;
  Window w(listWindow());
  w.setBackend(backend);
  EXPECT_EQ(w.placement(), (Rect{ 10, 20, 230, 180 }));
  w.setPlacement({ 50, 60, 300, 200 });
  EXPECT_EQ(w.placement(), (Rect{ 50, 60, 300, 200 }));
  w.open();
  w.post(Input::move({ 5, 6, 310, 210 }));  // the person moved it
  // Empties the queue, so that the posted move has been handled before the placement is read.
  while (w.pollEvent()) {
  }
  EXPECT_EQ(w.placement(), (Rect{ 5, 6, 310, 210 }));
}

TEST(WindowFont, controlsUseTheWindowFontUnlessTheyHaveTheirOwn) {
  WindowResource r{ .name = "Test$F",
                    .font = { .face = "Arial", .size = 8 },
                    .controls = { { .use = "?A", .kind = Kind::Label, .bold = true },
                                  { .use = "?B", .kind = Kind::Label, .font = { .face = "Courier", .size = 10 } } } };
  Window w(r);
  // The first label names no font, so it takes the window's Arial 8 and adds its own bold flag;
  // the second one's Courier 10 replaces the window's font.
  EXPECT_EQ(w.font(1), (Font{ .face = "Arial", .size = 8, .bold = true }));
  EXPECT_EQ(w.font(2), (Font{ .face = "Courier", .size = 10 }));
}

}  // namespace
}  // namespace kelvo::ui
