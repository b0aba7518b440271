/*
 * Carries a window procedure from its caller's request to its response. run() sets up the views,
 * finds the resource, builds the window and lets the class library's frame drive the Procedure,
 * whose overrides add the access check, the tables, the control rights and two hot keys.
 * GlobalRequest and GlobalResponse are shared with the procedures a window calls, so Init copies
 * the request before Admit clears both, and run() writes the response once the frame has ended.
 * The rights byte summed in Admit decides later, in Run, which request a lookup receives.
 */
#include "kelvo/frame/Procedure.h"

#include <exception>
#include <stdexcept>

#include "kelvo/frame/Call.h"
#include "kelvo/frame/Current.h"
#include "kelvo/frame/Security.h"
#include "kelvo/resources/Resources.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/INIClass.h"
#include "platform/classlib/RelationManager.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Variables.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"

namespace kelvo::frame {

namespace {

constexpr std::string_view kEditor = "GRD045";
constexpr std::string_view kModule = "Kelvo";

// The n-th character (code point) of a text, as a STRING(1) holds it: blank when missing.
std::string character(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  // Steps over n whole characters by skipping UTF-8 continuation bytes (10xxxxxx). For "Dó1" and n
  // = 2, i goes 0, 1, 3 and the answer is "1"; counting bytes would have cut the "ó" in half.
  for (std::size_t k = 0; k < n && i < text.size(); ++k) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  if (i >= text.size()) return " ";
  std::size_t j = i + 1;
  while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
  return std::string(text.substr(i, j - i));
}

}  // namespace

std::string securityPrompt(std::string_view procedure) {
  return "Define Seguridad en Kelvo| para el Procedimiento :| ? " + std::string(procedure);
}

std::string securityCaption(std::string_view configuration) {
  return "KELVO" + std::string(" VERSION ") + std::string(rt::clip(configuration));
}

std::string sheetName(std::string_view procedure) {
  std::string name = rt::utf8Left(procedure, 255);  // LOC:NOMBREPROC is STRING(255)
  for (char& c : name)
    if (c == ':') c = '_';
  return name;
}

Procedure::Procedure(const WindowSpec& spec) : WindowFrame({}), spec_(spec) {
  const Identity* call = currentCall();
  if (spec_.procedure.empty() && call)
    procedure_ = call->procedure;
  else
    procedure_ = spec_.procedure;
  if (spec_.resource.empty() && call)
    resource_ = call->resource;
  else
    resource_ = spec_.resource;
  // The title is taken only when the call in progress is for this very procedure; a window started
  // directly from inside another would otherwise show the outer one's title. Left empty, it is
  // filled by run() from the window.
  if (call && rt::equalNoCase(call->procedure, procedure_)) title_ = call->title;
  // The spec holds views, not strings: pointing them at this object's own copies keeps them valid
  // whatever becomes of the texts they came from.
  spec_.procedure = procedure_;
  spec_.resource = resource_;
}

Procedure::~Procedure() = default;

ui::Window& Procedure::TheWindow() const {
  if (!Window()) throw std::logic_error("Procedimiento " + std::string(spec_.procedure) + ": sin ventana");
  return *Window();
}

void Procedure::AddLookup(void (*procedure)()) {
  AddProcedure([procedure](int request) {
    // The request travels in the shared variable, so it is set immediately before the call, and
    // the answer is read before another procedure can overwrite it.
    dt40::GlobalRequest() = static_cast<rt::Byte>(request);
    procedure();
    return static_cast<int>(dt40::GlobalResponse());
  });
}

int Procedure::Init() {
  // 1-6: the name for error reports, the caller's request, the managers in use.
  classlib::FrameSpec& f = MutableFrame();
  f.procedure = std::string(spec_.procedure);
  f.errors = &currentErrors();
  f.settings = currentSettings();
  f.translator = translator();
  f.vcrRequest = &dt40::VCRRequest();
  f.firstField = spec_.firstField;
  f.closeControl = spec_.secured ? std::string(spec_.closeControl) : std::string();
  f.helpControl = std::string(spec_.helpControl);
  SetRequest(dt40::GlobalRequest());
  return WindowFrame::Init();
}

int Procedure::Admit() {
  dt40::GlobalRequest() = 0;
  dt40::GlobalResponse() = 0;
  // An unsecured window leaves here with rights_ still 0, so Run hands its lookups the view-only
  // request whatever they asked for.
  if (!spec_.secured) return kLevelBenign;
  // 7-10: the access check, the rights byte (the close control follows in the frame).
  auto& grd = dt40::GRD();
  const grd55::LoginState who = grd55::loginState();
  grd55::setCurrentProcedure(spec_.procedure);
  if (security().O_VERIFI(spec_.procedure, who.application, who.user) == 0) return kLevelFatal;
  rights_ = static_cast<rt::Byte>(grd.A_ADI + grd.A_MOD + grd.A_BOR + grd.A_VERONLY);
  return kLevelBenign;
}

void Procedure::AfterOpen() {
  ui::Window& window = TheWindow();
  if (spec_.secured) {
    const grd55::LoginState who = grd55::loginState();
    window.alert(ui::kAltF12);
    // 14-15: labels for the editor; control rights only when the procedure has them on.
    controls_.free();
    // Only the first character counts: "1" switches control rights on. The labels are queued in
    // either case, because the definition editor needs them even while no rights are applied.
    const std::string sprEstado = character(security().LEERSPR(spec_.procedure, who.application), 0);
    for (std::string_view label : spec_.guarded) {
      grd55::GrdQueueCtlEntry entry;
      entry.NOMBRECONTROL.assign(label);
      controls_.add(entry);
      if (sprEstado == "1") ApplyControlRights(label);
    }
  }
  window.alert(ui::kAltF11);
}

void Procedure::ApplyControlRights(std::string_view label) {
  const grd55::LoginState who = grd55::loginState();
  const std::string answer = security().LEERSCC(who.group, label, spec_.procedure, who.application);
  // Two characters decide. "1d" gives noEjec "1" and ver "D", so the control is disabled; "1"
  // alone gives a blank ver, so it is hidden. "2X" disables it only when the window was opened to
  // change a record, and "2" with a blank second character leaves it as it is.
  const std::string noEjec = character(answer, 0);          // SCCNOEJEC
  const std::string ver = rt::upper(character(answer, 1));  // SCCVER, compared in upper case
  const int n = Control(label);
  if (n == 0) return;  // the label names no control of this window: nothing to apply it to
  ui::Window& window = TheWindow();
  if (noEjec == "1") {
    if (ver == "D")
      window.setDisabled(n);
    else
      window.setHidden(n);
  } else if (noEjec == "2" && Request() == kRequestChange && !rt::clip(ver).empty()) {
    window.setDisabled(n);
  }
}

int Procedure::OpenTables() {
  const Tables& t = spec_.tables;
  classlib::RelationManager* primary = nullptr;
  if (!t.primary.empty()) {
    primary = dt40::Relate(t.primary);
    if (!primary) {
      currentErrors().ThrowMessage("La tabla " + std::string(t.primary) + " no está declarada en el módulo de datos.");
      return kLevelFatal;
    }
    // Must come before Open, which is when the related tables are opened or left alone.
    primary->SetOpenRelated(t.openRelated);
    // A table that does not open has been reported by the table layer; the window does
    // not show as if the table were empty.
    if (primary->Open() != kLevelBenign) return kLevelFatal;
  }
  for (std::string_view prefix : t.use) {
    classlib::FileManager* file = dt40::Access(prefix);
    const int level = file ? file->UseFile() : kLevelFatal;
    if (level == kLevelBenign) continue;
    if (!file)
      currentErrors().ThrowMessage("La tabla " + std::string(prefix) + " no está declarada en el módulo de datos.");
    // primary_ is not set yet, so CloseTables would not know of this relation; it has to be closed
    // here or it would stay open after the refusal.
    if (primary) primary->Close();
    return kLevelFatal;
  }
  primary_ = primary;
  return kLevelBenign;
}

void Procedure::CloseTables() {
  if (primary_) primary_->Close();
  // Forgetting the relation makes a second call do nothing instead of closing it twice.
  primary_ = nullptr;
}

int Procedure::Run(int number, int request) {
  return classlib::WindowManager::Run(number, rights_ > 0 ? request : kRequestViewOnly);
}

int Procedure::TakeWindowEvent() {
  // The class library handles the event first; its answer stands for everything but alert keys,
  // and is also what a completed hot key returns.
  const int kept = classlib::WindowManager::TakeWindowEvent();
  if (CurrentEvent().kind != ui::Event::Kind::AlertKey) return kept;
  return TakeHotKey(CurrentEvent().key, kept);
}

int Procedure::TakeHotKey(int key, int kept) {
  const grd55::LoginState who = grd55::loginState();
  if (key == ui::kAltF11) {
    const std::string name = sheetName(spec_.procedure);
    if (rt::clip(name).empty()) return kLevelNotify;
    security().O_TRAERTF(spec_.procedure, kModule, who.application, rt::clip(name));
    return kept;
  }
  // Alt+F11 works in every window, Alt+F12 only in secured ones. Cancelling the question or being
  // refused the editor answers kLevelNotify, which ends the handling of the key.
  if (key == ui::kAltF12 && spec_.secured) {
    ui::Message m;
    m.text = securityPrompt(spec_.procedure);
    m.caption = securityCaption(who.configuration);
    m.icon = ui::Icon::Exclamation;
    m.buttons = ui::kYes | ui::kCancel;
    m.defaultButton = ui::kCancel;
    if (TheWindow().message(m) != ui::kYes) return kLevelNotify;
    // The current procedure is set to this window, yet the right asked for is the editor's own:
    // being allowed into the window does not imply being allowed to define its security. rights_
    // stays as Admit computed it.
    grd55::setCurrentProcedure(spec_.procedure);
    if (security().O_VERIFI(kEditor, who.application, who.user) == 0) return kLevelNotify;
    security().GRD045(controls_, fields_);
    return kept;
  }
  return kept;
}

void run(Procedure& procedure) {
  const WindowSpec& spec = procedure.Spec();
  if (spec.views) spec.views->SetUp();
  const ui::WindowResource* resource = resources::find(spec.resource);
  if (!resource) {
    // Init never runs on this path, so the protocol variables are set by hand; otherwise the
    // caller would read a response left by an earlier window.
    dt40::GlobalRequest() = 0;
    dt40::GlobalResponse() = kResponseCancelled;
    currentErrors().ThrowMessage("No se encontró la ventana " + std::string(spec.resource) + " del procedimiento " +
                                 std::string(spec.procedure) + ".");
    return;
  }
  ui::Window window(*resource, std::string(spec.procedure));
  if (resource->title.empty()) window.setTitle(procedure.Title());
  if (procedure.title_.empty()) procedure.title_ = window.title();
  std::string fault;
  const int response = classlib::runFrame(procedure, window, &fault);
  // Written after the frame has ended, replacing any response a lookup left in the same variable.
  dt40::GlobalResponse() = static_cast<rt::Byte>(response);
  window.close();
  if (!fault.empty())
    currentErrors().ThrowMessage("Error interno en el procedimiento " + std::string(spec.procedure) + ": " + fault);
}

void run(const WindowSpec& spec) {
  Procedure procedure(spec);
  run(procedure);
}

}  // namespace kelvo::frame
