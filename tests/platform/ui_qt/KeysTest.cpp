// Key codes and the faces that stand in for the resources' fonts.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>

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

TEST(QtFonts, aWindowIsLaidOutWiderOnlyAsFarAsItsTextsNeed) {
  const QFont font = qtFont(Font{ "MS Sans Serif", 8 });
  const DialogUnits plain(font);
  struct Case {
    Kind kind;
    const char* text;
    int room;    // a button's width; a label's distance to the entry at its right
    int entryY;  // the entry's line (a label's case)
    const char* icon;
    double least, most;  // the horizontal unit, as a multiple of the font's
  };
  const Case cases[] = {
    { Kind::Button, "&Seleccionar", 80, 0, "", 1.0, 1.0 },  // fits: the font's own units
    { Kind::Button, "", 4, 0, "", 1.0, 1.0 },               // nothing to fit
    { Kind::Button, "Preventivos Programados Entre ..", 90, 0, "", 1.05, kMostWiden },
    { Kind::Button, "&Seleccionar", 45, 0, "select.ico", 1.0, kMostWiden },  // the icon takes its room too
    { Kind::Button, "Un texto que ningún botón de este ancho podría mostrar", 30, 0, "", kMostWiden, kMostWiden },
    { Kind::Label, "Indique Fecha Limite : ", 60, 20, "", 1.1, kMostWiden },  // the blanks at its end hide
    { Kind::Prompt, "&Equipo : ", 60, 20, "", 1.0, 1.0 },
    { Kind::Label, "Indique Fecha Limite : ", 10, 40, "", 1.0, 1.0 },  // the entry is on another line
  };
  for (const Case& c : cases) {
    std::vector<ControlDef> controls{ { .kind = Kind::Button, .text = "Salir", .at = { 4, 4, 60, 14 } } };
    if (c.kind == Kind::Button) {
      controls.push_back({ .kind = Kind::Button, .text = c.text, .at = { 4, 20, c.room, 14 }, .icon = c.icon });
    } else {
      controls.push_back({ .kind = c.kind, .text = c.text, .at = { 4, 20, 0, 0 } });
      controls.push_back({ .kind = Kind::Entry, .picture = "s10", .at = { 4 + c.room, c.entryY, 40, 10 } });
    }
    const DialogUnits du =
        windowUnits({ .at = { 0, 0, 200, 100 }, .font = { "MS Sans Serif", 8 }, .controls = std::move(controls) });
    const double widen = du.charWidth() / plain.charWidth();
    EXPECT_GE(widen, c.least - 1e-9) << c.text;
    EXPECT_LE(widen, c.most + 1e-9) << c.text;
    EXPECT_EQ(du.charHeight(), plain.charHeight()) << "heights keep the font's units";
    if (widen > 1.0 && widen < kMostWiden - 1e-9) {  // widened, not bounded: the text fits, and only just
      const double text = QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(c.text).remove('&').trimmed());
      EXPECT_LE(text, du.x(c.room)) << c.text;
      EXPECT_GT(text + 40, du.x(c.room)) << c.text << ": no wider than it needs";
    }
  }
}

}  // namespace
}  // namespace kelvo::ui::qt::test
