// A list's report as a PDF, read back with poppler's pdftotext: the title and the values the
// window shows on every page, the group heading over its columns, every row in order, the
// page numbers and the print date. A report whose rows stop is not kept. A report spooled for
// the print preview gives the same rows on every pass, read from the list once, and leaves no
// file behind.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/qt/ReportPainter.h"
#include "tests/platform/ui_qt/QtFixture.h"

namespace kelvo::ui::qt::test {
namespace {

std::string pdfText(const std::string& pdf) {
  const std::string txt = pdf + ".txt";
  if (std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()) != 0) return {};
  std::stringstream s;
  s << std::ifstream(txt).rdbuf();
  return s.str();
}

Report crewReport(int rows, bool stopHalfway = false) {
  Report r{ .title = "Cuadrillas de Preventivo",
            .parameters = { { "Preventivo", "M-100  MEN" }, { "Del", "01/03/2024" } },
            .columns = {
                { .heading = "Cuadrilla", .width = 30, .chars = 4 },
                { .heading = "Estimadas", .group = "Horas", .groupId = 1, .width = 40, .align = Align::Right },
                { .heading = "Reales", .group = "Horas", .groupId = 1, .width = 40, .align = Align::Right } } };
  r.rows = [rows, stopHalfway](const std::function<void(const Row&)>& row) {
    for (int i = 1; i <= rows; ++i) {
      if (stopHalfway && i > rows / 2) return false;
      char code[8];
      std::snprintf(code, sizeof code, "C%03d", i);
      row({ code, std::to_string(i) + ".5", std::to_string(i) });
    }
    return true;
  };
  return r;
}

class ReportPdf : public QtTest {};

// The report as the list gives it, and as the print preview paints it from its spool.
TEST_F(ReportPdf, everyPageHasTheTitleValuesAndHeadingsAndTheRowsFollowInOrder) {
  for (const bool spooled : { false, true }) {
    SCOPED_TRACE(spooled ? "spooled" : "as given");
    std::string error;
    const std::optional<Report> report = spooled ? spoolReport(crewReport(150), error) : crewReport(150);
    ASSERT_TRUE(report) << error;
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("cuadrillas.pdf").toStdString();
    ASSERT_EQ(paintReportPdf(*report, pdf), "");
    const std::string text = pdfText(pdf);
    ASSERT_FALSE(text.empty());
    std::vector<std::string> pages;
    for (std::size_t at = 0, end; (end = text.find('\f', at)) != std::string::npos; at = end + 1)
      pages.push_back(text.substr(at, end - at));
    ASSERT_GE(pages.size(), 2u);
    const std::string today = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
    std::vector<std::string> rows;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const std::string& page = pages[p];
      EXPECT_NE(page.find("Cuadrillas de Preventivo"), std::string::npos);
      EXPECT_TRUE(std::regex_search(page, std::regex("Preventivo: M-100 +MEN"))) << page;
      EXPECT_NE(page.find("Del: 01/03/2024"), std::string::npos);
      // The group's heading on the line above its columns' headings.
      EXPECT_TRUE(std::regex_search(page, std::regex(" +Horas *\n *Cuadrilla +Estimadas +Reales"))) << page;
      EXPECT_NE(page.find("Página " + std::to_string(p + 1)), std::string::npos);
      EXPECT_NE(page.find("Impreso el " + today), std::string::npos);
      std::istringstream lines(page);
      for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string code, est, real;
        if (words >> code >> est >> real && code.size() == 4 && code[0] == 'C' && code != "Cuad")
          rows.push_back(code + " " + est + " " + real);
      }
    }
    ASSERT_EQ(rows.size(), 150u);
    EXPECT_EQ(rows.front(), "C001 1.5 1");
    EXPECT_EQ(rows.back(), "C150 150.5 150");
  }
}

// Cells as they come from a list: accents, empty cells, a separator-like character, rows of
// different lengths; each pass gives them again, byte for byte, and the list is read once.
TEST_F(ReportPdf, aSpooledReportGivesTheSameRowsOnEveryPassFromOneReadAndLeavesNoFile) {
  kelvo::test::TemporaryFolder temporary;
  const std::vector<Row> given = {
    { "01", "Logística y Transporte", "" }, { "", "", "" }, { "02", "a|b;\"c\"\n", "1.234,5" }, { "03" }, {}
  };
  int reads = 0;
  {
    Report report{ .title = "Departamentos" };
    report.rows = [&](const std::function<void(const Row&)>& row) {
      ++reads;
      for (const Row& r : given) row(r);
      return true;
    };
    std::string error;
    const std::optional<Report> spooled = spoolReport(report, error);
    ASSERT_TRUE(spooled) << error;
    EXPECT_EQ(spooled->title, "Departamentos");
    for (int pass = 1; pass <= 2; ++pass) {
      std::vector<Row> got;
      EXPECT_TRUE(spooled->rows([&](const Row& r) { got.push_back(r); }));
      EXPECT_EQ(got, given) << "pass " << pass;
    }
    EXPECT_EQ(reads, 1);
  }
  EXPECT_TRUE(temporary.files().isEmpty()) << temporary.files().join(' ').toStdString();
}

TEST_F(ReportPdf, aReportWhoseRowsStopIsNotSpooledAndLeavesNoFile) {
  kelvo::test::TemporaryFolder temporary;
  std::string error = "antes";
  EXPECT_FALSE(spoolReport(crewReport(100, true), error));
  EXPECT_EQ(error, "") << "a stopped read is not an error to tell";
  EXPECT_TRUE(temporary.files().isEmpty()) << temporary.files().join(' ').toStdString();
}

TEST_F(ReportPdf, aReportWhoseRowsStoppedSaysSo) {
  QTemporaryDir dir;
  const std::string pdf = dir.filePath("cortado.pdf").toStdString();
  EXPECT_EQ(paintReportPdf(crewReport(100, true), pdf), "La lectura de la lista se interrumpió; no se guardó el PDF.");
}

}  // namespace
}  // namespace kelvo::ui::qt::test
