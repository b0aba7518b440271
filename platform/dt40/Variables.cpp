/*
 * Finds variables and record fields by name and reads or writes them as typed values or as text. A
 * process-wide registry, guarded by a mutex, holds a name, a type and a locating function per
 * variable. variable() searches it first and falls back to field(), which goes through the calling
 * thread's file managers. Either way the caller gets a FieldRef bound to an address, whose set and
 * setText check and convert what is stored there. resolveListNames offers the same lookup to the
 * list declarations.
 */
#include "platform/dt40/Variables.h"

#include <mutex>

#include "platform/classlib/BrowseClass.h"
#include "platform/dt40/Declarations.h"
#include "platform/dt40/Managers.h"
#include "platform/runtime/Date.h"

namespace kelvo::dt40 {

namespace {

// Holds a function rather than an address because the shared variables exist once per thread: the
// address is known only when a thread asks for it.
struct Entry {
  std::string name;
  rt::FieldType type;
  int size;
  void* (*locate)();
  classlib::FieldAccessor accessor;
};

// T selects the accessor, but type and size are passed separately and must agree with T. A CString
// size counts its terminator, so 21 means 20 characters of text; a String size does not.
template <class T>
void add(std::vector<Entry>& out, std::string name, rt::FieldType type, int size, void* (*locate)()) {
  out.push_back({ std::move(name), type, size, locate, variableAccessor<T>() });
}

// Each line must match the member's declaration in Variables.h, since the accessor casts the
// untyped address to T. The lambdas capture nothing, which lets them convert to plain function
// pointers. GLO:QCL and QCL:LOADED have no entry and cannot be found by these names.
std::vector<Entry> builtIns() {
  using FT = rt::FieldType;
  std::vector<Entry> v;
  add<rt::Byte>(v, "GlobalRequest", FT::Byte, 1, [] { return static_cast<void*>(&GlobalRequest()); });
  add<rt::Byte>(v, "GlobalResponse", FT::Byte, 1, [] { return static_cast<void*>(&GlobalResponse()); });
  add<rt::Long>(v, "VCRRequest", FT::Long, 4, [] { return static_cast<void*>(&VCRRequest()); });
  add<rt::CString<21>>(v, "GLO:CIAUSR", FT::CString, 21, [] { return static_cast<void*>(&GLO().CIAUSR); });
  add<rt::CString<21>>(v, "GLO:INDICE", FT::CString, 21, [] { return static_cast<void*>(&GLO().INDICE); });
  add<rt::CString<10040>>(v, "GLO:FILTRADO", FT::CString, 10040, [] { return static_cast<void*>(&GLO().FILTRADO); });
  add<rt::CString<10040>>(v, "GLO:ORDEN", FT::CString, 10040, [] { return static_cast<void*>(&GLO().ORDEN); });
  add<rt::Date>(v, "GLO:FECHA", FT::Date, 4, [] { return static_cast<void*>(&GLO().FECHA); });
  add<rt::Long>(v, "QCL:CNS", FT::Long, 4, [] { return static_cast<void*>(&QCL().CNS); });
  add<rt::CString<61>>(v, "QCL:CLASIFICA", FT::CString, 61, [] { return static_cast<void*>(&QCL().CLASIFICA); });
  add<rt::CString<21>>(v, "QCL:DESDE", FT::CString, 21, [] { return static_cast<void*>(&QCL().DESDE); });
  add<rt::CString<21>>(v, "QCL:HASTA", FT::CString, 21, [] { return static_cast<void*>(&QCL().HASTA); });
  add<rt::CString<41>>(v, "QCL:CAMPO", FT::CString, 41, [] { return static_cast<void*>(&QCL().CAMPO); });
  add<rt::Long>(v, "QCL:CNS_COPIA", FT::Long, 4, [] { return static_cast<void*>(&QCL().CNS_COPIA); });
  add<rt::String<20>>(v, "QCL:CLASIFICA_COPIA", FT::String, 20,
                      [] { return static_cast<void*>(&QCL().CLASIFICA_COPIA); });
  add<rt::Byte>(v, "QCL:IND_CIA", FT::Byte, 1, [] { return static_cast<void*>(&QCL().IND_CIA); });
  add<rt::String<40>>(v, "QCL:PROMPT", FT::String, 40, [] { return static_cast<void*>(&QCL().PROMPT); });
  add<rt::CString<21>>(v, "GRD:USUARIO", FT::CString, 21, [] { return static_cast<void*>(&GRD().USUARIO); });
  add<rt::String<12>>(v, "GRD:APLICACION", FT::String, 12, [] { return static_cast<void*>(&GRD().APLICACION); });
  add<rt::String<25>>(v, "GRD:PROCESO", FT::String, 25, [] { return static_cast<void*>(&GRD().PROCESO); });
  add<rt::String<4>>(v, "GRD:GRUPO", FT::String, 4, [] { return static_cast<void*>(&GRD().GRUPO); });
  add<rt::String<60>>(v, "GRD:CNFOPCION", FT::String, 60, [] { return static_cast<void*>(&GRD().CNFOPCION); });
  add<rt::Byte>(v, "GRD:A_ADI", FT::Byte, 1, [] { return static_cast<void*>(&GRD().A_ADI); });
  add<rt::Byte>(v, "GRD:A_MOD", FT::Byte, 1, [] { return static_cast<void*>(&GRD().A_MOD); });
  add<rt::Byte>(v, "GRD:A_BOR", FT::Byte, 1, [] { return static_cast<void*>(&GRD().A_BOR); });
  add<rt::Byte>(v, "GRD:A_VERONLY", FT::Byte, 1, [] { return static_cast<void*>(&GRD().A_VERONLY); });
  return v;
}

// The entries start with the built-in variables, so these precede the registered ones in
// variableNames().
struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries = builtIns();
};

// Built on first use, so a registration made during static initialisation of another source file
// still finds it ready.
Registry& registry() {
  static Registry r;
  return r;
}

bool sameName(std::string_view a, std::string_view b) { return rt::equalNoCase(a, b); }

// Names the expected form in setText's refusals. Text types do not reach it from there, because
// setText stores them before any parsing.
std::string typeName(rt::FieldType t) {
  switch (t) {
    case rt::FieldType::Date:
      return "una fecha (AAAA-MM-DD)";
    case rt::FieldType::Time:
      return "una hora (HH:MM o HH:MM:SS)";
    case rt::FieldType::Real:
    case rt::FieldType::Decimal:
      return "un número";
    default:
      return "un número entero";
  }
}

}  // namespace

// A name already present, in any letter case, is replaced where it stands and keeps its place in
// the order. This applies to built-in names too.
void registerVariable(std::string name, rt::FieldType type, int size, void* (*locate)(),
                      classlib::FieldAccessor accessor) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  for (auto& e : r.entries) {
    if (sameName(e.name, name)) {
      e = Entry{ std::move(name), type, size, locate, accessor };
      return;
    }
  }
  r.entries.push_back(Entry{ std::move(name), type, size, locate, accessor });
}

std::vector<std::string> variableNames() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> out;
  for (const auto& e : r.entries) out.push_back(e.name);
  return out;
}

// Splits at the first colon and raises both halves to upper case, because the prefix lookup is
// case-sensitive: "msi:f_mp" is sought as table MSI, field F_MP. The returned name is the declared
// one, not the caller's spelling.
std::optional<FieldRef> field(std::string_view qualifiedName) {
  auto colon = qualifiedName.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string prefix = rt::upper(qualifiedName.substr(0, colon));
  const std::string name = rt::upper(qualifiedName.substr(colon + 1));
  classlib::FileManager* fm = Access(prefix);
  if (!fm) return std::nullopt;
  const TableDecl& t = fm->Decl();
  int i = t.fieldIndex(name);
  if (i < 0) return std::nullopt;
  const auto& f = t.fields[static_cast<std::size_t>(i)];
  const auto& buffer = fm->Buffer();
  return FieldRef(t.prefix + ":" + f.name, f.type, f.size, buffer.data(), buffer.accessor(static_cast<std::size_t>(i)));
}

// A variable hides a record field of the same name. locate() runs with the registry locked, so it
// must not call variable(), variableNames() or registerVariable(): the mutex is not recursive. The
// inner block frees the lock before field() is tried.
std::optional<FieldRef> variable(std::string_view name) {
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& e : r.entries)
      if (sameName(e.name, name)) return FieldRef(e.name, e.type, e.size, e.locate(), e.accessor);
  }
  return field(name);
}

// Text for a date or time takes the parsing path of setText, without a message. Integers for them
// are checked here, because the accessor sees only a number; 0 skips the check, being the empty
// value.
bool FieldRef::set(const rt::Value& value) {
  if ((type_ == rt::FieldType::Date || type_ == rt::FieldType::Time) && std::holds_alternative<std::string>(value))
    return setText(std::get<std::string>(value));
  if (type_ == rt::FieldType::Date) {
    if (auto* i = std::get_if<std::int64_t>(&value); i && *i != 0 && !rt::isValidDate(static_cast<rt::Date>(*i)))
      return false;
  }
  if (type_ == rt::FieldType::Time) {
    if (auto* i = std::get_if<std::int64_t>(&value); i && *i != 0 && !rt::isValidTime(static_cast<rt::Time>(*i)))
      return false;
  }
  return accessor_.set(target_, value);
}

// Dates and times arrive as integers, so the field type decides between ISO text and plain digits.
// Only String is clipped, as its padding is not part of the value.
std::string FieldRef::text() const {
  rt::Value v = get();
  if (auto* s = std::get_if<std::string>(&v)) return type_ == rt::FieldType::String ? std::string(rt::clip(*s)) : *s;
  if (auto* i = std::get_if<std::int64_t>(&v)) {
    if (type_ == rt::FieldType::Date) return rt::isoFromDate(static_cast<rt::Date>(*i));
    if (type_ == rt::FieldType::Time) return rt::isoFromTime(static_cast<rt::Time>(*i));
    return std::to_string(*i);
  }
  if (auto* d = std::get_if<double>(&v)) return classlib::realText(*d);
  return {};
}

// refuse() fills the message, if one is wanted, and returns false, so "set || refuse()" gives both
// the result and the explanation. Text is stored as given, spaces included; the other types are
// clipped before parsing.
bool FieldRef::setText(std::string_view text, std::string* error) {
  auto refuse = [&] {
    if (error)
      *error = "Valor no válido para " + name_ + ": \"" + std::string(text) + "\"; se esperaba " + typeName(type_);
    return false;
  };
  if (rt::isText(type_)) return accessor_.set(target_, std::string(text));
  const std::string_view t = rt::clip(text);
  if (type_ == rt::FieldType::Date) {
    auto d = rt::dateFromIso(t);
    if (!d) return refuse();
    return accessor_.set(target_, static_cast<std::int64_t>(*d)) || refuse();
  }
  if (type_ == rt::FieldType::Time) {
    auto tm = rt::timeFromIso(t);
    if (!tm) return refuse();
    return accessor_.set(target_, static_cast<std::int64_t>(*tm)) || refuse();
  }
  if (type_ == rt::FieldType::Real || type_ == rt::FieldType::Decimal) {
    double d = 0;
    if (!classlib::parseReal(t, d)) return refuse();
    return accessor_.set(target_, d) || refuse();
  }
  // Parsing and storing fail with different messages: for a Byte, "abc" is not a valid value,
  // while "300" parses but is out of range.
  std::int64_t i = 0;
  if (!classlib::parseInteger(t, i)) return refuse();
  if (!accessor_.set(target_, i)) {
    if (error) *error = "Valor fuera de rango para " + name_ + ": " + std::string(t);
    return false;
  }
  return true;
}

// The resolver runs variable() each time it is asked, so a name resolves to the instance of the
// thread asking at that moment.
void resolveListNames() {
  classlib::SetNameResolver([](std::string_view name) -> std::optional<classlib::ValueSource> {
    if (auto ref = variable(name)) return classlib::ValueSource(*ref);
    return std::nullopt;
  });
}

}  // namespace kelvo::dt40
