// Key codes and the faces that stand in for the resources' fonts.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "platform/ui/Events.h"
#include "platform/ui/qt/Keys.h"
#include "platform/ui/qt/Metrics.h"
#include "tests/platform/ui_qt/QtFixture.h"

namespace kelvo::ui::qt::test {
namespace {

TEST(QtKeys, codesAreTheVirtualKeyPlusModifierBits) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int code;
  };
  const Case cases[] = {
    { Qt::Key_F11, Qt::AltModifier, kAltF11 }, { Qt::Key_F12, Qt::AltModifier, kAltF12 },
    { Qt::Key_F12, Qt::AltModifier, 1147 },    { Qt::Key_F1, Qt::NoModifier, 0x70 },
    { Qt::Key_A, Qt::ControlModifier, 0x241 }, { Qt::Key_Return, Qt::ShiftModifier, 0x10D },
    { Qt::Key_Down, Qt::NoModifier, 0x28 },    { Qt::Key_Alt, Qt::AltModifier, 0 },  // a lone modifier is no key
  };
  for (const Case& c : cases) EXPECT_EQ(keyCode(c.key, static_cast<int>(c.mods)), c.code) << std::hex << c.key;
}

TEST(QtFonts, resourceFacesMapToInstalledFacesOfTheSameKind) {
  const QStringList installed = QFontDatabase::families();
  for (const char* face : { "MS Sans Serif", "Microsoft Sans Serif", "Arial", "Tahoma", "" }) {
    const QString family = mappedFamily(face);
    EXPECT_TRUE(installed.contains(family)) << face << " -> " << family.toStdString();
    if (installed.contains("Liberation Sans")) {
      EXPECT_EQ(family, "Liberation Sans") << face;
    }
  }
  const QFont bold = qtFont(Font{ .face = "Arial", .size = 10, .bold = true });
  EXPECT_EQ(bold.pointSize(), 10);
  EXPECT_TRUE(bold.bold());
  EXPECT_EQ(qtFont(Font{}, Font{ "Tahoma", 9 }).pointSize(), 9) << "an empty font is the window's";
}

TEST(QtFonts, dialogUnitsRoundTripThroughPixels) {
  const DialogUnits du(qtFont(Font{ "MS Sans Serif", 8 }));
  EXPECT_GT(du.charWidth(), 3.0);
  EXPECT_GT(du.charHeight(), 8.0);
  EXPECT_EQ(du.toDu(du.rect(Rect{ 40, 80, 200, 160 })), (Rect{ 40, 80, 200, 160 }));
}

}  // namespace
}  // namespace kelvo::ui::qt::test
