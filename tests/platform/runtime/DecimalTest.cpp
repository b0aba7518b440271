/*
 * Checks decimals held as whole numbers scaled by a power of ten, so that 2.68 with two places is
 * 268. The rounding tests work on free functions that take the number of places as an argument,
 * one turning a double into a scaled number or nothing, another writing text. The later tests
 * store values in Decimal, whose template arguments fix its bytes and places, and read them back
 * scaled, as text or as a double. Storing answers true or false, and a refusal must leave the
 * stored number as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/runtime/Decimal.h"

namespace kelvo::rt {
namespace {

TEST(DecimalRoundingTest, roundsHalfAwayFromZeroOnTheShortestDecimalForm) {
  struct Case {
    double value;
    int places;
    std::int64_t scaled;
  } cases[] = {
    { 2.675, 2, 268 },      { -2.675, 2, -268 },     { 1.005, 2, 101 }, { -1.005, 2, -101 }, { 0.125, 2, 13 },
    { -0.125, 2, -13 },     { 2.5, 0, 3 },           { -2.5, 0, -3 },   { 0.5, 0, 1 },       { -0.5, 0, -1 },
    { 1.45, 1, 15 },        { -1.45, 1, -15 },       { 2.4999, 0, 2 },  { -2.4999, 0, -2 },  { 0.1 + 0.2, 2, 30 },
    { 1.0 / 3.0, 4, 3333 }, { 0.0, 2, 0 },           { -0.0, 2, 0 },    { 0.004, 2, 0 },     { -0.004, 2, 0 },
    { 9.995, 2, 1000 },     { 123456.0, 0, 123456 }, { 1e-300, 2, 0 },  { 0.05, 1, 1 },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " places " + std::to_string(c.places));
    EXPECT_EQ(scaledFromDouble(c.value, c.places, 18), c.scaled);
  }
}

// Every decimal k / 10^(places + 1) (the double nearest to it, whose shortest form it is) is
// rounded as the decimal: its hundredths and thousandths ending in 5 away from zero, the rest
// to the nearer. Near a half or not, whatever the path the rounding takes.
TEST(DecimalRoundingTest, everyDecimalOfOneDigitMoreRoundsAsTheDecimalDoes) {
  for (int places : { 0, 1, 2, 3 }) {
    // One power more than the places kept, so that n carries exactly one digit to round away.
    const auto power = static_cast<std::int64_t>(std::pow(10, places + 1));
    // The third start makes the carry run through the whole number: 999'999'999'995 becomes
    // 100'000'000'000.
    for (std::int64_t k : { std::int64_t{ 0 }, std::int64_t{ 1 }, std::int64_t{ 999'999'999'995 } })
      for (std::int64_t n = k; n < k + 30'000; ++n) {
        const double value = static_cast<double>(n) / static_cast<double>(power);
        // n is not negative here, so adding 5 before the integer division rounds a half up: 25
        // gives 3, 24 gives 2.
        const std::int64_t expected = (n + 5) / 10;
        ASSERT_EQ(scaledFromDouble(value, places, 18), expected) << n << " / " << power;
        ASSERT_EQ(scaledFromDouble(-value, places, 18), -expected) << "-" << n << " / " << power;
        ASSERT_EQ(formatFixed(value, places), textFromScaled(expected, places)) << n << " / " << power;
      }
  }
}

TEST(DecimalRoundingTest, refusesWhatDoesNotFitOrIsNotANumber) {
  EXPECT_EQ(scaledFromDouble(999.95, 1, 4), std::nullopt);  // rounds to 1000.0: five digits
  // The largest number four digits can hold with one place.
  EXPECT_EQ(scaledFromDouble(999.94, 1, 4), 9999);
  EXPECT_EQ(scaledFromDouble(1e30, 0, 18), std::nullopt);
  EXPECT_EQ(scaledFromDouble(std::nan(""), 2, 18), std::nullopt);
  EXPECT_EQ(scaledFromDouble(std::numeric_limits<double>::infinity(), 2, 18), std::nullopt);
}

// A value that rounds to zero loses its minus sign, and 1e20 must still be written in full
// although it exceeds a 64-bit integer.
TEST(DecimalRoundingTest, formatFixedWritesRoundedPlainText) {
  struct Case {
    double value;
    int places;
    std::string_view text;
  } cases[] = {
    { 1234.5, 0, "1235" }, { -1234.5, 0, "-1235" }, { 2.675, 2, "2.68" },  { -0.004, 2, "0.00" },
    { 0.05, 2, "0.05" },   { -0.5, 1, "-0.5" },     { 12.3, 3, "12.300" }, { 1e20, 0, "100000000000000000000" },
    { 5e-324, 2, "0.00" }, { 0.0, 0, "0" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(formatFixed(c.value, c.places), c.text);
  }
  EXPECT_EQ(formatFixed(std::nan(""), 2), "");
}

// Five bytes hold 2 * 5 - 1 = 9 digits, one of them after the point, hence the limit of
// 99'999'999.9 on either side of zero.
TEST(DecimalTest, holdsTwoDigitsPerByteLessOne) {
  EXPECT_EQ((Decimal<5, 1>::digits), 9);
  EXPECT_EQ((Decimal<5, 1>::maxScaled()), 999'999'999);
  Decimal<5, 1> hours;
  EXPECT_TRUE(hours.assign(99'999'999.9));
  EXPECT_EQ(hours.scaled(), 999'999'999);
  EXPECT_TRUE(hours.assign(-99'999'999.9));
}

TEST(DecimalTest, storingASumRoundsHalfAwayFromZero) {
  Decimal<5, 1> hours;
  // 7.25 is exact in binary, so this is a true half: 72.5 tenths become 73.
  ASSERT_TRUE(hours.assign(3.125 + 4.125));
  EXPECT_EQ(hours.scaled(), 73);
  ASSERT_TRUE(hours.assign(-7.25));
  EXPECT_EQ(hours.scaled(), -73);
  EXPECT_EQ(hours.toString(), "-7.3");
  EXPECT_DOUBLE_EQ(hours.toDouble(), -7.3);
  Decimal<7, 2> money;
  ASSERT_TRUE(money.assign(2.675));
  EXPECT_EQ(money.toString(), "2.68");
}

TEST(DecimalTest, overflowIsRefusedAndKeepsTheOldValue) {
  Decimal<2, 1> small;  // three digits: -99.9 .. 99.9
  ASSERT_TRUE(small.assign(12.3));
  EXPECT_FALSE(small.assign(99.95));  // would round to 100.0
  EXPECT_FALSE(small.assign(-99.95));
  EXPECT_FALSE(small.assign(100));
  EXPECT_FALSE(small.assign(std::nan("")));
  EXPECT_FALSE(small.assignScaled(1000));
  EXPECT_EQ(small.scaled(), 123);
  EXPECT_TRUE(small.assign(99.94));
  EXPECT_EQ(small.scaled(), 999);
  // 99.9 + 99.9 = 199.8 needs four digits, so the sum is refused as an assignment would be.
  EXPECT_FALSE(small.add(small));
  EXPECT_EQ(small.scaled(), 999);
}

TEST(DecimalTest, wholeNumbersAreExact) {
  Decimal<9, 0> big;  // 17 digits, beyond a double's exact integers
  // A double holds whole numbers exactly up to 2^53, about 9.007e15, so a detour through one could
  // change the last digits.
  ASSERT_TRUE(big.assign(12'345'678'901'234'567LL));
  EXPECT_EQ(big.scaled(), 12'345'678'901'234'567LL);
  EXPECT_FALSE(big.assign(123'456'789'012'345'678LL));
  Decimal<3, 2> places;
  ASSERT_TRUE(places.assign(-7));
  EXPECT_EQ(places.scaled(), -700);
  EXPECT_TRUE(places.assign(999u));
  EXPECT_FALSE(places.assign(1000u));  // five digits, two of them places: 999.99 at most
  EXPECT_EQ(places.scaled(), 99900);
}

TEST(DecimalTest, sumsOfDecimalsAreExact) {
  Decimal<5, 1> total, tenth;
  ASSERT_TRUE(tenth.assign(0.1));
  // Each step adds the scaled 1, so ten of them give exactly 10; adding the double 0.1 ten times
  // ends just below 1.0.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(total.add(tenth));
  EXPECT_EQ(total.scaled(), 10);
  EXPECT_EQ(total.toDouble(), 1.0);
}

TEST(DecimalTest, scaledValuesConvertToTheNearestDouble) {
  EXPECT_EQ(doubleFromScaled(268, 2), 2.68);
  EXPECT_EQ(doubleFromScaled(-1, 1), -0.1);
  EXPECT_EQ(textFromScaled(-5, 3), "-0.005");
  // The smallest 64-bit integer has no positive counterpart in its type, so the digits can't be
  // had by simply negating it first.
  EXPECT_EQ(textFromScaled(std::numeric_limits<std::int64_t>::min(), 0), "-9223372036854775808");
}

}  // namespace
}  // namespace kelvo::rt
