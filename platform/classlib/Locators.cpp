#include "platform/classlib/Locators.h"

#include "platform/classlib/BrowseClass.h"
#include "platform/classlib/Record.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"

namespace kelvo::classlib {

void LocatorClass::Init(int control, std::string_view field, bool noCase, BrowseClass& browse) {
  control_ = control;
  field_ = rt::upper(field);
  noCase_ = noCase;
  browse_ = &browse;
  browse.attachLocator(*this);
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
