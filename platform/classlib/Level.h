#pragma once
// Level codes: what the class library's operations return instead of raising errors.

namespace kelvo::classlib::Level {
inline constexpr int Benign = 0;  // go on
inline constexpr int Fatal = 3;   // stop: the operation failed
inline constexpr int Notify = 5;  // handled / filtered / no (more) rows
}  // namespace kelvo::classlib::Level
