/*
 * Turns text typed on a list into a position in it. Init ties a locator to its list, Append builds
 * up the sought text for the TakeTyped variants, and Seek moves the list through its locateValue.
 * ValueOf converts the text to the field's type first where a plain text search will not do.
 */
#include "platform/classlib/Locators.h"

#include <algorithm>
#include <vector>

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/Level.h"
#include "platform/classlib/Record.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/ui/ListSource.h"

namespace kelvo::classlib {

void LocatorClass::Init(int control, std::string_view field, bool noCase, BrowseClass& browse) {
  control_ = control;
  field_ = rt::upper(field);
  noCase_ = noCase;
  browse_ = &browse;
  // Comes last, so the list is handed a locator whose control, field and case flag are already
  // set.
  browse.attachLocator(*this);
}

void LocatorClass::Append(std::string& text, std::string_view typed) const {
  ui::addTyped(text, noCase_ ? rt::upper(typed) : typed);
}

int LocatorClass::Seek(const std::string& wanted) {
  BrowseClass& b = *browse_;
  const FieldDecl& field = b.view_->PrimaryDecl().fields[fieldIndex_];
  if (!rt::isText(field.type) || noCase_) {
    // One seek is enough here: numbers and dates have no case, and a no-case locator looks for the
    // upper-case spelling alone. Text that cannot be read moves nothing.
    auto value = ValueOf(field, wanted, noCase_);
    return value ? b.locateValue(*value) : Level::Benign;
  }
  const std::string up = rt::upper(wanted);
  std::vector<std::string> tries{ wanted };
  // Spellings already in the list are not sought twice: "t" gives "t", "T"; "tO" gives "tO", "TO",
  // "to"; "5" gives just "5".
  for (std::string t : { up, rt::lower(wanted) })
    if (std::find(tries.begin(), tries.end(), t) == tries.end()) tries.push_back(std::move(t));
  for (const std::string& t : tries) {
    const int level = b.locateValue(rt::Value{ t });
    if (level == Level::Fatal) return level;
    // Landed on a row that starts with this spelling: the first such row.
    const rt::Value found = b.view_->Primary().Buffer().get(fieldIndex_);
    const auto* s = std::get_if<std::string>(&found);
    // locateValue may stop on a later row when nothing matches, so the row itself has to be
    // checked for the prefix.
    if (!b.Empty() && s && s->starts_with(t)) return level;
  }
  // When the last try was the upper-case one, the list already stands in the right place. After
  // "T", "t" it stands at "t", so "T" is sought again.
  return tries.back() == up ? Level::Benign : b.locateValue(rt::Value{ up });
}

std::optional<rt::Value> LocatorClass::ValueOf(const FieldDecl& field, std::string_view text, bool noCase) {
  switch (field.type) {
    case rt::FieldType::CString:
    case rt::FieldType::String:
      return rt::Value{ noCase ? rt::upper(text) : std::string(text) };
    case rt::FieldType::Date: {
      for (const char* picture : { "@d6.", "@d5." }) {
        auto p = rt::Picture::parse(picture);
        if (!p) continue;
        auto read = p->read(text);
        if (read.ok) {
          // A date of 0 does not count as read; the next form gets its turn, ending with the ISO
          // one.
          if (auto* d = std::get_if<std::int64_t>(&read.value); d && *d != 0) return read.value;
        }
      }
      if (auto d = rt::dateFromIso(text); d && *d != 0) return rt::Value{ std::int64_t{ *d } };
      return std::nullopt;
    }
    case rt::FieldType::Real:
    case rt::FieldType::Decimal: {
      double d = 0;
      if (parseReal(text, d)) return rt::Value{ d };
      return std::nullopt;
    }
    default: {
      std::int64_t i = 0;
      if (parseInteger(text, i)) return rt::Value{ i };
      return std::nullopt;
    }
  }
}

}  // namespace kelvo::classlib
