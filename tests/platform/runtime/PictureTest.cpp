/*
 * Checks display pictures in both directions: parse turns a text such as "@n6.1" into a Picture,
 * format turns a Value into the text shown, and read turns typed text back into a Value or an
 * error. The table-driven helpers parse a fresh picture for every row, so no state passes between
 * cases. What cannot be shown becomes a row of hashes as wide as the picture, while what cannot be
 * read comes back as a null value with a message. One test joins both directions by reading back
 * the dates that format produced.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"

namespace kelvo::rt {
namespace {

// Throws on a bad picture instead of dereferencing an empty optional, so a typo in a table fails
// that test with the picture's text.
Picture pic(std::string_view text) {
  auto p = Picture::parse(text);
  if (!p) throw std::invalid_argument("bad picture in test: " + std::string(text));
  return *p;
}

std::int64_t day(int y, int m, int d) { return dateFromYmd(y, m, d); }

// Names the held alternative as well as its content, because an int 3 and a real 3 are different
// Values and a failure message must tell them apart.
std::string show(const Value& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return "int " + std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return "real " + std::to_string(*d);
  if (auto* s = std::get_if<std::string>(&v)) return "text '" + *s + "'";
  return "null";
}

// For numbers the width counts the whole field, point and sign included. Dates and times have a
// fixed width from their layout: 8 for a two-digit year, 10 for a four-digit one, 5 for hours and
// minutes.
TEST(PictureParseTest, readsTheKnownPicturesWithOrWithoutTheAt) {
  struct Case {
    std::string_view text;
    Picture::Kind kind;
    int width, decimals;
    bool sign, zero;
  } cases[] = {
    { "@s12", Picture::Kind::Text, 12, 0, false, false },     { "S2", Picture::Kind::Text, 2, 0, false, false },
    { "@n6.1", Picture::Kind::Number, 6, 1, false, false },   { "n6.1", Picture::Kind::Number, 6, 1, false, false },
    { "@n-9.0", Picture::Kind::Number, 9, 0, true, false },   { "@N05", Picture::Kind::Number, 5, 0, false, true },
    { "@n05", Picture::Kind::Number, 5, 0, false, true },     { "@N5", Picture::Kind::Number, 5, 0, false, false },
    { "@n14.2", Picture::Kind::Number, 14, 2, false, false }, { "@D5.", Picture::Kind::Date, 8, 0, false, false },
    { "d6.", Picture::Kind::Date, 10, 0, false, false },      { "@t1", Picture::Kind::Time, 5, 0, false, false },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    auto p = Picture::parse(c.text);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind(), c.kind);
    EXPECT_EQ(p->width(), c.width);
    EXPECT_EQ(p->decimals(), c.decimals);
    EXPECT_EQ(p->signShown(), c.sign);
    EXPECT_EQ(p->zeroFilled(), c.zero);
  }
  // The text is kept with a leading "@" even when the picture was given without one.
  EXPECT_EQ(pic("n-9.0").text(), "@n-9.0");
}

TEST(PictureParseTest, refusesUnknownPictures) {
  // The whole text must be used up, so trailing characters are refused. So are a zero or missing
  // width, an excessive one, and "@n2.2", whose two columns cannot hold a point and two decimals.
  for (std::string_view bad : { "", "@", "@x3", "@s", "@s0", "@sx", "@n", "@n0", "@n6.", "@n6.1x", "@n2.2", "@n-",
                                "@d9", "@d", "@d5x", "@t2", "@t", "@s12@", "@n9999999" }) {
    SCOPED_TRACE(std::string(bad));
    EXPECT_FALSE(Picture::parse(bad).has_value());
  }
}

struct FormatCase {
  std::string_view picture;
  Value value;
  std::string_view shown;
};

// Formats each value with its own picture; the trace gives picture and value, since the failing
// line is the same for every row.
void expectFormats(std::initializer_list<FormatCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + show(c.value));
    EXPECT_EQ(pic(c.picture).format(c.value), c.shown);
  }
}

// The width counts characters, not bytes: "ñan" is three characters in four bytes. Trailing blanks
// are dropped after the cut, and numbers appear in their shortest form without padding.
TEST(PictureFormatTest, textIsCutToItsWidthInCharacters) {
  expectFormats({
      { "@s12", std::string("MAQ-0001-ABCD-99"), "MAQ-0001-ABC" },
      { "@s3", std::string("ñandú"), "ñan" },
      { "@s5", std::string("AB   "), "AB" },
      { "@s5", std::string(""), "" },
      { "@s4", std::int64_t{ 42 }, "42" },
      { "@s4", 2.5, "2.5" },
      { "@s4", Value{}, "" },
  });
}

// Rounding comes before padding and before the choice of sign, so -0.04 with one decimal becomes
// 0.0 without a minus. Numeric text is converted like a number, while empty text and null show
// nothing.
TEST(PictureFormatTest, numbersAreRoundedAndRightAligned) {
  expectFormats({
      { "@n6.1", 12.34, "  12.3" },
      { "@n6.1", 12.35, "  12.4" },
      { "@n8.2", 2.675, "    2.68" },
      { "@n8", 2.5, "       3" },
      { "@n8", -2.5, "      -3" },
      { "@n10", std::int64_t{ 0 }, "         0" },
      { "@n6.1", std::int64_t{ 7 }, "   7.0" },
      { "@n14.2", 1234567.891, "    1234567.89" },
      { "@n-9.0", -1234.0, "    -1234" },
      { "@n-9.0", std::int64_t{ 1234 }, "     1234" },
      { "@n6.1", -0.04, "   0.0" },  // rounds to zero: no sign
      { "@n6.1", std::string("3.25"), "   3.3" },
      { "@n6.1", std::string(""), "" },
      { "@n6.1", Value{}, "" },
  });
}

// The sign takes a column even when the picture does not ask for one. In three columns -5 fits as
// " -5", but -100 needs four and becomes hashes; with zero fill the minus comes first, then the
// zeros.
TEST(PictureFormatTest, negativeNumbersNeverShowAsPositive) {
  expectFormats({
      { "@n3", std::int64_t{ -5 }, " -5" },
      { "@n6.1", -2.25, "  -2.3" },
      { "@n3", std::int64_t{ -100 }, "###" },
      { "@N05", std::int64_t{ -42 }, "-0042" },
  });
}

TEST(PictureFormatTest, leadingZeroWidthFillsWithZeros) {
  expectFormats({
      { "@N05", std::int64_t{ 42 }, "00042" },
      { "@n05", std::int64_t{ 7 }, "00007" },
      { "@N05", std::int64_t{ 12345 }, "12345" },
      { "@N5", std::int64_t{ 42 }, "   42" },
  });
}

// The fit is judged on the rounded text: 9999.94 becomes 9999.9, exactly six characters, while
// 99999.96 becomes 100000.0, which is eight. NaN and text that is no number also end as hashes.
TEST(PictureFormatTest, numberTooWideShowsHashesNeverCutDigits) {
  expectFormats({
      { "@n3", std::int64_t{ 1234 }, "###" },
      { "@N05", std::int64_t{ 123456 }, "#####" },
      { "@n6.1", 99999.96, "######" },  // rounds to 100000.0
      { "@n6.1", 9999.94, "9999.9" },
      { "@n8", 1e300, "########" },
      { "@n6.1", std::nan(""), "######" },
      { "@n6.1", std::string("abc"), "######" },
  });
}

// Zero, null and empty text mean no date and show blank. Numbers outside the valid range and
// impossible ISO dates show hashes instead, so bad data stays visible.
TEST(PictureFormatTest, datesShowDayMonthYearAndZeroShowsBlank) {
  expectFormats({
      { "@D5.", day(2024, 2, 1), "01.02.24" },
      { "@d5.", day(1999, 12, 31), "31.12.99" },
      { "@D6.", day(2024, 2, 1), "01.02.2024" },
      { "@d6.", day(1801, 1, 1), "01.01.1801" },
      { "@d6/", day(2024, 2, 1), "01/02/2024" },
      { "@d6.", std::string("2024-02-01"), "01.02.2024" },
      { "@D5.", std::int64_t{ 0 }, "" },
      { "@D5.", Value{}, "" },
      { "@D6.", std::string(""), "" },
      { "@D5.", std::int64_t{ -3 }, "########" },
      { "@D6.", std::int64_t{ kLastDate + 1 }, "##########" },
      { "@D6.", std::string("2024-02-30"), "##########" },
  });
}

// Seconds and hundredths are dropped, not rounded, so 23:59:59.99 stays 23:59. Midnight shows
// 00:00 while a stored 0 shows blank, so the stored value of midnight must differ from 0.
TEST(PictureFormatTest, timesShowHoursAndMinutesAndZeroShowsBlank) {
  expectFormats({
      { "@t1", std::int64_t{ timeFromHms(8, 5, 59) }, "08:05" },
      { "@t1", std::int64_t{ timeFromHms(0, 0) }, "00:00" },
      { "@t1", std::int64_t{ timeFromHms(23, 59, 59, 99) }, "23:59" },
      { "@t1", std::int64_t{ 0 }, "" },
      { "@t1", std::int64_t{ kLastTime + 1 }, "#####" },
  });
}

struct ReadCase {
  std::string_view picture;
  std::string_view typed;
  Value value;
};

// Comparing Values also compares the alternative they hold, so a row fails when the number is
// right but arrives as a double instead of an int64.
void expectReads(std::initializer_list<ReadCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " '" + std::string(c.typed) + "'");
    const auto r = pic(c.picture).read(c.typed);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.value, c.value) << show(r.value);
  }
}

// The message must end with the typed text unchanged, and a refusal must carry a null value, so
// that a caller cannot mistake it for a real zero.
void expectRefusals(std::string_view picture, std::string_view prefix, std::initializer_list<std::string_view> typed) {
  for (auto t : typed) {
    SCOPED_TRACE(std::string(picture) + " '" + std::string(t) + "'");
    const auto r = pic(picture).read(t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.value, Value{});
    EXPECT_EQ(r.error, std::string(prefix) + std::string(t));
  }
}

// The picture's separator and year length govern output only: dot, slash and dash are all read,
// with two or four year digits. Blank input reads as 0, the value that shows blank.
TEST(PictureReadTest, datesAcceptWhatAPersonTypes) {
  const Value feb1 = day(2024, 2, 1);
  expectReads({
      { "@d5.", "01.02.24", feb1 },
      { "@d5.", "1.2.2024", feb1 },
      { "@d6.", "1/2/24", feb1 },
      { "@d6.", "1-2-24", feb1 },
      { "@d6.", "  01.02.2024 ", feb1 },
      { "@d6.", "29.02.24", day(2024, 2, 29) },
      { "@d6.", "29.02.2000", day(2000, 2, 29) },
      { "@d6.", "31.12.9999", day(9999, 12, 31) },
      { "@d6.", "1.1.1801", day(1801, 1, 1) },
      { "@d5.", "", std::int64_t{ 0 } },
      { "@d5.", "   ", std::int64_t{ 0 } },
  });
}

// Years 00 to 49 belong to the 2000s and 50 to 99 to the 1900s.
TEST(PictureReadTest, twoDigitYearsPivotAtFifty) {
  expectReads({
      { "@d5.", "1.1.00", day(2000, 1, 1) },
      { "@d5.", "31.12.49", day(2049, 12, 31) },
      { "@d5.", "1.1.50", day(1950, 1, 1) },
      { "@d5.", "31.12.99", day(1999, 12, 31) },
  });
}

// The rows cover days missing from the month (1900 was no leap year), dates before 1801, years of
// one, three or five digits, mixed separators such as "1.2/24", and blanks used as separators.
TEST(PictureReadTest, impossibleDatesAreRefusedNotGuessed) {
  expectRefusals(
      "@d5.", "Fecha inválida: ",
      { "31.02.24", "00.13.24", "29.02.23", "29.02.1900", "32.01.24", "0.1.24", "1.0.24", "31.12.1800", "1.2", "1.2.3",
        "1.2.024", "1.2.20245", "123.1.24", "a.b.c", "1.2/24", "1..24", "1.2.24x", "1 2 24" });
}

TEST(PictureReadTest, datesReadBackWhatTheyShow) {
  const Picture full = pic("@d6.");
  const Picture shortYear = pic("@d5.");
  const Date pivotFrom = dateFromYmd(1950, 1, 1), pivotTo = dateFromYmd(2049, 12, 31);
  // The step of 97 samples the full range, keeping the run short while still meeting varied days
  // and months.
  for (Date d = kFirstDate; d <= kLastDate; d += 97) {
    ASSERT_EQ(full.read(full.format(std::int64_t{ d })).value, Value{ std::int64_t{ d } }) << d;
  }
  // Only these hundred years survive a two-digit year; a date outside them would read back in
  // another century. The span is small enough to try each day.
  for (Date d = pivotFrom; d <= pivotTo; ++d) {
    ASSERT_EQ(shortYear.read(shortYear.format(std::int64_t{ d })).value, Value{ std::int64_t{ d } }) << d;
  }
}

// A picture with decimals yields a double and one without yields an int64, both rounded half away
// from zero to the picture's places. Blank input gives zero of the matching type, and digits may
// be missing on one side of the point.
TEST(PictureReadTest, numbersAcceptSignAndEitherDecimalSeparator) {
  expectReads({
      { "@n8.2", "12.5", 12.5 },
      { "@n8.2", "12,5", 12.5 },
      { "@n8.2", "-3.456", -3.46 },
      { "@n8.2", "-3.455", -3.46 },
      { "@n8.2", "+7", 7.0 },
      { "@n8.2", "  42  ", 42.0 },
      { "@n8.2", "-.5", -0.5 },
      { "@n8.2", "3.", 3.0 },
      { "@n8.2", "", 0.0 },
      { "@n8", "2.5", std::int64_t{ 3 } },
      { "@n8", "-2.5", std::int64_t{ -3 } },
      { "@n8", "-0", std::int64_t{ 0 } },
      { "@n3", "-99", std::int64_t{ -99 } },
      { "@n3", "999", std::int64_t{ 999 } },
      { "@N05", "00042", std::int64_t{ 42 } },
      { "@n-9.0", "-1234", std::int64_t{ -1234 } },
      { "@n3", "", std::int64_t{ 0 } },
  });
}

// Exponents, hexadecimal, digit grouping and a second separator are refused, so a general number
// parser that accepts "1e5" or "0x10" would not do here.
TEST(PictureReadTest, numbersThatAreNotNumbersAreRefused) {
  expectRefusals("@n8.2", "Número inválido: ",
                 { "1x", "abc", "1.2.3", "1,2.3", "--1", "+-1", "-", ".", "1 000", "1e5", "0x10", "½" });
}

// The limit applies to the rounded value: "999.5" becomes 1000, too wide for three columns.
// "-9999.9" needs seven columns of six. The nineteen digits would fit in forty columns and even in
// an int64, so a digit limit applies besides the width.
TEST(PictureReadTest, numbersThatWouldNotShowAreRefused) {
  expectRefusals("@n3", "Número demasiado grande: ", { "1234", "-100", "999.5" });
  expectRefusals("@n6.1", "Número demasiado grande: ", { "99999.95", "-9999.9" });
  expectRefusals("@n40", "Número demasiado grande: ", { "1234567890123456789" });
}

// Seconds are accepted although the picture does not show them, and they are kept in the value.
// The hour may have one digit.
TEST(PictureReadTest, timesAcceptHoursAndMinutes) {
  expectReads({
      { "@t1", "08:30", std::int64_t{ timeFromHms(8, 30) } },
      { "@t1", "8:30", std::int64_t{ timeFromHms(8, 30) } },
      { "@t1", "0:00", std::int64_t{ timeFromHms(0, 0) } },
      { "@t1", "23:59", std::int64_t{ timeFromHms(23, 59) } },
      { "@t1", "23:59:30", std::int64_t{ timeFromHms(23, 59, 30) } },
      { "@t1", "", std::int64_t{ 0 } },
  });
  // Minutes need two digits, so "8:5" is refused; the colon is required, and 24:00 does not count
  // as midnight.
  expectRefusals("@t1", "Hora inválida: ",
                 { "25:00", "24:00", "8:60", "830", "8:5", "8:", ":30", "123:00", "8.30", "8:30:60", "x" });
}

// Leading blanks belong to the text and count towards the width; trailing ones are dropped.
TEST(PictureReadTest, textIsCutToTheWidthLikeTheField) {
  expectReads({
      { "@s12", "MAQ-0001-ABCD-99", std::string("MAQ-0001-ABC") },
      { "@s3", "ñandú", std::string("ñan") },
      { "@s5", " AB  ", std::string(" AB") },
      { "@s5", "", std::string("") },
  });
}

}  // namespace
}  // namespace kelvo::rt
