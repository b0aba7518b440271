/*
 * Converts between day numbers, calendar dates, packed times and their ISO text. Dates pass
 * through a day count based on 1970: daysFromCivil and civilFromDays do the calendar arithmetic,
 * and kOrigin shifts that count to the day numbers callers see. dateFromYmd and timeFromHms hold
 * the range checks and answer 0 for impossible input, so the ISO readers check only the shape of
 * the text and then test for 0.
 */
#include "platform/runtime/Date.h"

#include <chrono>
#include <ctime>

namespace kelvo::rt {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar (H. Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years start in March here, so the leap day comes last and needs no special case: January and
  // February belong to the year before.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: the 153/5 slope gives the month lengths, with April starting at 31 and May
  // at 61.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Makes 1970-01-01 come out as 0: era 4 and day 135080 of that era give 584388 + 135080 =
  // 719468.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

Ymd civilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365; otherwise the last days of a long era would
  // spill into a year too many.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return { static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d) };
}

// Comes to -61727, so 1801-01-01, at -61726, becomes day 1.
const long long kOrigin = daysFromCivil(1800, 12, 31);

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must already be 1 to 12, because it indexes the table unchecked.
int daysInMonth(int y, int m) {
  static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `n` digits at `pos`.
bool digitsAt(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

std::tm localNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

Date dateFromYmd(int year, int month, int day) {
  if (year < 1801 || year > 9999 || month < 1 || month > 12) return 0;
  // Runs after the month check, which daysInMonth relies on.
  if (day < 1 || day > daysInMonth(year, month)) return 0;
  return static_cast<Date>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kOrigin);
}

bool isValidDate(Date date) { return date >= kFirstDate && date <= kLastDate; }

Ymd ymdFromDate(Date date) {
  if (!isValidDate(date)) return {};
  return civilFromDays(kOrigin + date);
}

// A list binds and shows dates by the thousand: written digit by digit, a tenth of what a
// formatted print costs.
std::string isoFromDate(Date date) {
  if (!isValidDate(date)) return {};
  const Ymd ymd = ymdFromDate(date);
  char iso[10];  // years 1801 to 9999: always four digits
  putTwoDigits(iso, ymd.year / 100);
  putTwoDigits(iso + 2, ymd.year % 100);
  iso[4] = '-';
  putTwoDigits(iso + 5, ymd.month);
  iso[7] = '-';
  putTwoDigits(iso + 8, ymd.day);
  return std::string(iso, sizeof iso);
}

std::optional<Date> dateFromIso(std::string_view text) {
  if (text.empty()) return Date{ 0 };
  int y = 0, m = 0, d = 0;
  // The size test stands before text[4] and text[7] are read, so short text such as "2024" is
  // refused without reading past its end.
  if (!digitsAt(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !digitsAt(text, 5, 2, m) || text[7] != '-' ||
      !digitsAt(text, 8, 2, d))
    return std::nullopt;
  if (text.size() > 10 && text[10] != 'T' && text[10] != ' ') return std::nullopt;
  const Date date = dateFromYmd(y, m, d);
  // 0 here means an impossible date, such as "0000-00-00", and not the "no date" that empty text
  // gives.
  if (date == 0) return std::nullopt;
  return date;
}

Date today() {
  const std::tm tm = localNow();
  return dateFromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int dayOfWeek(Date date) {
  if (!isValidDate(date)) return -1;
  // Day 0, 31 December 1800, was a Wednesday.
  return (date + 3) % 7;
}

Time timeFromHms(int hour, int minute, int second, int hundredths) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || hundredths < 0 ||
      hundredths > 99)
    return 0;
  // The added 1 keeps midnight apart from "no time": 00:00 gives 1 and 23:59:59.99 gives
  // 8,640,000. hmsFromTime takes it off again.
  return ((hour * 60 + minute) * 60 + second) * 100 + hundredths + 1;
}

bool isValidTime(Time time) { return time >= 1 && time <= kLastTime; }

Hms hmsFromTime(Time time) {
  if (!isValidTime(time)) return {};
  int t = time - 1;
  Hms hms;
  hms.hundredths = t % 100;
  t /= 100;
  hms.second = t % 60;
  t /= 60;
  hms.minute = t % 60;
  hms.hour = t / 60;
  return hms;
}

std::string isoFromTime(Time time) {
  if (!isValidTime(time)) return {};
  const Hms hms = hmsFromTime(time);
  char iso[8];
  putTwoDigits(iso, hms.hour);
  iso[2] = ':';
  putTwoDigits(iso + 3, hms.minute);
  iso[5] = ':';
  putTwoDigits(iso + 6, hms.second);
  return std::string(iso, sizeof iso);
}

std::optional<Time> timeFromIso(std::string_view text) {
  if (text.empty()) return Time{ 0 };
  int h = 0, m = 0, s = 0, f = 0;
  if (!digitsAt(text, 0, 2, h) || text.size() < 5 || text[2] != ':' || !digitsAt(text, 3, 2, m)) return std::nullopt;
  std::size_t pos = 5;
  if (pos < text.size()) {
    if (text[pos] != ':' || !digitsAt(text, pos + 1, 2, s)) return std::nullopt;
    pos += 3;
    if (pos < text.size()) {
      if (text[pos] != '.' || pos + 1 == text.size()) return std::nullopt;
      // Hundredths from the first two fraction digits; finer digits are dropped.
      for (std::size_t i = pos + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        if (i < pos + 3) f = f * 10 + (text[i] - '0');
      }
      // A single fraction digit is tenths: ".5" becomes 50 hundredths, while ".257" has already
      // become 25.
      if (text.size() == pos + 2) f *= 10;
    }
  }
  const Time time = timeFromHms(h, m, s, f);
  if (time == 0) return std::nullopt;
  return time;
}

Time now() {
  using namespace std::chrono;
  const std::tm tm = localNow();
  const auto cs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000 / 10;
  // A leap second can report 60, which timeFromHms would turn into "no time", so it counts as 59.
  return timeFromHms(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, static_cast<int>(cs));
}

}  // namespace kelvo::rt
