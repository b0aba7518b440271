#pragma once
// Field types of the data model and the value a field is read or written as.

#include <cstdint>
#include <string>
#include <variant>

namespace kelvo::rt {

using Byte = std::uint8_t;
using Short = std::int16_t;
using Long = std::int32_t;
using Real = double;

// A day number (see Date.h for the origin); 0 = no date.
using Date = std::int32_t;
// Hundredths of a second after midnight plus 1, so that midnight is 1; 0 = no time.
using Time = std::int32_t;

enum class FieldType { Byte, Short, Long, Real, Date, Time, String, CString, Decimal };

// A field's value seen from outside its buffer. monostate is NULL; dates and times
// travel as int64 day numbers / times, decimals as double.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

}  // namespace kelvo::rt
