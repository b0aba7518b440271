/*
 * Runs the module's window procedures under a scripted headless back end and turns whatever goes
 * wrong into exceptions. The constructor registers the security service, error collector and back
 * end held in Impl, and the destructor unregisters them. In between, run() plays one script
 * through one entry, and the back end's output lines that carry a window are kept as JSON.
 * firstCell() and rowsShown() then read the last of these, so they describe the latest run only.
 */
#include "bench/WindowSide.h"

#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "kelvo/frame/Current.h"
#include "kelvo/frame/Security.h"
#include "kelvo/module/Module.h"
#include "kelvo/resources/Resources.h"
#include "platform/classlib/ErrorClass.h"
#include "platform/dt40/DT40.h"
#include "platform/dt40/Variables.h"
#include "platform/grd55/Grd55.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::bench {

namespace {

class AllowAll : public frame::SecurityService {
 public:
  // The yes is given twice, as the return value and in the shared GRD().A_ADI.
  rt::Byte O_VERIFI(std::string_view, std::string_view, std::string_view) override {
    dt40::GRD().A_ADI = 1;
    return 1;
  }
  std::string LEERSPR(std::string_view, std::string_view) override { return "0"; }
};

class Errors : public classlib::ErrorClass {
 public:
  std::vector<std::string> reports;
  int TakeFileError(std::string_view text, std::string_view table) override {
    reports.push_back(std::string(table) + ": " + std::string(text));
    return classlib::Level::Fatal;
  }
  int ThrowMessage(std::string_view text) override {
    reports.emplace_back(text);
    return classlib::Level::Notify;
  }
};

}  // namespace

// The registered pointers and the lambda's captured `this` refer to this object, so it lives on
// the heap at a fixed address.
struct WindowSide::Impl {
  AllowAll security;
  Errors errors;
  std::vector<nlohmann::json> dumps;
  ui::HeadlessBackend backend{ [this](const std::string& line) {
    auto j = nlohmann::json::parse(line);
    if (j.contains("window")) dumps.push_back(std::move(j));
  } };
};

WindowSide::WindowSide(const Dataset& d) : impl_(std::make_unique<Impl>()) {
  dt40::setDatabase(d.url);
  frame::setSecurity(&impl_->security);
  frame::setCurrentErrors(&impl_->errors);
  dt40::SetErrorsAll(&impl_->errors);
  ui::setCurrentBackend(&impl_->backend);
}

WindowSide::~WindowSide() {
  // Unregister first: impl_ is destroyed after this body, and the pointers would otherwise dangle.
  ui::setCurrentBackend(nullptr);
  dt40::SetErrorsAll(nullptr);
  frame::setCurrentErrors(nullptr);
  frame::setSecurity(nullptr);
  dt40::closeThreadTables();
}

void WindowSide::run(const std::string& entry, const std::string& script) {
  impl_->dumps.clear();
  impl_->backend.reset();
  impl_->backend.addScript(script);
  dt40::GlobalRequest() = 0;
  if (!module::call(entry)) throw std::runtime_error("No hay entrada " + entry);
  if (impl_->backend.failed()) throw std::runtime_error(entry + ": " + impl_->backend.firstError());
  // Checked after the script's own failure, which therefore wins when both exist; only the first
  // report is quoted.
  if (!impl_->errors.reports.empty()) throw std::runtime_error(entry + ": " + impl_->errors.reports.front());
}

void WindowSide::runOnNewThread(const std::string& entry, const std::string& script) {
  std::exception_ptr failure;
  std::thread([&] {
    try {
      run(entry, script);
    } catch (...) {
      // An exception leaving a thread's function would terminate the process, so it is carried
      // over and rethrown after the join. The connection is closed on either path, on the thread
      // that used it.
      failure = std::current_exception();
    }
    grd55::closeThreadConnection();
  }).join();
  if (failure) std::rethrow_exception(failure);
}

namespace {

// The rows a list of the last dump showed; empty when it showed none or there is no dump.
nlohmann::json rowsOf(const std::vector<nlohmann::json>& dumps, const std::string& list) {
  if (!dumps.empty())
    for (const auto& c : dumps.back().at("controls"))
      if (c.at("use") == list) return c.at("rows");
  return nlohmann::json::array();
}

}  // namespace

std::string WindowSide::firstCell(const std::string& list) const {
  const auto rows = rowsOf(impl_->dumps, list);
  return rows.empty() ? std::string() : rows.at(0).at(0).get<std::string>();
}

std::size_t WindowSide::rowsShown(const std::string& list) const { return rowsOf(impl_->dumps, list).size(); }

void WindowSide::set(const std::string& variable, const std::string& value) {
  auto ref = dt40::variable(variable);
  std::string error;
  if (!ref || !ref->setText(value, &error)) throw std::runtime_error(variable + ": " + error);
}

// A height of 87 gives (87 - 10) / 10, cut to 7 rows. A list of height 10 or less counts as not
// found and throws.
std::size_t WindowSide::pageRows(const std::string& resource, const std::string& list) {
  if (const ui::WindowResource* r = resources::find(resource))
    for (const ui::ControlDef& c : r->controls)
      if (c.use == list && c.at.h > 10) return static_cast<std::size_t>((c.at.h - 10) / 10);
  throw std::runtime_error("No hay lista " + list + " en " + resource);
}

}  // namespace kelvo::bench
