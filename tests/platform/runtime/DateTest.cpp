/*
 * Pins down the number and text forms of dates and times: calendar dates become day numbers, clock
 * times become hundredths of a second, and both go to and from ISO text. Zero stands for "no
 * value" in both number forms, so valid numbers start at 1. The conversions to numbers give 0 for
 * impossible input, while the text parsers give nullopt for malformed text and 0 for empty text.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Date.h"

namespace kelvo::rt {
namespace {

TEST(DateTest, dayNumbersCountFromTheLastDayOf1800) {
  EXPECT_EQ(dateFromYmd(1801, 1, 1), 1);
  EXPECT_EQ(dateFromYmd(1801, 1, 1), kFirstDate);
  EXPECT_EQ(dateFromYmd(9999, 12, 31), kLastDate);
  // Anchors counted independently of the code under test.
  EXPECT_EQ(dateFromYmd(1900, 3, 1), 36219);
  // 169 years of 365 days make 61685, the 41 leap days of 1804 to 1968 (1900 has none) make 61726,
  // and counting from 1 gives 61727.
  EXPECT_EQ(dateFromYmd(1970, 1, 1), 61727);
  EXPECT_EQ(dateFromYmd(2000, 2, 29), 72743);
  EXPECT_EQ(dateFromYmd(2024, 2, 1), 81481);
}

TEST(DateTest, impossibleOrOutOfRangeDatesAreZero) {
  // 1900 divides by 100 but not by 400, so it has no 29 February. 1800-12-31 and 10000-01-01 lie
  // one day outside either end of the range.
  const Ymd cases[] = { { 2024, 2, 30 }, { 2023, 2, 29 }, { 1900, 2, 29 },  { 2024, 4, 31 }, { 2024, 0, 1 },
                        { 2024, 13, 1 }, { 2024, 1, 0 },  { 1800, 12, 31 }, { 10000, 1, 1 }, { 0, 0, 0 } };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    EXPECT_EQ(dateFromYmd(c.year, c.month, c.day), 0);
  }
  EXPECT_NE(dateFromYmd(2000, 2, 29), 0);
  EXPECT_NE(dateFromYmd(2024, 2, 29), 0);
}

TEST(DateTest, everyDayNumberOfTheValidRangeIsTheNextCalendarDay) {
  // Walks the calendar with its own month lengths and checks both conversions for each day.
  auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  const int monthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
  Ymd expected{ 1801, 1, 1 };
  int failures = 0;
  // Stopping at five failures keeps one wrong rule from reporting millions of days.
  for (Date d = kFirstDate; d <= kLastDate && failures < 5; ++d) {
    if (ymdFromDate(d) != expected || dateFromYmd(expected.year, expected.month, expected.day) != d) {
      ADD_FAILURE() << "day " << d << " expected " << expected.year << "-" << expected.month << "-" << expected.day;
      ++failures;
    }
    const int length = expected.month == 2 && leap(expected.year) ? 29 : monthDays[expected.month - 1];
    if (++expected.day > length) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
  // The walk steps once more after kLastDate, so this holds only if the loop covered the whole
  // range and that number is 9999-12-31.
  EXPECT_EQ(expected, (Ymd{ 10000, 1, 1 }));
}

TEST(DateTest, noDateAndInvalidDayNumbersHaveNoCalendarDate) {
  EXPECT_EQ(ymdFromDate(0), Ymd{});
  EXPECT_EQ(ymdFromDate(-5), Ymd{});
  EXPECT_EQ(ymdFromDate(kLastDate + 1), Ymd{});
  EXPECT_EQ(isoFromDate(0), "");
  // Sunday is already 0, so a missing date needs -1.
  EXPECT_EQ(dayOfWeek(0), -1);
}

TEST(DateTest, dayOfWeekStartsOnSunday) {
  EXPECT_EQ(dayOfWeek(dateFromYmd(2024, 2, 1)), 4);   // Thursday
  EXPECT_EQ(dayOfWeek(dateFromYmd(2000, 2, 29)), 2);  // Tuesday
  EXPECT_EQ(dayOfWeek(dateFromYmd(2024, 3, 3)), 0);   // Sunday
}

TEST(DateTest, isoTextRoundTripsAndRejectsMalformedText) {
  EXPECT_EQ(isoFromDate(dateFromYmd(1801, 1, 1)), "1801-01-01");
  EXPECT_EQ(isoFromDate(dateFromYmd(2024, 2, 9)), "2024-02-09");
  EXPECT_EQ(isoFromDate(dateFromYmd(2000, 11, 30)), "2000-11-30");
  EXPECT_EQ(isoFromDate(kLastDate), "9999-12-31");
  EXPECT_EQ(dateFromIso("2024-02-09"), dateFromYmd(2024, 2, 9));
  EXPECT_EQ(dateFromIso("2024-02-09T10:30:00"), dateFromYmd(2024, 2, 9));
  EXPECT_EQ(dateFromIso("2024-02-09 00:00:00"), dateFromYmd(2024, 2, 9));
  // Empty text is a valid "no date", distinct from the nullopt of the malformed texts below.
  EXPECT_EQ(dateFromIso(""), Date{ 0 });
  for (std::string_view bad : { "2024-02-30", "2024-2-9", "20240209", "2024/02/09", "09.02.2024", "1800-12-31",
                                "2024-02-09x", "abcd-ef-gh" }) {
    SCOPED_TRACE(std::string(bad));
    EXPECT_EQ(dateFromIso(bad), std::nullopt);
  }
}

TEST(DateTest, todayIsAValidDate) { EXPECT_TRUE(isValidDate(today())); }

TEST(TimeTest, timesAreHundredthsAfterMidnightPlusOne) {
  EXPECT_EQ(timeFromHms(0, 0), 1);
  EXPECT_EQ(timeFromHms(0, 0, 1), 101);
  // 3600 seconds of 100 hundredths, plus the 1 that midnight itself has.
  EXPECT_EQ(timeFromHms(1, 0), 360001);
  EXPECT_EQ(timeFromHms(23, 59, 59, 99), kLastTime);
  EXPECT_EQ(hmsFromTime(timeFromHms(8, 5, 7, 42)), (Hms{ 8, 5, 7, 42 }));
  for (auto [h, m, s] : { std::tuple{ 24, 0, 0 }, { -1, 0, 0 }, { 8, 60, 0 }, { 8, 0, 60 } }) {
    EXPECT_EQ(timeFromHms(h, m, s), 0);
  }
  EXPECT_EQ(hmsFromTime(0), Hms{});
  EXPECT_EQ(hmsFromTime(kLastTime + 1), Hms{});
}

TEST(TimeTest, isoTimeTextRoundTrips) {
  EXPECT_EQ(isoFromTime(timeFromHms(8, 5, 7)), "08:05:07");
  // The text stops at whole seconds: kLastTime holds 99 hundredths, which are lost here.
  EXPECT_EQ(isoFromTime(kLastTime), "23:59:59");
  EXPECT_EQ(isoFromTime(timeFromHms(10, 40, 0)), "10:40:00");
  EXPECT_EQ(isoFromTime(0), "");
  EXPECT_EQ(timeFromIso("08:05:07"), timeFromHms(8, 5, 7));
  EXPECT_EQ(timeFromIso("08:05"), timeFromHms(8, 5));
  // Fraction digits count by place, so ".5" is 50 hundredths, not 5.
  EXPECT_EQ(timeFromIso("08:05:07.5"), timeFromHms(8, 5, 7, 50));
  EXPECT_EQ(timeFromIso("08:05:07.123456"), timeFromHms(8, 5, 7, 12));
  EXPECT_EQ(timeFromIso(""), Time{ 0 });
  for (std::string_view bad : { "24:00", "8:05", "08:60", "08:05:", "08:05:07.", "08-05", "x" }) {
    SCOPED_TRACE(std::string(bad));
    EXPECT_EQ(timeFromIso(bad), std::nullopt);
  }
  EXPECT_TRUE(isValidTime(now()));
}

}  // namespace
}  // namespace kelvo::rt
