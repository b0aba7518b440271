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
  static const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}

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
  if (w > 0) charWidth_ = w / 52.0;
  if (fm.height() > 0) charHeight_ = fm.height();
  charWidth_ *= widen;
}

int DialogUnits::x(int du) const { return static_cast<int>(std::lround(du * charWidth_ / 4.0)); }
int DialogUnits::y(int du) const { return static_cast<int>(std::lround(du * charHeight_ / 8.0)); }

QRect DialogUnits::rect(const Rect& du) const { return { x(du.x), y(du.y), x(du.w), y(du.h) }; }

int DialogUnits::duX(int px) const { return static_cast<int>(std::lround(px * 4.0 / charWidth_)); }
int DialogUnits::duY(int px) const { return static_cast<int>(std::lround(px * 8.0 / charHeight_)); }

Rect DialogUnits::toDu(const QRect& px) const {
  return { duX(px.x()), duY(px.y()), duX(px.width()), duY(px.height()) };
}

int buttonIconSide(int height) { return std::clamp((height > 0 ? height : 22) - 6, 8, 16); }

QFont windowFont(const WindowResource& resource) { return qtFont(resource.font, Font{ "MS Sans Serif", 8 }); }

DialogUnits windowUnits(const WindowResource& resource) {
  const DialogUnits plain(windowFont(resource));
  // What a push button keeps around its caption: the style's frame, and a little air.
  QStyleOptionButton probe;
  probe.rect = QRect(0, 0, 100, 20);
  const QStyle* style = QApplication::style();
  const int chrome = 100 - style->subElementRect(QStyle::SE_PushButtonContents, &probe, nullptr).width() + 4;
  double widen = 1.0;
  for (const ControlDef& d : resource.controls) {
    if (d.kind != Kind::Button || d.at.w <= 0 || d.text.empty()) continue;
    QFont font = qtFont(d.font, resource.font);
    if (d.bold) font.setBold(true);
    QString caption = QString::fromStdString(d.text);
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    double needed = QFontMetricsF(font).horizontalAdvance(caption) + chrome;
    if (!d.icon.empty()) needed += buttonIconSide(plain.y(d.at.h)) + 4;  // the style's icon spacing
    widen = std::max(widen, std::ceil(needed) / (d.at.w * plain.charWidth() / 4.0));
  }
  return DialogUnits(windowFont(resource), std::min(widen, 1.25));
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
