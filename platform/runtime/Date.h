#pragma once
// Day numbers and times.
//
// Origin: day number N is the N-th day after 31 December 1800, so 1 January 1801 is day 1
// (and 31 December 9999 is day 2,994,623). 0 means "no date". Calendar: proleptic
// Gregorian. Valid dates run from 1801-01-01 to 9999-12-31; anything else is not a date and
// converts to 0 / is refused. Day numbers compare and subtract as days.

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Types.h"

namespace kelvo::rt {

inline constexpr Date kFirstDate = 1;       // 1801-01-01
inline constexpr Date kLastDate = 2994623;  // 9999-12-31

struct Ymd {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const Ymd&) const = default;
};

// 0 when the date is impossible (31 February) or outside 1801..9999.
Date dateFromYmd(int year, int month, int day);
// {0, 0, 0} for 0 or a day number outside the valid range.
Ymd ymdFromDate(Date date);
bool isValidDate(Date date);  // 1 .. kLastDate

// Writes 0..99 as two digits at `at` (dates and times are written with it, into a buffer
// made into a string once).
inline void putTwoDigits(char* at, int n) {
  at[0] = static_cast<char>('0' + n / 10);
  at[1] = static_cast<char>('0' + n % 10);
}

// "YYYY-MM-DD", the form dates are stored in; "" for 0 (or an invalid day number).
std::string isoFromDate(Date date);
// "" -> 0; "YYYY-MM-DD", optionally followed by a time part after 'T' or a blank (ignored,
// for datetime text written by other tools). nullopt for anything else or an impossible date.
std::optional<Date> dateFromIso(std::string_view text);

// Today's date on the local clock.
Date today();
// 0 = Sunday .. 6 = Saturday; -1 for no date.
int dayOfWeek(Date date);

// Times. 0 = no time; midnight is 1; the last valid time is 23:59:59.99 (8,640,000).
inline constexpr Time kLastTime = 8640000;

struct Hms {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  bool operator==(const Hms&) const = default;
};

// 0 when out of range (hour 0-23, minute 0-59, second 0-59, hundredths 0-99).
Time timeFromHms(int hour, int minute, int second = 0, int hundredths = 0);
// {0, 0, 0, 0} for 0 or an invalid time.
Hms hmsFromTime(Time time);
bool isValidTime(Time time);  // 1 .. kLastTime

// "HH:MM:SS"; "" for 0 (or an invalid time).
std::string isoFromTime(Time time);
// "" -> 0; "HH:MM" or "HH:MM:SS" (optionally ".ff"); nullopt for anything else.
std::optional<Time> timeFromIso(std::string_view text);
// The current time on the local clock.
Time now();

}  // namespace kelvo::rt
