#pragma once
// What the frame and module tests share: a headless back end that keeps what it prints, a
// security answerer with fixed rules that records what it is asked, and an error manager
// that records instead of showing.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kelvo/frame/Current.h"
#include "kelvo/frame/Security.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/classlib/Level.h"
#include "platform/dt40/Database.h"
#include "platform/dt40/Managers.h"
#include "platform/dt40/Variables.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Variables.h"
#include "platform/runtime/Text.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::test {

// The current back end while it lives; `lines` is what it printed, as JSON.
class Headless {
 public:
  Headless() : backend([this](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); }) {
    ui::setCurrentBackend(&backend);
  }
  ~Headless() { ui::setCurrentBackend(nullptr); }
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  void script(std::string_view text) { backend.addScript(text); }

  // The printed objects that have `key` ("window" for dumps, "message", "error").
  std::vector<nlohmann::json> with(const std::string& key) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
      if (l.contains(key)) out.push_back(l);
    return out;
  }
  // A control of a dump, by use label.
  static nlohmann::json control(const nlohmann::json& dump, std::string_view use) {
    for (const auto& c : dump.at("controls"))
      if (rt::equalNoCase(c.at("use").get<std::string>(), use)) return c;
    return nlohmann::json();
  }

  std::vector<nlohmann::json> lines;
  ui::HeadlessBackend backend;
};

// Answers like the security service from fixed rules, and records every call.
class FakeSecurity : public frame::SecurityService {
 public:
  std::set<std::string> allowed;  // procedures O_VERIFI allows
  grd55::Rights rights{ 1, 0, 0, 0 };
  std::string spr = "1";                     // LEERSPR's answer
  std::map<std::string, std::string> rules;  // LEERSCC's answer by label ("  " otherwise)
  std::vector<std::string> calls;            // "O_VERIFI|procedure|application|user", ...
  int editorRuns = 0;
  std::vector<std::string> editorLabels;  // GRDQUEUECTL as handed
  std::string editorProcess;              // GRD:PROCESO when the editor ran

  FakeSecurity() { frame::setSecurity(this); }
  ~FakeSecurity() override { frame::setSecurity(nullptr); }

  rt::Byte O_VERIFI(std::string_view procedure, std::string_view application, std::string_view user) override {
    log({ "O_VERIFI", procedure, application, user });
    const bool ok = allowed.count(std::string(procedure)) != 0;
    auto& grd = dt40::GRD();
    const grd55::Rights r = ok ? rights : grd55::Rights{};
    grd.A_ADI = r.add;
    grd.A_MOD = r.change;
    grd.A_BOR = r.erase;
    grd.A_VERONLY = r.viewOnly;
    return ok ? 1 : 0;
  }
  std::string LEERSPR(std::string_view procedure, std::string_view application) override {
    log({ "LEERSPR", procedure, application });
    return spr;
  }
  std::string LEERSCC(std::string_view group, std::string_view label, std::string_view procedure,
                      std::string_view application) override {
    log({ "LEERSCC", group, label, procedure, application });
    auto it = rules.find(std::string(label));
    return it == rules.end() ? std::string("  ") : it->second;
  }
  void O_TRAERTF(std::string_view procedure, std::string_view module, std::string_view application,
                 std::string_view sheet) override {
    log({ "O_TRAERTF", procedure, module, application, sheet });
  }
  void GRD045(grd55::GrdQueueCtl& controls, grd55::GrdQueueCmp& fields) override {
    log({ "GRD045" });
    ++editorRuns;
    editorLabels.clear();
    for (const auto& e : controls) editorLabels.emplace_back(rt::clip(e.NOMBRECONTROL.view()));
    editorProcess = std::string(rt::clip(dt40::GRD().PROCESO.view()));
    EXPECT_EQ(fields.size(), 0u);
  }

  // The calls of one operation, arguments clipped and joined by "|".
  std::vector<std::string> callsOf(std::string_view op) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(std::string(op) + "|", 0) == 0 || c == op) out.push_back(c);
    return out;
  }

 private:
  void log(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (std::string_view p : parts) {
      if (!line.empty()) line += '|';
      line += rt::clip(p);
    }
    calls.push_back(line);
  }
};

// Records reports instead of showing them.
class RecordingErrors : public classlib::ErrorClass {
 public:
  std::vector<std::string> messages, fileErrors;
  int TakeFileError(std::string_view text, std::string_view table) override {
    fileErrors.push_back(std::string(table) + ": " + std::string(text));
    return classlib::Level::Fatal;
  }
  int ThrowMessage(std::string_view text) override {
    messages.emplace_back(text);
    return classlib::Level::Notify;
  }
};

// The module reads the database at `url` and reports what goes wrong to `errors`, the frame
// and every table manager alike; leaveModule() undoes it.
inline void enterModule(const std::string& url, RecordingErrors& errors) {
  dt40::setDatabase(url);
  frame::setCurrentErrors(&errors);
  dt40::SetErrorsAll(&errors);
}
// The session logged out, the calling thread's tables closed, no database and no errors.
inline void leaveModule() {
  grd55::logout();
  dt40::SetErrorsAll(nullptr);
  frame::setCurrentErrors(nullptr);
  dt40::closeThreadTables();
  dt40::setDatabase({});
}

// A signed-in session: the login the security service keeps, published in the calling
// thread's GRD: variables.
inline void setLogin(std::string_view user, std::string_view group, std::string_view application = "KELVO",
                     std::string_view configuration = "2.1 prueba") {
  grd55::setLoginState({ std::string(user), std::string(application), std::string(group), std::string(configuration),
                         std::string(rt::clip(dt40::GLO().CIAUSR.view())) });
}

}  // namespace kelvo::test
