/*
 * Turns font names, dialog coordinates and alignments from window resources into their Qt
 * equivalents. A face name is mapped to an available family, qtFont fills its gaps from a base
 * font, and DialogUnits measures the result to convert between units and pixels. windowUnits ties
 * these together: it measures the captions of a window in their own fonts, finds the largest
 * horizontal stretch one of them needs, and builds the final units with that factor. Vertical
 * units are never stretched.
 */
#include "platform/ui/qt/Metrics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>

#include "platform/runtime/Picture.h"

namespace kelvo::ui::qt {

namespace {

bool installed(const QString& family) {
  // Read once, on the first call; fonts added to the application later are not seen here.
  static const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}

// Order is preference: the first installed candidate wins, and the desktop's general font is the
// last resort.
QString firstInstalled(std::initializer_list<const char*> candidates) {
  for (const char* c : candidates)
    if (installed(QString::fromLatin1(c))) return QString::fromLatin1(c);
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QString mappedFamily(const std::string& face) {
  const QString f = QString::fromStdString(face).trimmed();
  const QString key = f.toLower();
  if (key.isEmpty() || key == "ms sans serif" || key == "microsoft sans serif" || key == "ms shell dlg" ||
      key == "ms shell dlg 2" || key == "tahoma" || key == "arial" || key == "helvetica" || key == "system")
    return firstInstalled({ "Liberation Sans", "DejaVu Sans" });
  if (key == "times new roman" || key == "ms serif")
    return firstInstalled({ "Liberation Serif", "DejaVu Serif", "Liberation Sans" });
  if (key == "courier new" || key == "courier" || key == "fixedsys")
    return firstInstalled({ "Liberation Mono", "DejaVu Sans Mono" });
  // Reached only by faces not listed above, so "Arial" is replaced even where it is installed.
  if (installed(f)) return f;
  return firstInstalled({ "Liberation Sans", "DejaVu Sans" });
}

QFont qtFont(const Font& font, const Font& base) {
  const std::string& face = font.face.empty() ? base.face : font.face;
  int size = font.size > 0 ? font.size : base.size;
  if (size <= 0) size = 8;
  QFont f(mappedFamily(face));
  f.setPointSize(size);
  // A font given only as face / size keeps the base's style.
  const bool own = font.bold || font.italic || font.underline;
  // The three styles are taken as a set: an italic-only font over a bold base comes out italic,
  // not bold.
  f.setBold(own ? font.bold : base.bold);
  f.setItalic(own ? font.italic : base.italic);
  f.setUnderline(own ? font.underline : base.underline);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

int numberWidth(const std::string& picture) {
  if (picture.empty()) return 0;
  auto p = rt::Picture::parse(picture);
  return p && p->kind() == rt::Picture::Kind::Number ? p->width() : 0;
}

DialogUnits::DialogUnits(const QFont& font, double widen) {
  const QFontMetricsF fm(font);
  const double w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // A font that measures as zero keeps the member defaults, so duX and duY never divide by zero on
  // its account.
  if (w > 0) charWidth_ = w / 52.0;
  if (fm.height() > 0) charHeight_ = fm.height();
  charWidth_ *= widen;
}

// With a character width of 6, 7 units are 10.5 pixels, rounded to 11.
int DialogUnits::x(int du) const { return static_cast<int>(std::lround(du * charWidth_ / 4.0)); }
int DialogUnits::y(int du) const { return static_cast<int>(std::lround(du * charHeight_ / 8.0)); }

// Position and size are rounded separately, so edges can shift by a pixel: at width 6, x 1 and w 1
// give 2 + 2 = 4, while x(2) is 3.
QRect DialogUnits::rect(const Rect& du) const { return { x(du.x), y(du.y), x(du.w), y(du.h) }; }

int DialogUnits::duX(int px) const { return static_cast<int>(std::lround(px * 4.0 / charWidth_)); }
int DialogUnits::duY(int px) const { return static_cast<int>(std::lround(px * 8.0 / charHeight_)); }

Rect DialogUnits::toDu(const QRect& px) const {
  return { duX(px.x()), duY(px.y()), duX(px.width()), duY(px.height()) };
}

// Three pixels stay free on each side within the limits: height 20 gives 14, 12 gives 8, and 0
// counts as 22 and gives 16.
int buttonIconSide(int height) { return std::clamp((height > 0 ? height : 22) - 6, 8, 16); }

QFont windowFont(const WindowResource& resource) { return qtFont(resource.font, Font{ "MS Sans Serif", 8 }); }

namespace {

QString shownCaption(const std::string& text) {
  QString caption = QString::fromStdString(text);
  // Drops mnemonic marks but keeps one of a doubled pair: "&Save" becomes "Save", "A && B" becomes
  // "A & B".
  caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return caption;
}

// Dialog units from the left of `label` to the nearest control that stands to its right on the
// same line; 0: none does.
int roomRightOf(const WindowResource& resource, const ControlDef& label) {
  auto bottom = [](const Rect& r) { return r.y + (r.h > 0 ? r.h : 8); };  // one line is 8 units
  int room = 0;
  for (const ControlDef& d : resource.controls) {
    switch (d.kind) {
      case Kind::Sheet:
      case Kind::Tab:
      case Kind::Group:
      case Kind::Option:
      case Kind::Box:
      case Kind::Panel:
      case Kind::Line:
      case Kind::Menu:
      case Kind::Item:
        continue;  // stands behind, or nowhere
      default:
        break;
    }
    if (&d == &label || d.at.x <= label.at.x) continue;
    if (!d.parent.empty() && !label.parent.empty() && d.parent != label.parent) continue;  // another tab
    // Same line means the vertical spans overlap: a label at y 10, 8 high, meets a control at 17
    // but not one at 18.
    if (d.at.y >= bottom(label.at) || label.at.y >= bottom(d.at)) continue;
    if (room == 0 || d.at.x - label.at.x < room) room = d.at.x - label.at.x;
  }
  return room;
}

}  // namespace

DialogUnits windowUnits(const WindowResource& resource) {
  const DialogUnits plain(windowFont(resource));
  const double unit = plain.charWidth() / 4.0;  // pixels per horizontal dialog unit
  // What a push button keeps around its caption: the style's frame, and a little air.
  QStyleOptionButton probe;
  probe.rect = QRect(0, 0, 100, 20);
  const QStyle* style = QApplication::style();
  const int chrome = 100 - style->subElementRect(QStyle::SE_PushButtonContents, &probe, nullptr).width() + 4;
  double widen = 1.0;
  auto fit = [&](double pixels, int units) {
    // At 1.5 pixels per unit, 90 pixels in 50 units need 90 / 75 = 1.2. Zero units means no limit
    // and is skipped.
    if (units > 0) widen = std::max(widen, std::ceil(pixels) / (units * unit));
  };
  for (const ControlDef& d : resource.controls) {
    if (d.text.empty()) continue;
    QFont font = qtFont(d.font, resource.font);
    if (d.bold) font.setBold(true);
    const QFontMetricsF fm(font);
    if (d.kind == Kind::Button && d.at.w > 0) {
      double needed = fm.horizontalAdvance(shownCaption(d.text)) + chrome;
      if (!d.icon.empty()) needed += buttonIconSide(plain.y(d.at.h)) + 4;  // the style's icon spacing
      fit(needed, d.at.w);
    } else if ((d.kind == Kind::Label || d.kind == Kind::Prompt) && plain.y(d.at.h) <= 2 * fm.height()) {
      // A one-line text ends before the control at its right begins.
      const QString text = shownCaption(d.text).replace(QRegularExpression(QStringLiteral("\\s+$")), QString());
      fit(fm.horizontalAdvance(text) + 2, roomRightOf(resource, d));
    }
  }
  // Beyond the cap a text may still not fit.
  return DialogUnits(windowFont(resource), std::min(widen, kMostWiden));
}

Qt::Alignment qtAlignment(Align a) {
  switch (a) {
    case Align::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right:
    case Align::Decimal:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace kelvo::ui::qt
