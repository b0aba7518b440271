#pragma once
// A small security definition on a scratch database of each engine, read by the service
// through a read-only connection of its own, as the module reads it.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/grd55/Admin.h"
#include "platform/grd55/Grd55.h"
#include "platform/grd55/Schema.h"
#include "tests/support/TestDatabases.h"

namespace kelvo::grd55::test {

// Application APP1 ("9.9 prueba"); groups G1, G2; users ana (G1, company 07), beto (G2),
// inactivo (G1, not active), all with password(); procedures:
//   Kevlo:SlcARE  control rights active   G1 allowed {1,0,1,0}; G2 refused; beto allowed {0,1,0,0}
//   Kevlo:SlcDPT  control rights off      G1 allowed {0,0,0,1}; G2 allowed {}; ana refused
//   Kevlo:SlcTCU  control rights active   no rule at all
//   GRD045                                 G1 allowed {1,1,1,1}; G2 refused
// control rules on Kevlo:SlcARE: G1 "?Select:2" 1D, "?Help" 1 blank, "?Close" 2d; G2 "?Select:2" 2 blank.
class SecurityFixture : public kelvo::test::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& password() const { return password_; }
  db::Connection& writer() { return *writer_; }
  db::Connection& reader() { return *reader_; }
  // Counts rows of a table through the writer.
  long long count(const std::string& sql);

  std::unique_ptr<db::Connection> writer_;
  std::unique_ptr<db::Connection> reader_;
  std::string password_;
};

// Presenter that records what it is asked to show and answers from what the test set.
class RecordingPresenter : public Presenter {
 public:
  std::vector<TechnicalSheet> sheets;
  std::vector<std::string> errors;
  int editorRuns = 0;
  std::function<void(ControlRightsEditor&)> onEditor;
  std::optional<rt::Date> dateAnswer;
  std::vector<rt::Date> datesAsked;

  void showTechnicalSheet(const TechnicalSheet& sheet) override { sheets.push_back(sheet); }
  void runEditor(ControlRightsEditor& editor) override {
    ++editorRuns;
    if (onEditor) onEditor(editor);
  }
  void showError(std::string_view text, std::string_view) override { errors.emplace_back(text); }
  std::optional<rt::Date> pickDate(rt::Date initial) override {
    datesAsked.push_back(initial);
    return dateAnswer;
  }
};

}  // namespace kelvo::grd55::test
