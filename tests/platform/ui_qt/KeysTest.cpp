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

TEST(QtFonts, aWindowIsLaidOutWiderOnlyAsFarAsItsButtonCaptionsNeed) {
  const DialogUnits plain(qtFont(Font{ "MS Sans Serif", 8 }));
  auto units = [](std::string caption, int width, std::string icon = {}) {
    return windowUnits(WindowResource{
        .at = { 0, 0, 200, 100 },
        .font = { "MS Sans Serif", 8 },
        .controls = {
            { .kind = Kind::Button, .text = "Salir", .at = { 4, 4, 60, 14 } },
            { .kind = Kind::Button, .text = std::move(caption), .at = { 4, 20, width, 14 }, .icon = icon },
            { .kind = Kind::Label, .text = "Una etiqueta larga que no es un botón", .at = { 4, 40, 20, 10 } } } });
  };
  struct Case {
    const char* caption;
    int width;
    const char* icon;
    double least, most;  // the horizontal unit, as a multiple of the font's
  };
  const Case cases[] = {
    { "&Seleccionar", 80, "", 1.0, 1.0 },                                              // fits: the font's own units
    { "", 4, "", 1.0, 1.0 },                                                           // nothing to fit
    { "Preventivos Programados Entre ..", 90, "", 1.05, 1.25 },                        // wider, within the bound
    { "&Seleccionar", 45, "select.ico", 1.0, 1.25 },                                   // the icon takes its room too
    { "Un texto que ningún botón de este ancho podría mostrar", 30, "", 1.25, 1.25 },  // the bound
  };
  for (const Case& c : cases) {
    const DialogUnits du = units(c.caption, c.width, c.icon);
    const double widen = du.charWidth() / plain.charWidth();
    EXPECT_GE(widen, c.least - 1e-9) << c.caption;
    EXPECT_LE(widen, c.most + 1e-9) << c.caption;
    EXPECT_EQ(du.charHeight(), plain.charHeight()) << "heights keep the font's units";
    if (c.most < 1.25 || widen < 1.25 - 1e-9) {  // not bounded: the caption fits, and only just
      QString caption = QString::fromUtf8(c.caption).remove('&');
      const double text = QFontMetricsF(qtFont(Font{ "MS Sans Serif", 8 })).horizontalAdvance(caption);
      EXPECT_LE(text, du.x(c.width)) << c.caption;
      if (widen > 1.0) {
        EXPECT_GT(text + 40, du.x(c.width)) << c.caption << ": no wider than it needs";
      }
    }
  }
}

}  // namespace
}  // namespace kelvo::ui::qt::test
