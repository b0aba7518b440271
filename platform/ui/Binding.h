#pragma once
// A value that something shows or fills: the variable behind an entry or a display (the
// control shows get() through its picture, and an accepted typed text, read through the
// picture, is stored with set()), and, as classlib::ValueSource, whatever a list takes a
// range, check, locator or total from. One small value type: a getter and, when the value
// can be written, a setter. Used only on the window's own thread, so it may refer to
// thread_local record buffers.
//
//   window.bind(window.find("?GLO:FECHA_D"), ui::bindVariable(GLO_FECHA_D));   // rt::Long
//   window.bind(n, ui::bindVariable(MSI.DESCRIPCION));                        // rt::CString<41>
//   window.bind(n, ui::Binding([&] { return field.get(); },
//                              [&](const rt::Value& v) { return field.set(v); }));

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/runtime/Text.h"
#include "platform/runtime/Types.h"

namespace kelvo::ui {

class Binding {
 public:
  Binding() = default;  // none: reads as NULL, refuses to be set
  explicit Binding(std::function<rt::Value()> get, std::function<bool(const rt::Value&)> set = {})
      : get_(std::move(get)), set_(std::move(set)) {}

  explicit operator bool() const { return static_cast<bool>(get_); }
  rt::Value get() const { return get_ ? get_() : rt::Value{}; }
  // False when the variable cannot hold the value (too large a number for its type, text for
  // a number) or cannot be set at all; the variable is then left unchanged.
  bool set(const rt::Value& value) const { return set_ ? set_(value) : false; }
  bool settable() const { return static_cast<bool>(set_); }

 private:
  std::function<rt::Value()> get_;
  std::function<bool(const rt::Value&)> set_;
};

namespace detail {

template <class T>
concept TextVariable = requires(T& t, std::string_view s) {
  { std::as_const(t).view() } -> std::convertible_to<std::string_view>;
  t.assign(s);
};
template <class T>
concept DecimalVariable = requires(T& t, double d) {
  { std::as_const(t).toDouble() } -> std::convertible_to<double>;
  { t.assign(d) } -> std::convertible_to<bool>;
};

// A number from a Value, or nothing when the value is text.
inline std::optional<double> numberOf(const rt::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return 0.0;
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v)) return *d;
  return std::nullopt;
}

template <class T>
rt::Value variableValue(const T& var) {
  if constexpr (std::is_same_v<T, bool>) {
    return std::int64_t{ var ? 1 : 0 };
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<std::int64_t>(var);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(var);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return var;
  } else if constexpr (TextVariable<T>) {
    return std::string(var.view());
  } else {
    return var.toDouble();
  }
}

template <class T>
bool assignVariable(T& var, const rt::Value& value) {
  if constexpr (std::is_same_v<T, bool>) {
    auto n = numberOf(value);
    if (!n) return false;
    var = *n != 0;
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    std::int64_t whole = 0;
    if (auto* i = std::get_if<std::int64_t>(&value)) {
      whole = *i;
    } else if (auto* d = std::get_if<double>(&value)) {
      if (!std::isfinite(*d)) return false;
      const double r = std::round(*d);
      if (r < -9.2e18 || r > 9.2e18) return false;
      whole = static_cast<std::int64_t>(r);
    } else if (!std::holds_alternative<std::monostate>(value)) {
      return false;
    }
    if (whole < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (whole > 0 && static_cast<std::uint64_t>(whole) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
      return false;
    var = static_cast<T>(whole);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    auto n = numberOf(value);
    if (!n) return false;
    var = static_cast<T>(*n);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    var = rt::textOf(value);
    return true;
  } else if constexpr (TextVariable<T>) {
    var.assign(rt::textOf(value));
    return true;
  } else {
    auto n = numberOf(value);
    if (!n) return false;
    return var.assign(*n);
  }
}

}  // namespace detail

// A binding to a plain variable: integers (rt::Byte, rt::Short, rt::Long, rt::Date, ...),
// floating point, std::string, rt::CString<N> / rt::String<N>, rt::Decimal<B, P>.
// The variable must outlive the window.
template <class T>
requires std::is_integral_v<T> || std::is_floating_point_v<T> || std::is_same_v<T, std::string> ||
    detail::TextVariable<T> || detail::DecimalVariable<T>
        Binding bindVariable(T& var) {
  return Binding([&var] { return detail::variableValue(var); },
                 [&var](const rt::Value& v) { return detail::assignVariable(var, v); });
}

}  // namespace kelvo::ui
