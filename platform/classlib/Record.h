#pragma once
// A record buffer seen field by field: the table managers read rows into buffers and the
// by-name lookup reaches fields through this, whatever the buffer's struct.

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/classlib/TableDecl.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Types.h"

namespace kelvo::classlib {

// Shortest text that reads back as the same double.
std::string realText(double value);
// Whole-text number readings (blanks around allowed); nullopt-like false when not a number.
bool parseInteger(std::string_view text, std::int64_t& out);
bool parseReal(std::string_view text, double& out);

// Field member <-> rt::Value. Text takes any value (as text, cut to its size); numbers take
// numbers that fit (an integer field takes only whole numbers in its range) and refuse
// the rest, keeping their old value. monostate (NULL) clears the field.
template <rt::TextField T>
rt::Value fieldValue(const T& field) {
  return std::string(field.view());
}
template <class T>
requires std::integral<T> rt::Value fieldValue(const T& field) { return static_cast<std::int64_t>(field); }
inline rt::Value fieldValue(const double& field) { return field; }

template <rt::TextField T>
bool assignField(T& field, const rt::Value& value) {
  if (auto* s = std::get_if<std::string>(&value))
    field.assign(*s);
  else if (auto* i = std::get_if<std::int64_t>(&value))
    field.assign(std::to_string(*i));
  else if (auto* d = std::get_if<double>(&value))
    field.assign(realText(*d));
  else
    field.assign(std::string_view{});
  return true;
}
template <class T>
requires std::integral<T>
bool assignField(T& field, const rt::Value& value) {
  std::int64_t v = 0;
  if (auto* i = std::get_if<std::int64_t>(&value)) {
    v = *i;
  } else if (auto* d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d) || std::trunc(*d) != *d || std::fabs(*d) > 9.2e18) return false;
    v = static_cast<std::int64_t>(*d);
  } else if (auto* s = std::get_if<std::string>(&value)) {
    if (!parseInteger(*s, v)) return false;
  }
  if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
      v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
    return false;
  field = static_cast<T>(v);
  return true;
}
inline bool assignField(double& field, const rt::Value& value) {
  if (auto* i = std::get_if<std::int64_t>(&value))
    field = static_cast<double>(*i);
  else if (auto* d = std::get_if<double>(&value))
    field = *d;
  else if (auto* s = std::get_if<std::string>(&value)) {
    double v = 0;
    if (!parseReal(*s, v)) return false;
    field = v;
  } else
    field = 0;
  return true;
}

// The field's value into `into`, reusing the room of a text `into` already holds (a list
// builds each row's queue fields in the storage of the row before).
template <rt::TextField T>
void fieldValueInto(const T& field, rt::Value& into) {
  if (auto* s = std::get_if<std::string>(&into))
    s->assign(field.view());
  else
    into = std::string(field.view());
}
template <class T>
void fieldValueInto(const T& field, rt::Value& into) {
  into = fieldValue(field);
}

struct FieldAccessor {
  rt::Value (*get)(const void* record) = nullptr;
  bool (*set)(void* record, const rt::Value& value) = nullptr;  // false: refused, field unchanged
  void (*read)(const void* record, rt::Value& into) = nullptr;  // as get; optional
};

template <class Record, auto Member>
constexpr FieldAccessor accessorOf() {
  return FieldAccessor{
    [](const void* r) -> rt::Value { return fieldValue(static_cast<const Record*>(r)->*Member); },
    [](void* r, const rt::Value& v) -> bool { return assignField(static_cast<Record*>(r)->*Member, v); },
    [](const void* r, rt::Value& into) { fieldValueInto(static_cast<const Record*>(r)->*Member, into); },
  };
}

// One buffer: its declaration, where it lives, and an accessor per declared field.
class RecordRef {
 public:
  RecordRef() = default;
  RecordRef(const TableDecl* decl, void* data, const FieldAccessor* fields, void (*clear)(void*))
      : decl_(decl), data_(data), fields_(fields), clear_(clear) {}

  const TableDecl& decl() const { return *decl_; }
  void* data() const { return data_; }
  std::size_t size() const { return decl_->fields.size(); }
  rt::Value get(std::size_t field) const { return fields_[field].get(data_); }
  void read(std::size_t field, rt::Value& into) const {
    if (fields_[field].read)
      fields_[field].read(data_, into);
    else
      into = get(field);
  }
  bool set(std::size_t field, const rt::Value& value) const { return fields_[field].set(data_, value); }
  const FieldAccessor& accessor(std::size_t field) const { return fields_[field]; }
  void clear() const { clear_(data_); }

  class Snapshot;

 private:
  const TableDecl* decl_ = nullptr;
  void* data_ = nullptr;
  const FieldAccessor* fields_ = nullptr;
  void (*clear_)(void*) = nullptr;
};

// Every field's value, to put back when a multi-field change must not half-happen.
class RecordRef::Snapshot {
 public:
  Snapshot(const RecordRef& ref) : ref_(ref) {  // NOLINT: taken from a buffer
    values_.reserve(ref.size());
    for (std::size_t i = 0; i < ref.size(); ++i) values_.push_back(ref.get(i));
  }
  void restore() const {
    for (std::size_t i = 0; i < values_.size(); ++i) ref_.set(i, values_[i]);
  }

 private:
  RecordRef ref_;
  std::vector<rt::Value> values_;
};

}  // namespace kelvo::classlib
