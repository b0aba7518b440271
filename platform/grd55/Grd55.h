#pragma once
// The security service as the module calls it: login, the access check O_VERIFI, the control
// rights LEERSPR / LEERSCC, the technical sheet O_TRAERTF, the definition editor GRD045 and
// the date picker O_CALENDAR.
//
// Reads go through the calling thread's read-only connection. Deny by default: an unknown
// user, application or procedure is refused, and so is everything while the security tables
// cannot be read — an error never allows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Driver.h"
#include "platform/grd55/ControlRightsEditor.h"
#include "platform/grd55/Demo.h"
#include "platform/grd55/Login.h"
#include "platform/grd55/TechnicalSheet.h"
#include "platform/grd55/Variables.h"
#include "platform/runtime/Queue.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Types.h"

namespace kelvo::grd55 {

// ---- where the service finds its database ----

// By default reads go through the data module's read-only connection of the calling thread
// (dt40::connection(), on the database named by dt40::setDatabase), and the definition
// editor opens a read-write connection of its own on that same database.

// Overrides where reads go; an empty function goes back to the data module's connection.
// The provider returns nullptr when it has no connection.
using ConnectionProvider = std::function<db::Connection*()>;
void setConnectionProvider(ConnectionProvider provider);
// Overrides how the editor opens its read-write connection.
using WriterFactory = std::function<std::unique_ptr<db::Connection>()>;
void setWriterFactory(WriterFactory factory);

// The calling thread's read connection; nullptr when there is none (no database named, or
// it cannot be opened).
db::Connection* readConnection();
// For the end of a thread that ran windows: closes the calling thread's tables of the data
// module and hands its connection on to the next thread, where that pays
// (dt40::releaseThreadConnection).
void closeThreadConnection();

// ---- the windows of the service ----

// Shows what the operations need shown. By default the windows of Windows.h, on the window
// engine's current back end; tests and other front ends may set their own.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void showTechnicalSheet(const TechnicalSheet& sheet) = 0;
  // Runs the editor modally on the calling thread.
  virtual void runEditor(ControlRightsEditor& editor) = 0;
  // A message the service itself must give (for instance the editor could not be opened).
  virtual void showError(std::string_view text, std::string_view caption) = 0;
  // The date picker; nullopt when cancelled.
  virtual std::optional<rt::Date> pickDate(rt::Date initial) = 0;
};
// nullptr: back to the window engine's presenter.
void setPresenter(std::shared_ptr<Presenter> presenter);
std::shared_ptr<Presenter> presenter();

// ---- login ----

// Checks the user's password on the read connection; on success keeps the login values for
// the process and fills the calling thread's GRD:USUARIO, GRD:APLICACION, GRD:GRUPO,
// GRD:CNFOPCION and GLO:CIAUSR (other threads: adoptLogin()), clearing its GRD:PROCESO and
// rights. On failure nothing changes and the message never tells whether the user or the
// password was wrong.
LoginResult login(std::string_view user, std::string_view password, std::string_view application = kApplication);
void logout();

// ---- the operations the windows call ----

// Entries of the queues a window hands to GRD045.
struct GrdQueueCtlEntry {
  rt::String<41> NOMBRECONTROL;
};
struct GrdQueueCmpEntry {
  rt::String<41> NOMBRECAMPO;
  rt::String<41> ARCHIVO;
};
using GrdQueueCtl = rt::Queue<GrdQueueCtlEntry>;
using GrdQueueCmp = rt::Queue<GrdQueueCmpEntry>;

// Non-zero when the user may run the procedure; sets the calling thread's four rights for it
// (all 0 when refused).
rt::Byte O_VERIFI(std::string_view procedure, std::string_view application, std::string_view user);
// "1" when the procedure's control rights are active, "0" when not or unknown. When the
// tables cannot be read: "1", so that the window asks LEERSCC, which then refuses.
std::string LEERSPR(std::string_view procedure, std::string_view application);
// SCCNOEJEC and SCCVER, two characters; "  " when there is no rule. When the tables cannot be
// read: "1 " (control not usable).
std::string LEERSCC(std::string_view group, std::string_view label, std::string_view procedure,
                    std::string_view application);
// Why the calling thread's last O_VERIFI / LEERSPR / LEERSCC could not read the security
// (Spanish, "No se pudo leer la seguridad de Kelvo: ..."); "" when it could.
std::string lastSecurityError();

// The caption of the service's own messages.
inline constexpr std::string_view kSecurityCaption = "Seguridad de Kelvo";
// "No tiene autorización para abrir «TITLE».", the procedure named by its title.
std::string refusalText(std::string_view procedure, std::string_view application);
// After O_VERIFI refused the procedure: tells the person, through the presenter, why — the
// refusal naming the window, or that the security could not be read (lastSecurityError()).
void showRefusal(std::string_view procedure, std::string_view application);
// Tells lastSecurityError() when there is one (a control-rights read that failed).
void showSecurityFault();

// Shows the window's technical sheet (user and group: the session's login).
void O_TRAERTF(std::string_view procedure, std::string_view module, std::string_view application,
               std::string_view sheetName);
// The definition editor of GRD:PROCESO's control rights for the labels of GRDQUEUECTL
// (GRDQUEUECMP is accepted and not used: no window fills it). Opens only for a signed-in user
// that O_VERIFI allows "GRD045" (the session's login, whatever the GRD: variables say; refused,
// it says so), and saves only while that still holds.
void GRD045(GrdQueueCtl& controls, GrdQueueCmp& fields);
// The date picker: the chosen date is stored back; cancelled, the date stays as it was.
void O_CALENDAR(rt::Long& date);

}  // namespace kelvo::grd55
