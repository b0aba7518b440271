#pragma once
// Locators: typing on a list moves it to the first row whose locator field starts with the
// typed text (or, when none does, to the first row after where it would be), by a keyset
// seek on the sort order. A locator belongs to the sort order added just before it.
//
//   list.AddSortOrder(nullptr, "ARE:ARELLAVE");
//   list.AddLocator(locator);
//   locator.Init(0, "ARE:AREA", false, list);   // no locator entry, field, ignore-case flag
//
// The components of the order before the locator field keep the selected row's values
// (a ranged component: its range value), as the original key-set locate does. A locator
// entry (control given to Init) locates by the field's value when the entry is accepted.
// On a text field the typed text is found whatever its case: a person typing "t" on a list of
// codes means the first code starting with "T". The key orders by code point, so the text is
// sought as typed, upper-cased and lower-cased, and the first spelling that lands on a row
// starting with it wins; when none does, the list stands where the upper-case text would be.
// Typed text arrives one key at a time from a desktop list, or several characters at once from a
// script; a backspace ("\b") takes back the last character.
// Numbers and dates are read from the typed text ("15.03.2024", "15.03.24", "2024-03-15");
// text that does not read as one leaves the list where it was.

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Types.h"

namespace kelvo::classlib {

class BrowseClass;
struct FieldDecl;

class LocatorClass {
 public:
  virtual ~LocatorClass() = default;

  // control: the locator entry's control number, 0 for none; field: "NRP:N_SALIDA", a field
  // of the list's primary table in its sort order (std::invalid_argument otherwise);
  // noCase: upper-case the typed text first (codes of this database are upper case).
  void Init(int control, std::string_view field, bool noCase, BrowseClass& browse);

  int Control() const { return control_; }
  const std::string& Field() const { return field_; }
  bool NoCase() const { return noCase_; }
  BrowseClass* Browse() const { return browse_; }

  // What to search for once `typed` was typed on the list ("" when there is nothing to seek).
  virtual std::string TakeTyped(std::string_view typed) = 0;
  // The list moved some other way: a text being built up starts again.
  void Restart() { text_.clear(); }
  // What the locator seeks now, for the person to see while typing; "" once the list moved.
  const std::string& Text() const { return text_; }

  // The typed text as a value of the field; nullopt when it does not read as one.
  static std::optional<rt::Value> ValueOf(const FieldDecl& field, std::string_view text, bool noCase);

 protected:
  // `typed` added to `text` (upper-cased for a no-case locator), a backspace taking back its
  // last character.
  void Append(std::string& text, std::string_view typed) const;
  std::string text_;

 private:
  friend class BrowseClass;
  // Moves the list to `wanted` (see above); the list's level.
  int Seek(const std::string& wanted);
  int control_ = 0;
  std::string field_;
  bool noCase_ = false;
  BrowseClass* browse_ = nullptr;
  std::size_t fieldIndex_ = 0;  // in the primary table
};

// Each text typed on the list is searched for on its own: one key, one jump.
class StepLocatorClass : public LocatorClass {
 public:
  std::string TakeTyped(std::string_view typed) override {
    text_.clear();
    Append(text_, typed);
    return text_;
  }
};

// What is typed adds to what was typed before, however slowly, until the list moves some
// other way.
class IncrementalLocatorClass : public LocatorClass {
 public:
  std::string TakeTyped(std::string_view typed) override {
    Append(text_, typed);
    return text_;
  }
};

}  // namespace kelvo::classlib
