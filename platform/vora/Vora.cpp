/*
 * Refuses text that no SQL literal can carry before quoting the rest, and looks up a
 * classification index by key through the DTR manager, with the shared DTR record buffer taking
 * the index in and bringing the definition out.
 */
#include "platform/vora/Vora.h"

#include "platform/classlib/LibraryManagers.h"
#include "platform/db/SqlText.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Records.h"
#include "platform/runtime/Text.h"

namespace kelvo::vora {

KELVO_LIBRARY_LIFECYCLE()

std::string FNSQLFMT(std::string_view text) {
  if (text.find('\0') != std::string_view::npos)
    throw SqlTextError("El valor contiene un carácter nulo y no se puede usar en una condición SQL.");
  if (!rt::validUtf8(text))
    throw SqlTextError(
        "El valor contiene caracteres no válidos (no es texto UTF-8) y no se puede usar en una "
        "condición SQL.");
  return db::sql::quoteLiteral(text);
}

std::string VERDTR(std::string_view index, rt::Byte) {
  classlib::FileManager& dtr = dt40::AccessDTR();
  dtr.ClearBuffer();
  if (dtr.UseFile() != classlib::Level::Benign) return {};
  dt40::DTR().INDICE.assign(rt::clip(index));
  // The key value is taken from the buffer, so INDICE is filled after ClearBuffer and before this
  // fetch.
  if (dtr.TryFetch(dt40::keys::DTR_DTRLLAVE()) != classlib::Level::Benign) {
    dtr.ClearBuffer();
    return {};
  }
  return std::string(rt::clip(dt40::DTR().CLASIFICA.view()));
}

rt::Long ODRIVERPEGAR(std::string_view) { return 0; }

}  // namespace kelvo::vora
