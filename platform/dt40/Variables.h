#pragma once
// Shared variables of the data module, one copy per thread, and the by-name lookup that
// finds them, the variables other modules register, and record fields ("MSI:F_MP").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/Record.h"
#include "platform/runtime/Queue.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Types.h"

namespace kelvo::dt40 {

// An entry of the classification list GLO:QCL, fields in storage order.
struct QCLEntry {
  rt::Long CNS = 0;           // priority; 0 leaves the classification out
  rt::CString<61> CLASIFICA;  // classification identifier ("Sucursal")
  rt::CString<21> DESDE;      // lowest value code
  rt::CString<21> HASTA;      // highest value code
  rt::CString<41> CAMPO;      // SQL column of MSI ("A.SUCURSAL")
  rt::Long CNS_COPIA = 0;
  rt::String<20> CLASIFICA_COPIA;
  rt::Byte IND_CIA = 0;   // non-zero: values per company (DTX)
  rt::String<40> PROMPT;  // label shown to the user
  rt::Long LOADED = 0;    // place in the order the list was loaded in; ties equal priorities
};

struct GLOVariables {
  rt::CString<21> CIAUSR;       // company of the current user
  rt::CString<21> INDICE;       // classification index in use
  rt::CString<10040> FILTRADO;  // SQL condition of the classification filter
  rt::CString<10040> ORDEN;     // SQL order of the classification filter
  rt::Queue<QCLEntry> QCL;      // the classification list (its buffer: dt40::QCL())
  rt::Date FECHA = 0;
};

struct GRDVariables {
  rt::CString<21> USUARIO;
  rt::String<12> APLICACION;
  rt::String<25> PROCESO;
  rt::String<4> GRUPO;
  rt::String<60> CNFOPCION;
  rt::Byte A_ADI = 0, A_MOD = 0, A_BOR = 0, A_VERONLY = 0;
};

// The calling thread's instances.
rt::Byte& GlobalRequest();
rt::Byte& GlobalResponse();
rt::Long& VCRRequest();
GLOVariables& GLO();
QCLEntry& QCL();  // the buffer of GLO:QCL (QCL:CNS, QCL:CLASIFICA, ...)
GRDVariables& GRD();

// A variable or a record field reached by name. A reference to a per-thread value is the
// instance of the thread that looked it up.
class FieldRef {
 public:
  FieldRef(std::string name, rt::FieldType type, int size, void* target, classlib::FieldAccessor accessor)
      : name_(std::move(name)), type_(type), size_(size), target_(target), accessor_(accessor) {}

  const std::string& name() const { return name_; }
  rt::FieldType type() const { return type_; }
  int size() const { return size_; }

  // Dates and times as int64 day numbers / times, text as text, numbers as numbers.
  rt::Value get() const { return accessor_.get(target_); }
  // False, value unchanged, when it does not fit (a number out of range, a fraction into
  // an integer, an impossible date); text longer than the field is cut. Text given to a
  // date or time is read as by setText.
  bool set(const rt::Value& value);

  // The value as a script prints it: dates 'YYYY-MM-DD' ("" for none), times 'HH:MM:SS',
  // numbers in decimal, text as held (STRING without its padding).
  std::string text() const;
  // Reads text in the same forms; on refusal returns false, leaves the value unchanged
  // and puts a Spanish message into *error.
  bool setText(std::string_view text, std::string* error = nullptr);

 private:
  std::string name_;
  rt::FieldType type_;
  int size_;
  void* target_;
  classlib::FieldAccessor accessor_;
};

// "MSI:F_MP" in the calling thread's buffer; nullopt when there is no such field.
std::optional<FieldRef> field(std::string_view qualifiedName);
// Variables first (of the data module, then registered ones), then record fields.
// Names compare without regard to case. nullopt when nothing has that name.
std::optional<FieldRef> variable(std::string_view name);
// Makes this lookup the one list declarations use for names outside their view
// ("GLO:FECHA_D" in a record check). The module does it once, when it loads.
void resolveListNames();
// The names of every variable (not the record fields), in registration order.
std::vector<std::string> variableNames();

// Adds a variable to the lookup. `locate` gives the variable's address for the calling
// thread (for a process-wide variable, always the same). A second registration of a name
// replaces the first.
void registerVariable(std::string name, rt::FieldType type, int size, void* (*locate)(),
                      classlib::FieldAccessor accessor);

template <class T>
constexpr classlib::FieldAccessor variableAccessor() {
  return classlib::FieldAccessor{
    [](const void* p) -> rt::Value { return classlib::fieldValue(*static_cast<const T*>(p)); },
    [](void* p, const rt::Value& v) -> bool { return classlib::assignField(*static_cast<T*>(p), v); },
  };
}

}  // namespace kelvo::dt40
