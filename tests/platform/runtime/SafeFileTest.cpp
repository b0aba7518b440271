/*
 * Tests writing a file through a temporary one beside it that takes the final name only on commit,
 * so that a failure leaves the earlier content alone. A target is checked first: folders, special
 * files, broken links and files protected by a live FileGuard are refused with a Spanish message.
 * The tests reach this through checkWriteTarget, through writeFileSafely with a text or a filler
 * function, and through SafeFile directly. After a run they count the directory's entries to find
 * a leftover temporary file. The last test covers guards that live until the process exits.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/runtime/SafeFile.h"

namespace kelvo::rt {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory named after the process id, so that test processes running
// side by side do not meet and the entry counts are exact.
class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kelvo-safefile-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // Removing entries needs write permission on the directory, which one test takes away for a
    // while, so it is restored before the removal.
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stream is a temporary destroyed at the end of the statement, so the bytes are flushed and
  // the file is closed before the caller goes on to commit or read.
  static void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  // Links, pipes and folders count as one entry each, without descending into them.
  std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {})); }
  // The message names the path as the caller gave it, not the file a link leads to.
  std::string refusal(const fs::path& p, const std::string& why) const {
    return "No se pudo guardar el archivo «" + p.string() + "»: " + why + ".";
  }
  fs::path dir;
};

// The second text is shorter than the first, so a leftover tail would show that the file was
// overwritten in place. The permissions are narrowed between the two saves, because a new file
// taking over the name would otherwise bring its own.
TEST_F(SafeFileTest, writesTheTextAsItIsAndReplacesAnOlderFileWholeKeepingItsPermissions) {
  const fs::path file = dir / "áreas.csv";
  ASSERT_EQ(writeFileSafely(file.string(), "una fila larga\r\ny otra\r\n"), "");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(writeFileSafely(file.string(), "Área\r\n"), "");
  EXPECT_EQ(read(file), "Área\r\n");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(entries(), 1u) << "no temporary file is left beside it";
}

TEST_F(SafeFileTest, refusesWhatMustNotBeWrittenAndTouchesNothing) {
  const fs::path kept = dir / "kept.csv", db = dir / "demo.db", settings = dir / "Kelvo.INI";
  put(kept, "lo de antes");
  put(db, "SQLite format 3");
  fs::create_directories(dir / "carpeta");
  // Opening a pipe for writing blocks while nobody reads it, so the kind of file has to be checked
  // before any open.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "nada", dir / "roto");
  fs::create_symlink(db, dir / "enlace.db");
  // A hard link has its own path but shares the inode, so comparing resolved paths alone would not
  // recognise the guarded database.
  fs::create_hard_link(db, dir / "otro-nombre.db");
  FileGuard dbGuard(db.string(), "la base de datos abierta");
  FileGuard iniGuard(settings.string(), "el archivo de configuración");  // not made yet
  const struct {
    fs::path path;
    WriteOptions options;
    std::string why;
  } cases[] = {
    { dir / "no-existe" / "x.csv", {}, "la carpeta no existe" },
    { dir / "carpeta", {}, "es una carpeta" },
    { dir / "fifo", {}, "no es un archivo normal" },
    { "/dev/null", {}, "no es un archivo normal" },
    { dir / "roto", {}, "es un enlace a un archivo que no existe" },
    { db, {}, "es la base de datos abierta" },
    { dir / "enlace.db", {}, "es la base de datos abierta" },
    { dir / "otro-nombre.db", {}, "es la base de datos abierta" },
    { dir / "." / "demo.db", {}, "es la base de datos abierta" },
    { settings, {}, "es el archivo de configuración" },
    { kept, { .overwrite = false }, "ya existe y no se sobrescribe" },
  };
  // The check alone and the real write must refuse for the same reason, so a caller can ask
  // beforehand and rely on the same text.
  for (const auto& c : cases) {
    EXPECT_EQ(checkWriteTarget(c.path.string(), c.options), refusal(c.path, c.why)) << c.path;
    EXPECT_EQ(writeFileSafely(c.path.string(), "x", c.options), refusal(c.path, c.why)) << c.path;
  }
  EXPECT_EQ(writeFileSafely("", "x"), "No se indicó el nombre del archivo.");
  if (::geteuid() != 0) {  // root writes anywhere
    // The file itself stays writable, but without write permission on the directory no temporary
    // file can be created beside it or renamed over it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(writeFileSafely(kept.string(), "nuevo"), refusal(kept, "no tiene permiso para escribir allí"));
    fs::permissions(dir, fs::perms::owner_all);
  }
  EXPECT_EQ(read(kept), "lo de antes");
  EXPECT_EQ(read(db), "SQLite format 3");
  EXPECT_FALSE(fs::exists(settings));
  EXPECT_TRUE(fs::is_symlink(dir / "enlace.db"));
  // The seven are kept.csv, demo.db, carpeta, fifo, roto, enlace.db and otro-nombre.db; the
  // guarded settings file was not created.
  EXPECT_EQ(entries(), 7u) << "no temporary file is left";
}

TEST_F(SafeFileTest, aSettingsManagerWritesTheFileItOwnsAndAGuardEndsWithItsOwner) {
  const fs::path settings = dir / "Kelvo.INI";
  {
    FileGuard guard(settings.string(), "el archivo de configuración");
    // Naming the guarded path as owned lets its manager past the guard for this one call; the next
    // call without it is refused.
    EXPECT_EQ(writeFileSafely(settings.string(), "[a]\n", { .owned = settings.string() }), "");
    EXPECT_NE(writeFileSafely(settings.string(), "x"), "") << "a second save replaced the inode: still guarded";
  }
  // The guard was destroyed at the end of the block above, so the same plain write now succeeds.
  EXPECT_EQ(writeFileSafely(settings.string(), "libre"), "");
  EXPECT_EQ(read(settings), "libre");
}

// The link has to be resolved before the rename: renaming onto the link's own name would replace
// the link and leave real.csv unchanged.
TEST_F(SafeFileTest, aLinkIsFollowedToItsFileAndStaysALink) {
  const fs::path real = dir / "real.csv", link = dir / "enlace.csv";
  put(real, "viejo");
  fs::create_symlink(real, link);
  ASSERT_EQ(writeFileSafely(link.string(), "nuevo"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(real), "nuevo");
}

TEST_F(SafeFileTest, aWriterThatWantsAPathWritesTheTemporaryFileAndCommitNamesIt) {
  const fs::path file = dir / "informe.pdf";
  SafeFile out(file.string(), { .overwrite = false });
  ASSERT_TRUE(out.ok()) << out.error();
  // The temporary file must sit in the target's directory, because a rename works only within one
  // file system.
  EXPECT_EQ(fs::path(out.tempPath()).parent_path(), dir);
  put(out.tempPath(), "%PDF-1.4");
  EXPECT_FALSE(fs::exists(file)) << "nothing has the name before commit";
  ASSERT_EQ(out.commit(), "");
  EXPECT_EQ(read(file), "%PDF-1.4");
  EXPECT_EQ(entries(), 1u);
}

// A writer that opens a path itself fills the temporary file; the file takes its name only
// once the writer succeeded, and a refused target is refused before the writer runs.
TEST_F(SafeFileTest, aFillerWritesBesideTheNameWhichItTakesOnlyWhenTheWriterSucceeded) {
  const fs::path file = dir / "lista.xlsx";
  std::string seen;
  // The filler gets the temporary path and returns an empty text for success; the file is
  // committed only after that.
  ASSERT_EQ(writeFileSafely(file.string(),
                            [&](const std::string& temp) {
                              seen = temp;
                              put(temp, "libro");
                              EXPECT_FALSE(fs::exists(file)) << "not under its name while being written";
                              return std::string();
                            }),
            "");
  EXPECT_EQ(fs::path(seen).parent_path(), dir);
  EXPECT_EQ(read(file), "libro");
  // The filler's own message is passed on unchanged, and the half-written text does not reach the
  // existing file.
  EXPECT_EQ(writeFileSafely(file.string(),
                            [](const std::string& temp) {
                              put(temp, "medio");
                              return std::string("No se pudo leer la lista.");
                            }),
            "No se pudo leer la lista.");
  EXPECT_EQ(read(file), "libro");
  EXPECT_EQ(entries(), 1u) << "the failed writer's temporary file is gone";

  const fs::path database = dir / "datos.db";
  put(database, "SQLite");
  const FileGuard guard(database.string(), "la base de datos abierta");
  // Three refusals, each for another reason: the file exists and may not be overwritten, the
  // database is guarded, and the target is a directory. The flag shows that the filler did not
  // run, so no work is spent on a target that cannot be written.
  for (const auto& [target, options] : { std::pair{ file, WriteOptions{ .overwrite = false } },
                                         std::pair{ database, WriteOptions{ .overwrite = true } },
                                         std::pair{ dir, WriteOptions{ .overwrite = true } } }) {
    bool filled = false;
    EXPECT_NE(writeFileSafely(
                  target.string(),
                  [&](const std::string&) {
                    filled = true;
                    return std::string();
                  },
                  options),
              "")
        << target;
    EXPECT_FALSE(filled) << target;
  }
  EXPECT_EQ(read(file), "libro");
  EXPECT_EQ(read(database), "SQLite");
}

// The target is free when SafeFile is built, so the first check passes. The other file appears
// afterwards, which means commit has to find it for itself and then remove the temporary one.
TEST_F(SafeFileTest, withoutOverwriteAFileThatAppearsMeanwhileIsKept) {
  const fs::path file = dir / "x.csv";
  SafeFile out(file.string(), { .overwrite = false });
  ASSERT_TRUE(out.ok());
  out.write("mío");
  put(file, "de otro");
  EXPECT_EQ(out.commit(), refusal(file, "ya existe y no se sobrescribe"));
  EXPECT_EQ(read(file), "de otro");
  EXPECT_EQ(entries(), 1u);
}

// Without a commit the destructor discards the temporary file, so leaving early by a return or an
// exception needs no cleanup by the caller.
TEST_F(SafeFileTest, aFileAbandonedBeforeCommitLeavesNothing) {
  {
    SafeFile out((dir / "x.csv").string());
    out.write("a medias");
  }
  EXPECT_EQ(entries(), 0u);
}

// Guards held until the process ends, as the open database's are: by an object of static
// storage, made before the first guard.
std::vector<FileGuard> heldToTheEnd;

// std::exit destroys static objects in reverse order of construction. Static state that guards
// first create after the vector is therefore gone before the vector releases them, and their
// destructors must cope with that. The threadsafe style runs the statement in a freshly started
// child process, where a crash would show as something other than exit code 0.
TEST(SafeFileExitTest, guardsHeldUntilTheProcessEndsAreReleasedCleanlyAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const fs::path db = fs::temp_directory_path() / "kelvo-exit-test.db";
        for (const char* suffix : { "", "-journal", "-wal", "-shm" })
          heldToTheEnd.emplace_back(db.string() + suffix, "la base de datos abierta");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kelvo::rt
