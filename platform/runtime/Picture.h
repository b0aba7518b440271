#pragma once
// Display pictures: how a control or list column shows a value, and how it reads what a
// person types into it.
//
//   @sN / @SN        text in N characters (cut to N, trailing blanks not shown)
//   @nW[.D] / @NW[.D] a number W characters wide with D decimals (none when ".D" is missing),
//                    right-aligned; a '-' after the n ("@n-9.0") asks for the sign; a leading
//                    zero in the width ("@N05") fills with zeros instead of blanks.
//   @d5. / @D5.      date dd.mm.yy;   @d6. / @D6. date dd.mm.yyyy (the character after the
//                    5/6 is the separator: '.', '/' or '-'; none means '/')
//   @t1 / @T1        time hh:mm
// The leading @ is optional (window definitions write "n6.1", the lists "@n6.1").
//
// Showing numbers:
//   - rounded half away from zero to D decimals (see Decimal.h), '.' as the point, no grouping;
//   - a negative number always shows its '-', with or without the '-' in the picture: a
//     picture must never show a negative number as positive. A number that rounds to zero
//     shows no sign;
//   - a number that does not fit in W characters (sign and point included) shows as W '#'.
//     Digits are never cut.
// Showing dates and times: a zero date / time shows blank; a day number or time outside the
//   valid range shows '#' over the picture's width rather than a wrong date.
// NULL (monostate) shows blank in every picture.
//
// Reading what a person typed:
//   - text: cut to N characters, trailing blanks dropped (leading ones kept);
// (blanks around numbers, dates and times are ignored)
//   - numbers: optional '+'/'-', digits with at most one decimal separator, '.' or ','
//     ("1.5", "1,5", "-.5", "3."); rounded half away from zero to D decimals; empty reads as 0.
//     A value is an int64 when D is 0, a double otherwise. Refused: anything else
//     ("Número inválido: 1x"), and numbers that would not fit the picture
//     ("Número demasiado grande: 12345" for @n3), so a stored number always shows.
//   - dates: day, month and year separated by '.', '/' or '-' (01.02.24, 1.2.2024, 1/2/24,
//     1-2-24); a two-digit year 00-49 is 2000-2049 and 50-99 is 1950-1999; a four-digit year
//     must lie in 1801..9999. Impossible dates (31.02.24, 00.13.24, 29.02.23) are refused with
//     "Fecha inválida: <text>", never corrected. Empty reads as date 0.
//   - times: hh:mm or h:mm (optionally :ss), 00:00..23:59; "Hora inválida: 25:00" otherwise.
//     Empty reads as time 0.

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Types.h"

namespace kelvo::rt {

class Picture {
 public:
  enum class Kind { Text, Number, Date, Time };

  // nullopt for a picture this system does not know ("@x3", "@n", "@d9", "@s0").
  static std::optional<Picture> parse(std::string_view picture);

  // What the control shows.
  std::string format(const Value& value) const;

  struct Parsed {
    bool ok = false;
    Value value;
    std::string error;  // Spanish, for the user; empty when ok
  };
  // What a person typed, read as this picture's value (see the header comment).
  Parsed read(std::string_view typed) const;

  Kind kind() const { return kind_; }
  // Characters the picture shows: N for text, W for numbers, 8 / 10 for dates, 5 for times.
  int width() const { return width_; }
  int decimals() const { return decimals_; }
  bool signShown() const { return sign_; }  // '-' in a number picture
  bool zeroFilled() const { return zeroFill_; }
  bool fourDigitYear() const { return fourDigitYear_; }
  char separator() const { return separator_; }
  // The picture as written, with its leading @ ("@n-9.0").
  const std::string& text() const { return text_; }

 private:
  Picture() = default;

  Kind kind_ = Kind::Text;
  int width_ = 0;
  int decimals_ = 0;
  bool sign_ = false;
  bool zeroFill_ = false;
  bool fourDigitYear_ = false;
  char separator_ = '.';
  std::string text_;
};

}  // namespace kelvo::rt
