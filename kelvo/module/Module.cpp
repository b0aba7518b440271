#include "kelvo/module/Module.h"

#include "kelvo/data/ModuleVariables.h"
#include "kelvo/frame/Call.h"
#include "kelvo/frame/Current.h"
#include "kelvo/module/Objects.h"
#include "kelvo/module/Siblings.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/FuzzyClass.h"
#include "platform/classlib/INIClass.h"
#include "platform/classlib/TranslatorClass.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Variables.h"
#include "platform/navi0/Navi0.h"
#include "platform/tebo9/Tebo9.h"
#include "platform/vora/Vora.h"

namespace kelvo::module {

namespace {

// What loading and unloading the library do: its construction is the load, its destruction
// the unload. Members are built in the order declared and destroyed in reverse.
struct ModuleObject {
  classlib::TranslatorClass translator;
  classlib::FuzzyClass fuzzy;
  classlib::ErrorClass errors;
  classlib::INIClass settings;

  ModuleObject() {
    errors.Init(classlib::ErrorStatusClass::ForThread());
    settings.Init("Kelvo.INI");
    frame::setCurrentSettings(&settings);
    if (!frame::currentErrorsSet()) frame::setCurrentErrors(&errors);
    translator.Init();
    fuzzy.Init();
    fuzzy.SetOption(classlib::FuzzyClass::WordOnly, 1);
    fuzzy.SetOption(classlib::FuzzyClass::CaseSensitive, 0);
    frame::setTranslator(&translator);
    // The shared variables by name, for list declarations and the host's scripts.
    data::registerVariables();
    dt40::resolveListNames();
    // Windows call each other by export entry.
    frame::setCaller(&call);
  }

  ~ModuleObject() {
    fuzzy.Kill();
    translator.Kill();
    settings.Kill();
    frame::setCurrentSettings(nullptr);
    frame::setCurrentErrors(nullptr);
    frame::setTranslator(nullptr);
    frame::setCaller(nullptr);
  }
};

ModuleObject moduleObject;

// Plain bytes, as the host calls each entry once from one thread.
rt::Byte initialised = 0;
rt::Byte shutDown = 0;

}  // namespace

std::vector<Sibling>& siblings() {
  static std::vector<Sibling> table{
    { "TEBO9", &tebo9::Init, &tebo9::Kill },
    { "DT40", &dt40::Init, &dt40::Kill },
    { "NAVI0", &navi0::Init, &navi0::Kill },
    { "VORA", &vora::Init, &vora::Kill },
  };
  return table;
}

classlib::TranslatorClass& OwnTranslator() { return moduleObject.translator; }
classlib::FuzzyClass& OwnFuzzy() { return moduleObject.fuzzy; }
classlib::ErrorClass& OwnErrors() { return moduleObject.errors; }
classlib::INIClass& OwnSettings() { return moduleObject.settings; }
rt::Byte InitialisedFlag() { return initialised; }
rt::Byte ShutDownFlag() { return shutDown; }

classlib::ErrorClass& CurrentErrors() { return frame::currentErrors(); }

classlib::INIClass& CurrentSettings() {
  classlib::INIClass* s = frame::currentSettings();
  return s ? *s : moduleObject.settings;
}

void KELVO_INIT(classlib::ErrorClass* errors, classlib::INIClass* settings) {
  if (initialised) return;
  initialised = 1;
  if (errors) frame::setCurrentErrors(errors);
  if (settings) frame::setCurrentSettings(settings);
  // Every table manager, on every thread, reports to the manager in use.
  dt40::SetErrorsAll(&CurrentErrors());
  for (const Sibling& s : siblings()) s.init(errors, settings);
}

void KELVO_KILL() {
  if (shutDown) return;
  shutDown = 1;
  for (const Sibling& s : siblings()) s.kill();
  // The host may destroy its managers once the module is shut down: the module's own take
  // their place again, so nothing is left pointing at them.
  frame::setCurrentErrors(&moduleObject.errors);
  frame::setCurrentSettings(&moduleObject.settings);
}

}  // namespace kelvo::module
