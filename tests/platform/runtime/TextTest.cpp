/*
 * Covers fixed-size text fields and the UTF-8 helpers they depend on. CString<n> keeps at most n -
 * 1 characters and String<n> pads with blanks to n; both cut on character boundaries. Comparisons
 * ignore trailing blanks, so the two kinds can be compared with each other. The remaining tests
 * fix how characters are counted, codes ordered, letters upper-cased and Values turned into text,
 * with malformed bytes included on purpose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Text.h"

namespace kelvo::rt {
namespace {

TEST(CStringTest, sixteenCharacterEquipmentNumberKeepsFirstTwelveInCString13) {
  CString<13> number;
  number.assign("MAQ-0001-ABCD-99");  // 16 characters, as in MAQ
  EXPECT_EQ(number.str(), "MAQ-0001-ABC");
  EXPECT_EQ(number.length(), 12u);
}

// The same six letters lose two in String<4>, which uses its full size, whereas CString<13> stops
// at twelve because one place is reserved for the ending zero.
TEST(CStringTest, assigningLiteralsAndStringsCutsLikeAssign) {
  rt::CString<13> number;
  number = "ABCDEFGHIJKLMNOP";
  EXPECT_EQ(number.str(), "ABCDEFGHIJKL");
  number = std::string("X1");
  EXPECT_EQ(number.str(), "X1");
  rt::String<4> code;
  code = "AB";
  EXPECT_EQ(code.str(), "AB  ");
  code = std::string("ABCDEF");
  EXPECT_EQ(code.str(), "ABCD");
}

// Capacity is counted in characters, so three accented letters fit in CString<4> although they
// take six bytes.
TEST(CStringTest, cutCountsCharactersAndNeverSplitsOne) {
  CString<4> text("ñáéí");  // 4 characters, 8 bytes
  EXPECT_EQ(text.str(), "ñáé");
  CString<3> mixed = "añb";
  EXPECT_EQ(mixed.str(), "añ");
}

TEST(CStringTest, textShorterThanCapacityIsKeptWhole) {
  CString<13> number = "A1";
  EXPECT_EQ(number.str(), "A1");
  // The single place goes to the ending zero, so nothing can be stored.
  CString<1> none = "x";
  EXPECT_EQ(none.str(), "");
}

TEST(CStringTest, zeroByteEndsTheText) {
  // The explicit length carries the zero byte into the constructor; a view made from the bare
  // literal would already stop at "AB".
  CString<13> number(std::string_view("AB\0CD", 5));
  EXPECT_EQ(number.str(), "AB");
}

// Two characters get three blanks, so the padded text has five characters but six bytes. A field
// of blanks alone counts as empty.
TEST(StringTest, isBlankPaddedToItsSizeInCharacters) {
  String<5> code = "ñA";
  EXPECT_EQ(code.str(), "ñA   ");
  EXPECT_EQ(code.clipped(), "ñA");
  String<3> cut = "ABCDE";
  EXPECT_EQ(cut.str(), "ABC");
  String<4> empty;
  EXPECT_EQ(empty.str(), "    ");
  EXPECT_TRUE(empty.empty());
}

TEST(TextFieldTest, aDeclaredTextFieldHoldsWhatItsBufferHolds) {
  // Ties the size computed from a declared field type to the buffer's real capacity at compile
  // time: 12 characters for CString 13, 4 for String 4.
  static_assert(textChars(FieldType::CString, 13) == CString<13>::capacity);
  static_assert(textChars(FieldType::String, 4) == String<4>::capacity);
  for (FieldType t : { FieldType::String, FieldType::CString }) EXPECT_TRUE(isText(t));
  for (FieldType t : { FieldType::Byte, FieldType::Short, FieldType::Long, FieldType::Real, FieldType::Date,
                       FieldType::Time, FieldType::Decimal })
    EXPECT_FALSE(isText(t));
}

TEST(TextFieldTest, comparisonsIgnoreTrailingBlanks) {
  String<8> padded = "X1";
  CString<13> plain = "X1";
  CString<13> blanks = "X1  ";
  EXPECT_TRUE(padded == plain);
  EXPECT_TRUE(plain == padded);
  EXPECT_TRUE(blanks == plain);
  EXPECT_TRUE(plain == "X1   ");
  EXPECT_TRUE("X1" == padded);
  EXPECT_FALSE(plain == " X1");
  EXPECT_FALSE(plain == "x1");
  EXPECT_TRUE(plain < "X2");
  // Fields that differ only in trailing blanks are equal, so neither may be less than the other.
  EXPECT_FALSE(padded < plain);
}

TEST(Utf8Test, lengthCountsCharacters) {
  // A byte that does not belong to a complete sequence counts as one character, so counting always
  // moves forward: the first two bytes of a euro sign give 2. The split literals keep the letter b
  // from being read as part of the hex escape.
  struct Case {
    std::string_view text;
    std::size_t chars;
  } cases[] = {
    { "", 0 },
    { "abc", 3 },
    { "ñandú", 5 },
    { "€", 1 },
    { "😀a", 2 },
    { "\xC3", 1 },
    { "a\xFF"
      "b",
      3 },
    { "\xE2\x82", 2 },  // malformed bytes count one each
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(utf8Length(c.text), c.chars);
  }
}

// Asking for more characters than there are returns the whole text. A lone lead byte counts as a
// character by itself and does not swallow the letter after it.
TEST(Utf8Test, leftNeverSplitsAMultiByteCharacter) {
  struct Case {
    std::string_view text;
    std::size_t chars;
    std::string_view left;
  } cases[] = {
    { "ñandú", 1, "ñ" },
    { "ñandú", 4, "ñand" },
    { "ñandú", 9, "ñandú" },
    { "€uro", 1, "€" },
    { "a😀b", 2, "a😀" },
    { "abc", 0, "" },
    { "\xC3"
      "a",
      1, "\xC3" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.chars));
    EXPECT_EQ(utf8Left(c.text, c.chars), c.left);
  }
}

// Bytes must be compared as unsigned: "Ñ" starts with 0xC3 and sorts after "Z" (0x5A), but as a
// signed value it would come first. Leading blanks and case do count.
TEST(CodeCompareTest, trailingBlanksDoNotCountOtherDifferencesDo) {
  struct Case {
    std::string_view a, b;
    int order;
  } cases[] = {
    { "AB", "AB", 0 },  { "AB", "AB   ", 0 }, { "", "   ", 0 },  { "AB", " AB", 1 },
    { "AB", "ab", -1 }, { "A", "AB", -1 },    { "AB ", "A", 1 }, { "Z", "Ñ", -1 },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "|" + std::string(c.b));
    EXPECT_EQ(codeCompare(c.a, c.b), c.order);
    EXPECT_EQ(codeCompare(c.b, c.a), -c.order);
    EXPECT_EQ(codeEqual(c.a, c.b), c.order == 0);
  }
}

TEST(UpperTest, upperCasesAsciiAndSpanishAccentedLetters) {
  EXPECT_EQ(upper("ñandú güiro áéíóú abc"), "ÑANDÚ GÜIRO ÁÉÍÓÚ ABC");
  // The division sign is C3 B7, inside the range of the accented small letters; subtracting 0x20
  // as for them would turn it into the multiplication sign, C3 97.
  EXPECT_EQ(upper("÷ 1-2"), "÷ 1-2");
  EXPECT_TRUE(equalNoCase("Cuadrilla Ñ", "CUADRILLA ñ"));
  EXPECT_FALSE(equalNoCase("Cuadrilla", "Cuadrillas"));
  // Always the same answer as comparing the upper-cased texts, lead bytes and odd bytes too.
  const std::vector<std::pair<std::string, std::string>> pairs = {
    { "glo:fecha_d", "GLO:FECHA_D" },
    { "GLO:FECHA_D", "GLO:FECHA_H" },
    { "añO", "AÑo" },
    { "ÿ", "\xC3\x9F" },
    { "÷", "×" },
    { "\xC3", "\xC3" },
    { "a\xC3", "A\xC3" },
    { "\xC3"
      "a",
      "\xC3"
      "A" },
    { "\xC3\xA1", "a\xC1" },
    { "{", "[" },
    { "@", "`" },
    { "", "" },
  };
  // Uses upper as the reference instead of fixed answers. Pairs such as "{" and "[" differ by 0x20
  // like a letter and its capital but are no letters, so a comparison that just ignores that bit
  // would fail.
  for (const auto& [a, b] : pairs) EXPECT_EQ(equalNoCase(a, b), upper(a) == upper(b)) << a << " / " << b;
}

// The shortest form is the one that reads back to the same double, hence all the digits for 0.1 +
// 0.2 and no decimal point for 2.0.
TEST(TextOfTest, numbersInTheirShortestFormTextAsItIsAndNullAsNothing) {
  struct Case {
    Value value;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{ { 3.14, "3.14" },
                                          { 2.0, "2" },
                                          { -0.5, "-0.5" },
                                          { 0.1 + 0.2, "0.30000000000000004" },
                                          { std::int64_t{ -42 }, "-42" },
                                          { std::string("  a "), "  a " },
                                          { Value{}, "" } }) {
    EXPECT_EQ(textOf(c.value), c.text);
  }
}

TEST(ClipTest, dropsOnlyTrailingBlanks) {
  EXPECT_EQ(clip("  A B  "), "  A B");
  EXPECT_EQ(clip("   "), "");
}

}  // namespace
}  // namespace kelvo::rt
