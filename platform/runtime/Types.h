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

// STRING and CSTRING hold text; every other type a number, a date or a time.
constexpr bool isText(FieldType t) { return t == FieldType::String || t == FieldType::CString; }
constexpr bool isReal(FieldType t) { return t == FieldType::Real || t == FieldType::Decimal; }
// The characters a text field declared with `size` holds: CSTRING(n) keeps n-1, its n-th
// byte held the end mark.
constexpr int textChars(FieldType t, int size) { return t == FieldType::CString ? size - 1 : size; }

// A field's value seen from outside its buffer. monostate is NULL; dates and times
// travel as int64 day numbers / times, decimals as double.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace kelvo::rt
