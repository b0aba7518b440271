// "Exportar..." of a list's pop-up, through the headless back end on every engine: a CSV for
// a Spanish spreadsheet and an XLSX workbook (read back from the file), each with every row
// of the list; an existing file is kept unless the script says to overwrite it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/platform/classlib/ListFixture.h"

namespace kelvo::classlib::testing {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Binary mode and the stream-buffer iterators hand over each byte unchanged, so the carriage
// returns and the byte order mark can be compared exactly. A file that can't be opened gives an
// empty string.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A member of a zip file, as `unzip -p` gives it.
std::string unzipped(const fs::path& zip, const std::string& member) {
  // The single quotes make the shell take a path with spaces as one argument.
  const std::string command = "unzip -p '" + zip.string() + "' '" + member + "'";
  // The deleter closes the pipe on return; a unique_ptr doesn't call it when popen gave null.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  std::array<char, 4096> buf;
  // Appends only the n bytes just read, until fread gives 0. With a null pipe the loop never
  // starts and the answer is empty, which the workbook test takes as "not a workbook".
  for (std::size_t n; pipe && (n = std::fread(buf.data(), 1, buf.size(), pipe.get())) > 0;) out.append(buf.data(), n);
  return out;
}

// Gives each test its own empty directory and a way to drive the list by script: run() opens the
// window, plays the lines and answers what was printed, and the tests then look at the files left
// in the directory.
class BrowseExportTest : public PlantTest {
 protected:
  // The fuel consumptions: fuel, date, and the two amounts under one group heading.
  static const ui::WindowResource& fuelWindow() {
    // Static because callers get a reference. Groups count from 1 in a column's .group, so the two
    // amounts point at "Consumo"; the four columns match queueFields and the four fields that
    // run() adds.
    static const ui::WindowResource r{
      .name = "Test$Fuel",
      .title = "Consumos",
      .at = { 0, 0, 300, 120 },
      .controls = { { .use = "?BROWSE:1",
                      .kind = ui::Kind::List,
                      .at = { 4, 4, 290, 100 },
                      .list = { .groups = { { .heading = "Consumo" } },
                                .columns = { { .heading = "Máquina", .width = 30, .picture = "s4" },
                                             { .heading = "Fecha", .width = 40, .picture = "d6" },
                                             { .heading = "Galones", .width = 40, .picture = "n8.2", .group = 1 },
                                             { .heading = "Valor", .width = 40, .picture = "n10.2", .group = 1 } },
                                .queueFields = 4 } } }
    };
    return r;
  }

  void SetUp() override {
    PlantTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked here. dir
    // then stays empty, and TearDown has nothing to remove.
    if (IsSkipped()) return;
    // The process id and the engine's number keep simultaneous runs apart. Tests of one process on
    // the same engine share the name, hence the removal before creating.
    dir = fs::temp_directory_path() /
          ("kelvo-export-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(GetParam())));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
    PlantTest::TearDown();
  }

  // Runs the fuel list with these script lines; answers the JSON lines printed.
  std::vector<Json> run(const std::vector<std::string>& lines) {
    ui::Window w(fuelWindow(), "Test:Fuel");
    w.setBackend(backend);
    WindowManager wm;
    wm.SetWindow(w);
    ViewManager view(ViewDecl{ .primary = "NOC" }, dt40::Access);
    BrowseClass list;
    list.UsePopup = true;
    EXPECT_EQ(list.Init(1, view, list.Queue(), dt40::RelateNOC(), wm), Level::Benign);
    list.AddSortOrder(nullptr, "NOC:NOCLLAVE3");
    // The same order as the window's columns: the exported headings and values are paired by
    // position.
    for (const char* f : { "NOC:NRO_MAQUINA", "NOC:FECHA", "NOC:Q_GALONES", "NOC:VALOR" }) list.AddField(f);
    // A test may call run() twice; without this the second answer would still hold the first
    // call's lines.
    out.clear();
    for (const auto& l : lines) backend.addLine(l);
    // The whole script is queued before Run(), and this last line ends the window so that Run()
    // returns.
    backend.addLine("close");
    wm.Run();
    EXPECT_TRUE(backend.endCall()) << backend.firstError();
    std::vector<Json> printed;
    // A line that isn't JSON makes parse throw, which fails the test.
    for (const auto& l : out) printed.push_back(Json::parse(l));
    return printed;
  }

  fs::path dir;
};

TEST_P(BrowseExportTest, aSpanishCsvHasSemicolonsDecimalCommasAndAByteOrderMark) {
  const fs::path file = dir / "consumos.csv";
  const auto printed = run({ "popup ?BROWSE:1 exportar \"" + file.string() + "\" csv-es" });
  EXPECT_EQ(printed.back(), (Json{ { "export", file.string() }, { "format", "csv-es" } }));
  // The rows come in key order, not by date alone: M1 on 1 February stands before M2 on 10
  // January. Every row, the last included, ends in CR LF.
  EXPECT_EQ(slurp(file),
            "\xEF\xBB\xBF"
            "Máquina;Fecha;Galones;Valor\r\n"
            "M1;05/01/2024;10,50;100,00\r\n"
            "M1;06/01/2024;4,25;50,00\r\n"
            "M1;01/02/2024;2,00;20,00\r\n"
            "M2;10/01/2024;7,50;75,00\r\n");
}

TEST_P(BrowseExportTest, anXlsxWorkbookHoldsDatesAsDatesAndNumbersAsNumbersUnderTheHeadings) {
  const fs::path file = dir / "consumos.xlsx";
  const auto printed = run({ "popup ?BROWSE:1 exportar \"" + file.string() + "\"" });  // by its suffix
  EXPECT_EQ(printed.back(), (Json{ { "export", file.string() }, { "format", "xlsx" } }));
  const std::string sheet = unzipped(file, "xl/worksheets/sheet1.xml");
  // Stops here because the later check that row 7 is absent would pass on an empty sheet.
  ASSERT_FALSE(sheet.empty()) << "not a workbook";
  // Row 1 the group over its columns, row 2 the headings, then one row per consumption.
  EXPECT_NE(sheet.find(R"(<c r="C1" s="1" t="inlineStr"><is><t>Consumo</t></is></c>)"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find(R"(<c r="B2" s="1" t="inlineStr"><is><t>Fecha</t></is></c>)"), std::string::npos);
  EXPECT_NE(sheet.find(R"(<c r="A3" t="inlineStr"><is><t>M1</t></is></c>)"), std::string::npos);
  // 5 January 2024 is day 45296 of a spreadsheet's calendar; amounts are plain numbers.
  const std::regex date(R"re(<c r="B3" s="\d+"><v>45296</v></c>)re"),
      gallons(R"re(<c r="C3" s="\d+"><v>10.5</v></c>)re");
  // 1 January 2024 is day 45292, so 5 January is 45292 + 4 = 45296. The style number is left open,
  // as only its presence matters here.
  ASSERT_TRUE(std::regex_search(sheet, date)) << sheet;
  EXPECT_TRUE(std::regex_search(sheet, gallons));
  // Two heading rows and four consumptions end at row 6, so D6 must exist and A7 must not.
  EXPECT_NE(sheet.find(R"(<c r="D6" s=)"), std::string::npos) << "the last of the four rows";
  EXPECT_EQ(sheet.find(R"(r="A7")"), std::string::npos);
  // A date cell holds just a day number; the pattern that shows it as a date is in the styles
  // member.
  const std::string styles = unzipped(file, "xl/styles.xml");
  EXPECT_NE(styles.find("dd/mm/yyyy"), std::string::npos) << "the date cells are formatted as dates";
}

TEST_P(BrowseExportTest, anExistingFileIsKeptUnlessTheScriptSaysToOverwriteIt) {
  const fs::path file = dir / "consumos.csv";
  // The temporary stream is destroyed at the end of this statement, so the text is on disk before
  // the export runs.
  std::ofstream(file) << "lo de antes";
  // Without "overwrite" the export ends in a message, which "answer ok" dismisses before the
  // window closes.
  auto printed = run({ "popup ?BROWSE:1 exportar \"" + file.string() + "\"", "answer ok" });
  ASSERT_TRUE(printed.at(1).contains("message")) << printed.at(1);
  EXPECT_EQ(printed[1]["message"]["text"],
            "No se pudo guardar el archivo «" + file.string() + "»: ya existe y no se sobrescribe.");
  EXPECT_EQ(slurp(file), "lo de antes");

  printed = run({ "popup ?BROWSE:1 exportar \"" + file.string() + "\" overwrite" });
  EXPECT_EQ(printed.back()["export"], file.string());
  // The heading is 27 characters but 28 bytes, as "á" takes two in UTF-8. Starting at byte 0, it
  // also shows that plain CSV has commas and no byte order mark.
  EXPECT_EQ(slurp(file).substr(0, 28), "Máquina,Fecha,Galones,Valor");
  // Written through a temporary file beside it, which is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_P(BrowseExportTest, withoutAPdfWriterThePdfItemSaysSoAndWritesNothing) {
  const fs::path file = dir / "consumos.pdf";
  // Here the item is chosen by its caption, with the path after it.
  const auto printed = run({ "popup ?BROWSE:1 \"Exportar PDF...\" \"" + file.string() + "\"", "answer ok" });
  ASSERT_TRUE(printed.at(1).contains("message")) << printed.at(1);
  EXPECT_EQ(printed[1]["message"]["text"], "Este programa no puede escribir archivos PDF.");
  EXPECT_FALSE(fs::exists(file));
  // Also catches a temporary file or one under another name, which the check on the path alone
  // would miss.
  EXPECT_TRUE(fs::is_empty(dir));
}

// The TEST_P bodies are only patterns; this instantiates them with the engines that GetParam()
// answers.
KELVO_INSTANTIATE_ENGINES(BrowseExportTest);

}  // namespace
}  // namespace kelvo::classlib::testing
