#include "platform/vora/Vora.h"

#include "platform/classlib/LibraryManagers.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/runtime/Text.h"

namespace kelvo::vora {

namespace {
// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t need;
    unsigned min;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      need = 1, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3, min = 0x10000;
    } else {
      return false;
    }
    if (i + need >= s.size()) return false;  // cut short at the end
    unsigned cp = c & (0x3F >> need);
    for (std::size_t k = 1; k <= need; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += need + 1;
  }
  return true;
}

}  // namespace

KELVO_LIBRARY_LIFECYCLE()

std::string FNSQLFMT(std::string_view text) {
  if (text.find('\0') != std::string_view::npos)
    throw SqlTextError("El valor contiene un carácter nulo y no se puede usar en una condición SQL.");
  if (!validUtf8(text))
    throw SqlTextError(
        "El valor contiene caracteres no válidos (no es texto UTF-8) y no se puede usar en una "
        "condición SQL.");
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

std::string VERDTR(std::string_view index, rt::Byte) {
  classlib::FileManager& dtr = dt40::AccessDTR();
  dtr.ClearBuffer();
  if (dtr.UseFile() != classlib::Level::Benign) return {};
  dt40::DTR().INDICE.assign(rt::clip(index));
  if (dtr.TryFetch(dt40::keys::DTR_DTRLLAVE()) != classlib::Level::Benign) {
    dtr.ClearBuffer();
    return {};
  }
  return std::string(rt::clip(dt40::DTR().CLASIFICA.view()));
}

rt::Long ODRIVERPEGAR(std::string_view) { return 0; }

}  // namespace kelvo::vora
