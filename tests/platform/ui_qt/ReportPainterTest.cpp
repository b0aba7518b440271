// A list's report as a PDF, read back with poppler's pdftotext: the title and the values the
// window shows on every page, the group heading over its columns, every row in order, the
// page numbers and the print date. A report whose rows stop is not kept.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

TEST_F(ReportPdf, everyPageHasTheTitleValuesAndHeadingsAndTheRowsFollowInOrder) {
  QTemporaryDir dir;
  const std::string pdf = dir.filePath("cuadrillas.pdf").toStdString();
  ASSERT_EQ(paintReportPdf(crewReport(150), pdf), "");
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

TEST_F(ReportPdf, aReportWhoseRowsStoppedSaysSo) {
  QTemporaryDir dir;
  const std::string pdf = dir.filePath("cortado.pdf").toStdString();
  EXPECT_EQ(paintReportPdf(crewReport(100, true), pdf), "La lectura de la lista se interrumpió; no se guardó el PDF.");
}

}  // namespace
}  // namespace kelvo::ui::qt::test
