#pragma once
// The variable behind an entry or a display: the control shows get() through its picture,
// and an accepted typed text, read through the picture, is stored with set().
// Bindings are used only on the window's own thread, so they may refer to thread_local
// record buffers.
//
//   window.bind(window.find("?GLO:FECHA_D"), ui::bindVariable(GLO_FECHA_D));   // rt::Long
//   window.bind(n, ui::bindVariable(MSI.DESCRIPCION));                        // rt::CString<41>
//   window.bind(n, ui::bindFunctions([&] { return field.get(); },
//                                    [&](const rt::Value& v) { return field.set(v); }));

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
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
  virtual ~Binding() = default;
  virtual rt::Value get() const = 0;
  // False when the variable cannot hold the value (too large a number for its type,
  // text for a number); the variable is then left unchanged.
  virtual bool set(const rt::Value& value) = 0;
};

class FunctionBinding : public Binding {
 public:
  FunctionBinding(std::function<rt::Value()> get, std::function<bool(const rt::Value&)> set)
      : get_(std::move(get)), set_(std::move(set)) {}
  rt::Value get() const override { return get_(); }
  bool set(const rt::Value& value) override { return set_ ? set_(value) : false; }

 private:
  std::function<rt::Value()> get_;
  std::function<bool(const rt::Value&)> set_;
};

inline std::unique_ptr<Binding> bindFunctions(std::function<rt::Value()> get,
                                              std::function<bool(const rt::Value&)> set = {}) {
  return std::make_unique<FunctionBinding>(std::move(get), std::move(set));
}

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
class VariableBinding : public Binding {
 public:
  explicit VariableBinding(T& var) : var_(var) {}

  rt::Value get() const override {
    if constexpr (std::is_same_v<T, bool>) {
      return std::int64_t{ var_ ? 1 : 0 };
    } else if constexpr (std::is_integral_v<T>) {
      return static_cast<std::int64_t>(var_);
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<double>(var_);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return var_;
    } else if constexpr (TextVariable<T>) {
      return std::string(var_.view());
    } else {
      return var_.toDouble();
    }
  }

  bool set(const rt::Value& value) override {
    if constexpr (std::is_same_v<T, bool>) {
      auto n = numberOf(value);
      if (!n) return false;
      var_ = *n != 0;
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
      var_ = static_cast<T>(whole);
      return true;
    } else if constexpr (std::is_floating_point_v<T>) {
      auto n = numberOf(value);
      if (!n) return false;
      var_ = static_cast<T>(*n);
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      var_ = rt::textOf(value);
      return true;
    } else if constexpr (TextVariable<T>) {
      var_.assign(rt::textOf(value));
      return true;
    } else {
      auto n = numberOf(value);
      if (!n) return false;
      return var_.assign(*n);
    }
  }

 private:
  T& var_;
};

}  // namespace detail

// A binding to a plain variable: integers (rt::Byte, rt::Short, rt::Long, rt::Date, ...),
// floating point, std::string, rt::CString<N> / rt::String<N>, rt::Decimal<B, P>.
// The variable must outlive the window.
template <class T>
requires std::is_integral_v<T> || std::is_floating_point_v<T> || std::is_same_v<T, std::string> ||
    detail::TextVariable<T> || detail::DecimalVariable<T>
        std::unique_ptr<Binding> bindVariable(T& var) {
  return std::make_unique<detail::VariableBinding<T>>(var);
}

}  // namespace kelvo::ui
