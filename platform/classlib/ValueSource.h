#pragma once
// Where a list takes a value from, or puts one: a variable (`&GLO().FECHA_D`, `&LOC_ES`), a
// field of a record buffer (`&dt40::MSI().PERIOD`), a by-name reference (anything with
// get()/set(rt::Value), such as the data module's FieldRef), a constant ("P", 5), or a
// function. Ranges, record checks, locators, queue fields and totals are declared with these.
//
// A pointer is read when the list uses it (when it resets, or row by row), never when it is
// declared, so the variable's current value counts. The variable must outlive the list; a
// record buffer field belongs to the thread that declared it, as the list does.
//
// It is a ui::Binding with these ways in, so a window binds an entry to one as it is.

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/classlib/Record.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Types.h"
#include "platform/ui/Binding.h"

namespace kelvo::classlib {

// A decimal of the runtime (rt::Decimal<B, P>): read as a double, stored rounding.
template <class T>
concept DecimalVariable = requires(T& t, const T& c, double d) {
  { c.toDouble() } -> std::same_as<double>;
  { t.assign(d) } -> std::same_as<bool>;
  { c.scaled() } -> std::same_as<std::int64_t>;
};

template <class T>
concept PlainVariable = rt::TextField<T> ||(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>) ||
                        std::same_as<T, double>;

// Something with rt::Value get() (and optionally bool set(const rt::Value&)).
template <class T>
concept ValueLike = requires(const T& t) {
  { t.get() } -> std::same_as<rt::Value>;
}
&&!std::is_pointer_v<T>;

class ValueSource : public ui::Binding {
 public:
  ValueSource() = default;                                               // none: reads as NULL, refuses to be set
  ValueSource(ui::Binding binding) : ui::Binding(std::move(binding)) {}  // NOLINT

  template <PlainVariable T>
  ValueSource(T* variable)  // NOLINT: a variable is given by its address
      : Binding([variable] { return fieldValue(*variable); },
                [variable](const rt::Value& v) { return assignField(*variable, v); }) {}
  template <PlainVariable T>
  ValueSource(const T* variable)  // NOLINT
      : Binding([variable] { return fieldValue(*variable); }) {}

  template <DecimalVariable T>
  ValueSource(T* variable)  // NOLINT
      : Binding([variable] { return rt::Value{ variable->toDouble() }; },
                [variable](const rt::Value& v) {
                  if (auto* d = std::get_if<double>(&v)) return variable->assign(*d);
                  if (auto* i = std::get_if<std::int64_t>(&v)) return variable->assign(static_cast<double>(*i));
                  if (std::holds_alternative<std::monostate>(v)) return variable->assign(0.0);
                  return false;
                }) {}

  template <ValueLike T>
  ValueSource(T reference)  // NOLINT: a by-name field reference, kept by value
      : Binding([reference] { return reference.get(); }, setterOf(reference)) {}

  // Constants.
  ValueSource(const char* text) : ValueSource(std::string(text)) {}  // NOLINT
  ValueSource(std::string text)                                      // NOLINT
      : Binding([t = std::move(text)] { return rt::Value{ t }; }) {}
  template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>) ValueSource(I number)  // NOLINT
      : Binding([n = static_cast<std::int64_t>(number)] { return rt::Value{ n }; }) {}
  ValueSource(double number)  // NOLINT
      : Binding([number] { return rt::Value{ number }; }) {}

  // Field `field` of a record buffer.
  static ValueSource Field(RecordRef buffer, std::size_t field) {
    ValueSource s(ui::Binding([buffer, field] { return buffer.get(field); },
                              [buffer, field](const rt::Value& v) { return buffer.set(field, v); }));
    s.buffer_ = buffer;
    s.field_ = field;
    return s;
  }
  // The value into `into`; a record buffer's field reuses the room of a text `into` holds.
  void read(rt::Value& into) const {
    if (field_ != kNoField)
      buffer_.read(field_, into);
    else
      into = get();
  }
  static ValueSource Function(std::function<rt::Value()> get, std::function<bool(const rt::Value&)> set = {}) {
    return ui::Binding(std::move(get), std::move(set));
  }

 private:
  static constexpr std::size_t kNoField = static_cast<std::size_t>(-1);
  RecordRef buffer_;  // with field_, when the value is a record buffer's field (Field)
  std::size_t field_ = kNoField;

  template <class T>
  static std::function<bool(const rt::Value&)> setterOf(const T& reference) {
    if constexpr (requires(T & t, const rt::Value& v) {
                    { t.set(v) } -> std::same_as<bool>;
                  })
      return [r = reference](const rt::Value& v) mutable { return r.set(v); };
    else
      return {};
  }
};

}  // namespace kelvo::classlib
