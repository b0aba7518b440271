#pragma once
// Fonts and dialog units. The resources name the fonts of another desktop ("MS Sans Serif",
// "Arial", ...); each maps to an installed face of the same kind, and every coordinate of a
// window is converted with the metrics of the window's own font, so a window keeps its
// proportions whatever face stands in.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/ui/Resource.h"

namespace kelvo::ui::qt {

// The installed family that stands in for `face` (empty: the dialog font, "MS Sans Serif").
// Faces the resources use map to Liberation Sans (metric-compatible with Arial) or, where that
// is missing, DejaVu Sans; an installed face is used as it is.
QString mappedFamily(const std::string& face);

// A resource font as a QFont: mapped family, points (0: 8), bold / italic / underline.
// `base` gives what an empty face or size 0 inherits.
QFont qtFont(const Font& font, const Font& base = {});

// A resource alignment as Qt's, vertically centred.
Qt::Alignment qtAlignment(Align align);

// A number picture pads its text with blanks in front, to stand right-aligned in its width.
// In a proportional font those blanks are drawn as a box of that many digits with the number
// right-aligned in it. The picture's width for a number picture; 0 for any other.
int numberWidth(const std::string& picture);

// Dialog units of one font: x * averageCharWidth / 4, y * height / 8, where the average char
// width is the width of "A..Za..z" / 52 and the height the font's line height. `widen` > 1
// makes the horizontal unit that much wider (see windowUnits).
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font, double widen = 1.0);
  double charWidth() const { return charWidth_; }
  double charHeight() const { return charHeight_; }

  int x(int du) const;  // horizontal dialog units to pixels (rounded)
  int y(int du) const;
  QRect rect(const Rect& du) const;  // w/h of 0 stay 0 ("as large as the content needs")
  QSize size(int w, int h) const { return { x(w), y(h) }; }
  // Pixels back to dialog units (for moves and resizes the person makes).
  int duX(int px) const;
  int duY(int px) const;
  Rect toDu(const QRect& px) const;

 private:
  double charWidth_ = 6;
  double charHeight_ = 13;
};

// The side of a button's icon in a button `height` pixels high (0: as high as it needs).
int buttonIconSide(int height);

// The font a window's controls inherit: the resource's, else the platform's dialog font.
QFont windowFont(const WindowResource& resource);

// The dialog units a window is laid out in. A text the designer saw whole in their face may be
// wider in the face that stands in for it; then the window's horizontal unit grows, by at most
// kMostWiden, until every button's caption fits its designed width and every one-line label or
// prompt ends before the control at its right on the same line, so every place and size keeps
// its proportion to the others. A window whose texts fit keeps its font's units.
inline constexpr double kMostWiden = 1.4;
DialogUnits windowUnits(const WindowResource& resource);

}  // namespace kelvo::ui::qt
