/*
 * Turns a picture such as "@N10.2" or "@D6/" into a Picture, which then works both ways: format()
 * writes a stored value as text, and read() turns typed text into a value or an error message.
 * Dates and times travel as day numbers and hundredths through Date.h, and decimals through the
 * scaled integers of Decimal.h. Number text given to format() goes through read() first, so typed
 * and stored numbers follow the same rounding and width rules. A number, date or time that cannot
 * be shown comes out as a full width of "#".
 */
#include "platform/runtime/Picture.h"

#include <charconv>
#include <cmath>

#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"

namespace kelvo::rt {
namespace {

constexpr int kMaxTextWidth = 65535;
constexpr int kMaxNumberWidth = 40;

// ASCII digits only. Bytes of UTF-8 letters may be negative as char, which std::isdigit does not
// allow; here they just answer false.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Reads a run of digits at `pos` into `out`; false when there is none or it is absurdly long.
bool number(std::string_view s, std::size_t& pos, int& out, std::size_t& len) {
  const std::size_t start = pos;
  while (pos < s.size() && isDigit(s[pos])) ++pos;
  len = pos - start;
  // Six digits always fit an int, so the conversion below cannot overflow. `pos` has moved past
  // the digits even on failure, so callers must give up then.
  if (len == 0 || len > 6) return false;
  out = 0;
  std::from_chars(s.data() + start, s.data() + pos, out);
  return true;
}

std::string hashes(int width) { return std::string(static_cast<std::size_t>(width), '#'); }

// Shortest text that reads back as the same double, so 0.1 shows as "0.1" and not as its long
// binary expansion.
std::string shortestText(double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// A typed number split into its parts; false when it is not a number.
struct TypedNumber {
  bool negative = false;
  std::string intDigits;   // may be empty (".5")
  std::string fracDigits;  // may be empty ("3." / "3")
};

bool splitNumber(std::string_view s, TypedNumber& n) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) n.negative = s[i++] == '-';
  while (i < s.size() && isDigit(s[i])) n.intDigits += s[i++];
  // Point and comma both mark the decimals and there is no grouping: "1,234" is 1.234, and
  // "1.234,5" fails because text is left over at the comma.
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    ++i;
    while (i < s.size() && isDigit(s[i])) n.fracDigits += s[i++];
  }
  // Needs at least one digit on either side, so "-" or "." alone is not a number.
  return i == s.size() && !(n.intDigits.empty() && n.fracDigits.empty());
}

Picture::Parsed refused(std::string error) { return { false, {}, std::move(error) }; }

}  // namespace

// The "@" and the blanks around the picture are optional, and the letter may be in either case.
// Anything not understood gives nullopt rather than a partly filled picture.
std::optional<Picture> Picture::parse(std::string_view picture) {
  std::string_view s = trim(picture);
  if (!s.empty() && s.front() == '@') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;

  Picture p;
  p.text_ = "@" + std::string(s);
  const char letter = s.front();
  std::size_t pos = 1;
  std::size_t len = 0;
  switch (letter) {
    case 's':
    case 'S':
      p.kind_ = Kind::Text;
      if (!number(s, pos, p.width_, len) || p.width_ < 1 || p.width_ > kMaxTextWidth) return std::nullopt;
      break;
    case 'n':
    case 'N':
      p.kind_ = Kind::Number;
      if (pos < s.size() && s[pos] == '-') {
        p.sign_ = true;
        ++pos;
      }
      // Only looks at the zero without consuming it, since it is also the first digit of the
      // width: "N04" means width 4, filled with zeros, and shows 42 as "0042".
      if (pos < s.size() && s[pos] == '0') p.zeroFill_ = true;
      if (!number(s, pos, p.width_, len) || p.width_ < 1 || p.width_ > kMaxNumberWidth) return std::nullopt;
      if (pos < s.size() && s[pos] == '.') {
        ++pos;
        if (!number(s, pos, p.decimals_, len) || p.decimals_ > 15) return std::nullopt;
        // Room for at least "0." and the decimals.
        if (p.decimals_ > 0 && p.width_ < p.decimals_ + 2) return std::nullopt;
      }
      break;
    case 'd':
    case 'D':
      p.kind_ = Kind::Date;
      if (pos >= s.size() || (s[pos] != '5' && s[pos] != '6')) return std::nullopt;
      // D6 shows the year with four digits and is 10 wide; D5 shows two and is 8 wide.
      p.fourDigitYear_ = s[pos++] == '6';
      p.width_ = p.fourDigitYear_ ? 10 : 8;
      p.separator_ = '/';
      if (pos < s.size() && (s[pos] == '.' || s[pos] == '/' || s[pos] == '-')) p.separator_ = s[pos++];
      break;
    case 't':
    case 'T':
      p.kind_ = Kind::Time;
      if (pos >= s.size() || s[pos++] != '1') return std::nullopt;
      p.width_ = 5;
      break;
    default:
      return std::nullopt;
  }
  // Leftover characters refuse the whole picture, so "@S10.2" and "@T1x" are not read as "@S10"
  // and "@T1".
  if (pos != s.size()) return std::nullopt;
  return p;
}

std::string Picture::format(const Value& value) const {
  if (std::holds_alternative<std::monostate>(value)) return {};

  switch (kind_) {
    case Kind::Text: {
      // Declared outside the branches because `text` is only a view: it must outlive them when the
      // value is a number.
      std::string number;
      std::string_view text;
      if (auto* str = std::get_if<std::string>(&value))
        text = *str;
      else if (auto* i = std::get_if<std::int64_t>(&value))
        text = number = std::to_string(*i);
      else
        text = number = shortestText(std::get<double>(value));
      return std::string(clip(text.substr(0, utf8LeftBytes(text, static_cast<std::size_t>(width_)))));
    }

    case Kind::Number: {
      std::string text;  // "-12.30"
      if (auto* i = std::get_if<std::int64_t>(&value)) {
        // Whole numbers stay out of double, which would lose digits beyond 2^53. The decimals are
        // added as plain zeros.
        text = textFromScaled(*i, 0);
        if (decimals_ > 0) text += "." + std::string(static_cast<std::size_t>(decimals_), '0');
      } else if (auto* d = std::get_if<double>(&value)) {
        text = formatFixed(*d, decimals_);
      } else {
        const auto& str = std::get<std::string>(value);
        // Blank text shows as blank, although read() would make it 0.
        if (trim(str).empty()) return {};
        const Parsed parsed = read(str);
        if (!parsed.ok) return hashes(width_);
        // read() yields an integer or a double, so this call takes one of the branches above and
        // goes no deeper.
        return format(parsed.value);
      }
      if (text.empty()) return hashes(width_);  // NaN, infinity
      // The width counts the sign and the point: in "@N5.2", 12.3 fits as "12.30", but -12.3 needs
      // six places and shows "#####".
      if (text.size() > static_cast<std::size_t>(width_)) return hashes(width_);
      const std::size_t pad = static_cast<std::size_t>(width_) - text.size();
      // Zeros go between the sign and the digits: -1.5 in "@N06.2" becomes "-01.50", not "0-1.50".
      if (zeroFill_)
        text.insert(text.front() == '-' ? 1 : 0, pad, '0');
      else
        text.insert(0, pad, ' ');
      return text;
    }

    case Kind::Date: {
      Date date = 0;
      if (auto* i = std::get_if<std::int64_t>(&value)) {
        if (*i == 0) return {};
        // Tested on the 64-bit value, before the cast to Date could change it.
        if (*i < kFirstDate || *i > kLastDate) return hashes(width_);
        date = static_cast<Date>(*i);
      } else if (auto* d = std::get_if<double>(&value)) {
        if (*d == 0) return {};
        // Written as a negated range so that NaN, for which each comparison is false, also ends
        // here and never reaches the cast. Day numbers with a fraction are refused too.
        if (!(*d >= kFirstDate && *d <= kLastDate) || std::floor(*d) != *d) return hashes(width_);
        date = static_cast<Date>(*d);
      } else {
        // Text values are expected in the stored ISO form, not in the form this picture shows.
        const auto iso = dateFromIso(trim(std::get<std::string>(value)));
        if (!iso) return hashes(width_);
        if (*iso == 0) return {};
        date = *iso;
      }
      const Ymd ymd = ymdFromDate(date);
      char out[10];  // "dd/mm/yyyy" or "dd/mm/yy"
      putTwoDigits(out, ymd.day);
      out[2] = separator_;
      putTwoDigits(out + 3, ymd.month);
      out[5] = separator_;
      if (!fourDigitYear_) {
        putTwoDigits(out + 6, ymd.year % 100);
        return std::string(out, 8);
      }
      putTwoDigits(out + 6, ymd.year / 100);
      putTwoDigits(out + 8, ymd.year % 100);
      return std::string(out, sizeof out);
    }

    case Kind::Time: {
      Time time = 0;
      if (auto* i = std::get_if<std::int64_t>(&value)) {
        if (*i == 0) return {};
        if (*i < 1 || *i > kLastTime) return hashes(width_);
        time = static_cast<Time>(*i);
      } else if (auto* d = std::get_if<double>(&value)) {
        if (*d == 0) return {};
        if (!(*d >= 1 && *d <= kLastTime) || std::floor(*d) != *d) return hashes(width_);
        time = static_cast<Time>(*d);
      } else {
        const auto iso = timeFromIso(trim(std::get<std::string>(value)));
        if (!iso) return hashes(width_);
        if (*iso == 0) return {};
        time = *iso;
      }
      // Seconds are dropped, not rounded, so 23:59:59 shows as "23:59" and never as a 24th hour.
      const Hms hms = hmsFromTime(time);
      char out[5];  // "hh:mm"
      putTwoDigits(out, hms.hour);
      out[2] = ':';
      putTwoDigits(out + 3, hms.minute);
      return std::string(out, sizeof out);
    }
  }
  return {};
}

Picture::Parsed Picture::read(std::string_view typed) const {
  switch (kind_) {
    // Text is never refused; what exceeds the width is cut.
    case Kind::Text:
      return { true, std::string(clip(utf8Left(typed, static_cast<std::size_t>(width_)))), {} };

    case Kind::Number: {
      const std::string_view t = trim(typed);
      // Blank reads as zero, in the same type a typed number gets: an integer without decimals, a
      // double with them.
      if (t.empty()) return decimals_ == 0 ? Parsed{ true, std::int64_t{ 0 }, {} } : Parsed{ true, 0.0, {} };
      TypedNumber n;
      if (!splitNumber(t, n)) return refused("Número inválido: " + std::string(t));

      // Round half away from zero on the typed digits themselves: exact, no binary artefacts.
      const auto places = static_cast<std::size_t>(decimals_);
      // Digits are lined up as a scaled integer without the point. With two places, "3,5" becomes
      // "350", and "2.675" gives "267", which the following 5 raises to "268".
      std::string digits = n.intDigits + n.fracDigits.substr(0, std::min(places, n.fracDigits.size()));
      if (n.fracDigits.size() < places) digits.append(places - n.fracDigits.size(), '0');
      if (n.fracDigits.size() > places && n.fracDigits[places] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        // The carry ran through all digits: "9.995" went from "999" to "000" and now becomes
        // "1000", shown as 10.00.
        if (i == 0)
          digits.insert(digits.begin(), '1');
        else
          ++digits[i - 1];
      }
      const auto first = digits.find_first_not_of('0');
      digits = first == std::string::npos ? "" : digits.substr(first);
      // What rounds to zero loses its sign, so "-0.001" with two places gives a plain 0.
      const bool negative = n.negative && !digits.empty();

      // What the picture would show must fit its width, so a stored number always shows.
      const std::size_t intLen = std::max<std::size_t>(digits.size() > places ? digits.size() - places : 0, 1);
      const std::size_t shown = (negative ? 1 : 0) + intLen + (places > 0 ? places + 1 : 0);
      // The digit limit counts separately because a picture may be up to 40 wide, more than the
      // 64-bit integer below can hold.
      if (shown > static_cast<std::size_t>(width_) || digits.size() > kMaxDecimalDigits)
        return refused("Número demasiado grande: " + std::string(t));

      std::int64_t scaled = 0;
      if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), scaled);
      if (negative) scaled = -scaled;
      if (decimals_ == 0) return { true, scaled, {} };
      // Dividing by the power of ten could round once more; this gives the double nearest to the
      // typed decimal.
      return { true, doubleFromScaled(scaled, decimals_), {} };
    }

    case Kind::Date: {
      const std::string_view t = trim(typed);
      if (t.empty()) return { true, std::int64_t{ 0 }, {} };
      const std::string error = "Fecha inválida: " + std::string(t);
      int parts[3] = { 0, 0, 0 };
      std::size_t lens[3] = { 0, 0, 0 };
      char sep = 0;
      std::size_t pos = 0;
      // Day, month, year, in that order. The separator need not be the picture's own, only the
      // same one twice: "1-2-24" reads under "@D6/", but "1-2/24" does not.
      for (int k = 0; k < 3; ++k) {
        if (k > 0) {
          if (pos >= t.size()) return refused(error);
          const char c = t[pos];
          if (c != '.' && c != '/' && c != '-') return refused(error);
          if (sep != 0 && c != sep) return refused(error);  // one separator throughout
          sep = c;
          ++pos;
        }
        if (!number(t, pos, parts[k], lens[k])) return refused(error);
      }
      // The lengths are kept because the value alone cannot tell "24" from "0024": the first goes
      // through the pivot below, the second is the year 24, which dateFromYmd refuses.
      if (pos != t.size() || lens[0] > 2 || lens[1] > 2 || (lens[2] != 2 && lens[2] != 4)) return refused(error);
      int year = parts[2];
      // 49 becomes 2049 and 50 becomes 1950.
      if (lens[2] == 2) year += year < 50 ? 2000 : 1900;  // the two-digit-year pivot
      const Date date = dateFromYmd(year, parts[1], parts[0]);
      if (date == 0) return refused(error);
      return { true, std::int64_t{ date }, {} };
    }

    case Kind::Time: {
      const std::string_view t = trim(typed);
      if (t.empty()) return { true, std::int64_t{ 0 }, {} };
      const std::string error = "Hora inválida: " + std::string(t);
      int h = 0, m = 0, sec = 0;
      std::size_t pos = 0, len = 0;
      if (!number(t, pos, h, len) || len > 2) return refused(error);
      if (pos >= t.size() || t[pos++] != ':') return refused(error);
      // Minutes need both digits while the hour may have one: "9:05" reads, "9:5" does not.
      if (!number(t, pos, m, len) || len != 2) return refused(error);
      // Seconds are optional to type and are kept in the value, even though the picture does not
      // show them.
      if (pos < t.size()) {
        if (t[pos++] != ':') return refused(error);
        if (!number(t, pos, sec, len) || len != 2) return refused(error);
      }
      if (pos != t.size()) return refused(error);
      const Time time = timeFromHms(h, m, sec);
      // Catches well-formed but impossible times such as "24:00". Midnight is 1, so a typed "0:00"
      // passes and stays distinct from blank input.
      if (time == 0) return refused(error);
      return { true, std::int64_t{ time }, {} };
    }
  }
  return refused("Formato desconocido: " + text_);
}

}  // namespace kelvo::rt
