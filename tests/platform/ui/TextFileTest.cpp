/*
 * Checks that text and generated files reach the disk whole or not at all, with success told as an
 * empty string and a refusal as a Spanish sentence. The tests work in a scratch folder, call
 * writeTextFile or writeFileSafely on paths in it, then read the target back. Counting the
 * folder's entries afterwards shows a temporary file left behind as a wrong number.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/TextFile.h"

namespace kelvo::ui {
namespace {

namespace fs = std::filesystem;

class TextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Tests of one process share the name, so a folder left by an earlier run is removed first.
    dir = fs::temp_directory_path() / ("kelvo-textfile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // Removing entries needs write permission on the folder, which one test takes away. Giving it
    // back here lets the removal work even if that test ended before its own restore.
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts files and folders directly inside `dir`, without descending into them.
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }
  fs::path dir;
};

TEST_F(TextFile, writesTheTextAsItIsAndReplacesAnOlderFileWhole) {
  const fs::path file = dir / "áreas.csv";
  // Longer than the text that follows, 24 bytes against 7, so a write that failed to cut the older
  // content would leave a tail for read() to find.
  ASSERT_EQ(writeTextFile(file.string(), "una fila larga\r\ny otra\r\n"), "");
  ASSERT_EQ(writeTextFile(file.string(), "Área\r\n"), "");
  EXPECT_EQ(read(file), "Área\r\n");
  EXPECT_EQ(entries(), 1u) << "no temporary file is left beside it";
}

TEST_F(TextFile, aFileThatCannotBeWrittenIsToldInSpanishAndNothingIsLeftOrLost) {
  const fs::path kept = dir / "kept.csv";
  { std::ofstream(kept) << "lo de antes"; }
  fs::create_directories(dir / "carpeta");
  const struct {
    fs::path path;
    const char* reason;
  } cases[] = {
    { dir / "no-existe" / "x.csv", "la carpeta no existe" },
    { dir / "carpeta", "es una carpeta" },
  };
  for (const auto& c : cases)
    EXPECT_EQ(writeTextFile(c.path.string(), "x"),
              "No se pudo guardar el archivo «" + c.path.string() + "»: " + c.reason + ".");
  EXPECT_EQ(writeTextFile("", "x"), "No se indicó el nombre del archivo.");
  if (::geteuid() != 0) {  // root writes anywhere
    // The folder can still be listed and kept.csv read, but no entry can be created or renamed in
    // it. The file's own permissions stay as they were, so the refusal comes from the folder's.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(writeTextFile(kept.string(), "nuevo"),
              "No se pudo guardar el archivo «" + kept.string() + "»: no tiene permiso para escribir allí.");
    fs::permissions(dir, fs::perms::owner_all);
  }
  EXPECT_EQ(read(kept), "lo de antes");
  EXPECT_EQ(entries(), 2u);  // kept.csv and carpeta: no temporary file
}

// Every exported file (CSV, XLSX, PDF) goes through writeFileSafely: the writer fills a
// temporary file beside the target, which takes the name only once it is whole.
TEST_F(TextFile, aFileIsFilledBesideItsNameAndTakesItOnlyWhenTheWriterSucceeded) {
  const fs::path file = dir / "lista.xlsx";
  std::string seen;
  ASSERT_EQ(writeFileSafely(file.string(),
                            [&](const std::string& temp) {
                              seen = temp;
                              std::ofstream(temp, std::ios::binary) << "libro";
                              // EXPECT and not ASSERT: a failed ASSERT returns without a value,
                              // which does not compile in a lambda that returns a string.
                              EXPECT_FALSE(fs::exists(file)) << "not under its name while being written";
                              return std::string();
                            }),
            "");
  EXPECT_EQ(fs::path(seen).parent_path(), dir) << "in the same folder, so that the rename is atomic";
  EXPECT_EQ(read(file), "libro");
  EXPECT_EQ(entries(), 1u);

  // A writer that fails leaves the older file as it was, and nothing beside it.
  EXPECT_EQ(writeFileSafely(file.string(),
                            [](const std::string& temp) {
                              std::ofstream(temp, std::ios::binary) << "medio";
                              return std::string("No se pudo leer la lista.");
                            }),
            "No se pudo leer la lista.");
  EXPECT_EQ(read(file), "libro");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(TextFile, withoutOverwriteAnExistingFileOrLinkIsKept) {
  const fs::path file = dir / "lista.csv", link = dir / "enlace.csv";
  { std::ofstream(file) << "lo de antes"; }
  fs::create_symlink(file, link);
  for (const fs::path& p : { file, link }) {
    bool filled = false;
    EXPECT_EQ(writeFileSafely(
                  p.string(),
                  [&](const std::string&) {
                    filled = true;
                    return std::string();
                  },
                  false),
              "El archivo «" + p.string() + "» ya existe; no se reemplaza.");
    EXPECT_FALSE(filled) << "refused before anything is written";
  }
  EXPECT_EQ(read(file), "lo de antes");
  EXPECT_EQ(writeTextFile(file.string(), "nuevo", true), "");
  EXPECT_EQ(read(file), "nuevo");
  EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace
}  // namespace kelvo::ui
