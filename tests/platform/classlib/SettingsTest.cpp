// Window placement in the settings file.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/classlib/INIClass.h"
#include "platform/ui/Window.h"
#include "platform/ui/headless/HeadlessBackend.h"

namespace kelvo::classlib {
namespace {

namespace fs = std::filesystem;

// Read as binary, so the comparisons are of exact bytes. A missing file gives an empty string, not
// an error.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the previous contents. The stream is a temporary, closed at the end of the statement,
// so the bytes are in the file before the caller goes on.
void writeFile(const fs::path& p, std::string_view text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A desktop of 400 x 300 dialog units.
class SmallDesktop : public ui::HeadlessBackend {
 public:
  // A fixed size makes the centring and clamping results below the same on whatever machine runs
  // them.
  ui::Rect desktop(const ui::Window&) const override { return { 0, 0, 400, 300 }; }
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time apart. The name of a
    // parameterized test contains a slash, so its directory lies one level deeper.
    dir = fs::temp_directory_path() / ("kelvo-ini-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left. The directory is not created
    // here: writeFile or the first save makes it.
    fs::remove_all(dir);
    file = dir / "Kelvo.INI";
    ini.Init(file.string());
  }
  void TearDown() override { fs::remove_all(dir); }

  // The designed place, 10, 10 with size 200 x 100, is what a window falls back to when a saved
  // value is missing or unusable.
  ui::WindowResource resource(bool resizable) const {
    return ui::WindowResource{ .name = "Test$Placement", .at = { 10, 10, 200, 100 }, .resizable = resizable };
  }

  fs::path dir, file;
  INIClass ini;
  // Windows are locals of the tests, so they are gone before the desktop they point to.
  SmallDesktop desk;
};

// Both windows come from one resource, so it is the procedure name that keeps their sections
// apart.
TEST_F(SettingsTest, placementIsKeptPerProcedureAndRestored) {
  const auto res = resource(true);
  ui::Window a(res, "Kevlo:SlcARE");
  a.setBackend(desk);
  a.setPlacement({ 20, 30, 150, 90 });
  ASSERT_TRUE(ini.Update("Kevlo:SlcARE", a));
  ui::Window other(res, "Kevlo:SlcDPT");
  other.setBackend(desk);
  other.setPlacement({ 5, 6, 120, 70 });
  ASSERT_TRUE(ini.Update("Kevlo:SlcDPT", other));

  // A new window stands at the designed place, so the placement checked below can only have come
  // from the file.
  ui::Window b(res, "Kevlo:SlcARE");
  b.setBackend(desk);
  ini.Fetch("kevlo:slcare", b);  // sections compare without regard to case
  EXPECT_EQ(b.placement(), (ui::Rect{ 20, 30, 150, 90 }));
  // The exact text also fixes the order of the keys and the single blank line between sections,
  // with none at the end.
  EXPECT_EQ(readFile(file),
            "[Kevlo:SlcARE]\nXPos=20\nYPos=30\nWidth=150\nHeight=90\n\n"
            "[Kevlo:SlcDPT]\nXPos=5\nYPos=6\nWidth=120\nHeight=70\n");
}

// The widths a person dragged a list's columns to are kept in the window's section, and a
// damaged value leaves the columns as designed.
TEST_F(SettingsTest, columnWidthsOfEachListAreKeptAndRestored) {
  ui::WindowResource res = resource(true);
  ui::ListFormat twoColumns{ .columns = { { .heading = "Area", .width = 25 }, { .heading = "Nombre", .width = 60 } },
                             .queueFields = 2 };
  res.controls = { { .use = "?BROWSE:1", .kind = ui::Kind::List, .list = twoColumns },
                   { .use = "?LIST:2", .kind = ui::Kind::List, .list = twoColumns } };
  ui::Window a(res, "Kevlo:SlcARE");
  a.setBackend(desk);
  // Controls are numbered from 1 in the order of the resource: 1 is ?BROWSE:1 and 2 is ?LIST:2.
  // The name goes into the key and the widths are joined by commas.
  a.setColumnWidths(1, { 40, 0 });
  ASSERT_TRUE(ini.Update("Kevlo:SlcARE", a));
  EXPECT_EQ(ini.TryFetch("Kevlo:SlcARE", "Columns?BROWSE:1"), "40,0");
  EXPECT_EQ(ini.TryFetch("Kevlo:SlcARE", "Columns?LIST:2"), std::nullopt) << "a list left alone keeps nothing";

  ui::Window b(res, "Kevlo:SlcARE");
  b.setBackend(desk);
  ini.Fetch("Kevlo:SlcARE", b);
  EXPECT_EQ(b.columnWidths(1), (std::vector<int>{ 40, 0 }));
  EXPECT_TRUE(b.columnWidths(2).empty());

  // One bad part drops the whole value: in "40,x" the 40 is not used either. Each round takes a
  // new window, so widths from the round before cannot hide a failure.
  for (const char* damaged : { "40,x", "-5,3", "" }) {
    ASSERT_TRUE(ini.Update("Kevlo:SlcARE", "Columns?BROWSE:1", damaged));
    ui::Window c(res, "Kevlo:SlcARE");
    c.setBackend(desk);
    ini.Fetch("Kevlo:SlcARE", c);
    EXPECT_TRUE(c.columnWidths(1).empty()) << damaged;
  }
}

// The resource says 10, 10, but what is saved is the place worked out from the desktop, as a
// centred window really stands there. Once placed by hand it is no longer centred.
TEST_F(SettingsTest, centredWindowNeverMovedIsKeptWhereItStandsOnTheDesktop) {
  ui::WindowResource res = resource(false);
  res.centred = true;
  ui::Window w(res, "W");
  w.setBackend(desk);
  ASSERT_TRUE(ini.Update("W", w));
  EXPECT_EQ(ini.TryFetch("W", "XPos"), "100");  // (400 - 200) / 2
  EXPECT_EQ(ini.TryFetch("W", "YPos"), "100");  // (300 - 100) / 2
  w.setPlacement({ 30, 40, 200, 100 });
  ASSERT_TRUE(ini.Update("W", w));
  EXPECT_EQ(ini.TryFetch("W", "XPos"), "30") << "a moved one is kept where it was put";
}

TEST_F(SettingsTest, nothingSavedLeavesTheWindowAsDesigned) {
  const auto res = resource(true);
  ui::Window w(res, "Kevlo:SlcARE");
  w.setBackend(desk);
  ini.Fetch("Kevlo:SlcARE", w);
  EXPECT_EQ(w.placement(), res.at);
  EXPECT_FALSE(fs::exists(file)) << "reading never creates the file";
}

// 300 x 250 would fit the desktop, so the size is dropped because the window is not resizable, not
// because it is too large.
TEST_F(SettingsTest, fixedSizeWindowGetsOnlyItsPositionBack) {
  writeFile(file, "[W]\nXPos=7\nYPos=8\nWidth=300\nHeight=250\n");
  const auto res = resource(false);
  ui::Window w(res, "W");
  w.setBackend(desk);
  ini.Fetch("W", w);
  EXPECT_EQ(w.placement(), (ui::Rect{ 7, 8, 200, 100 }));
}

struct OffScreenCase {
  // The lines below the section header; the test adds the header.
  std::string saved;
  bool resizable;
  ui::Rect expected;
};

class OffScreenTest : public SettingsTest, public ::testing::WithParamInterface<OffScreenCase> {};

TEST_P(OffScreenTest, placementThatWouldFallOffTheDesktopIsBroughtBack) {
  writeFile(file, "[W]\n" + GetParam().saved);
  const auto res = resource(GetParam().resizable);
  ui::Window w(res, "W");
  w.setBackend(desk);
  ini.Fetch("W", w);
  EXPECT_EQ(w.placement(), GetParam().expected);
}

// The size is limited first, then the position to what is left. With x 5000 and width 200 the
// largest x is 400 - 200 = 200; with y 290 and height 100 it is 300 - 100 = 200. A size of 900 x
// 700 is cut to 400 x 300, which leaves only 0, 0. Values that are not numbers, or sizes of zero
// or less, give way to the designed ones.
INSTANTIATE_TEST_SUITE_P(
    Placements, OffScreenTest,
    ::testing::Values(OffScreenCase{ "XPos=50\nYPos=40\nWidth=200\nHeight=100\n", true, { 50, 40, 200, 100 } },
                      OffScreenCase{ "XPos=5000\nYPos=40\nWidth=200\nHeight=100\n", true, { 200, 40, 200, 100 } },
                      OffScreenCase{ "XPos=-900\nYPos=-5\nWidth=200\nHeight=100\n", true, { 0, 0, 200, 100 } },
                      OffScreenCase{ "XPos=10\nYPos=290\nWidth=200\nHeight=100\n", true, { 10, 200, 200, 100 } },
                      OffScreenCase{ "XPos=10\nYPos=10\nWidth=900\nHeight=700\n", true, { 0, 0, 400, 300 } },
                      OffScreenCase{ "XPos=390\nYPos=290\n", false, { 200, 200, 200, 100 } },
                      OffScreenCase{ "XPos=abc\nYPos=10\n", true, { 10, 10, 200, 100 } },
                      OffScreenCase{ "XPos=20\nYPos=10\nWidth=0\nHeight=-4\n", true, { 20, 10, 200, 100 } }));

struct BadFileCase {
  std::string name;
  std::string contents;
};

class UnusableFileTest : public SettingsTest, public ::testing::WithParamInterface<BadFileCase> {};

// Reading and saving treat the file differently: Fetch passes over it and leaves it in place, and
// the first Update moves it to .bak and starts a new one. Ignored() stays true between the two.
TEST_P(UnusableFileTest, unusableFileIsIgnoredThenKeptAsideAndRewrittenSanely) {
  writeFile(file, GetParam().contents);
  const auto res = resource(true);
  ui::Window w(res, "W");
  w.setBackend(desk);
  ini.Fetch("W", w);
  EXPECT_EQ(w.placement(), res.at) << "nothing is read from it";
  EXPECT_TRUE(ini.Ignored());

  w.setPlacement({ 1, 2, 150, 80 });
  ASSERT_TRUE(ini.Update("W", w));
  // Nothing is salvaged from the old contents, not even a well-formed line such as the YPos=3
  // under [W] in one of the cases.
  EXPECT_EQ(readFile(file), "[W]\nXPos=1\nYPos=2\nWidth=150\nHeight=80\n");
  EXPECT_EQ(readFile(fs::path(file.string() + ".bak")), GetParam().contents) << "the old file is not lost";
  EXPECT_FALSE(ini.Ignored());
}

// These are all readable text in the wrong form, which is what separates them from the files
// refused outright in the next test. The names become parts of test names, where only letters,
// digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest,
                         ::testing::Values(BadFileCase{ "json", "{\"XPos\": 10, \"YPos\": 20}\n" },
                                           BadFileCase{ "keyOutsideSection", "XPos=10\n[W]\nYPos=3\n" },
                                           BadFileCase{ "brokenSection", "[W\nXPos=10\n" }),
                         [](const auto& info) { return info.param.name; });

// What is plainly not a settings file is refused and left exactly as it is: never read,
// moved aside or replaced.
TEST_F(SettingsTest, whatIsNotASettingsFileIsRefusedAndLeftAsItIs) {
  // The lengths are given because the contents hold zero bytes, at which a plain C string would
  // end. This one is binary too, yet the database reason is expected, so that check has to win
  // over the one for binary data.
  const std::string sqlite = std::string("SQLite format 3\0", 16) + std::string(100, '\x01');
  const struct {
    std::string name, contents, why;
  } files[] = {
    { "binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "contiene datos binarios" },
    { "notUtf8", "[W]\nXPos=\xff\xfe\n", "contiene datos binarios" },
    { "database", sqlite, "es una base de datos" },
  };
  const auto res = resource(true);
  ui::Window w(res, "W");
  w.setBackend(desk);
  // One manager and one window go through all the files, so each verdict must come from the file
  // as it is now, not from the one before.
  for (const auto& f : files) {
    writeFile(file, f.contents);
    EXPECT_EQ(ini.Problem(), "No se puede usar «" + file.string() + "» como archivo de configuración: " + f.why + ".")
        << f.name;
    ini.Fetch("W", w);
    EXPECT_EQ(w.placement(), res.at) << f.name;
    EXPECT_FALSE(ini.Update("W", w)) << f.name;
    EXPECT_EQ(readFile(file), f.contents) << f.name;
    EXPECT_FALSE(fs::exists(file.string() + ".bak")) << f.name;
  }
  fs::remove(file);
  // Opening a pipe for reading waits until someone writes, so its kind has to be found out before
  // it is opened; otherwise this test would hang.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_NE(ini.Problem().find("no es un archivo normal"), std::string::npos) << ini.Problem();
  EXPECT_FALSE(ini.Update("W", w));
  EXPECT_TRUE(fs::is_fifo(file));
  fs::remove(file);
  // A directory could be renamed as easily as a file, hence the check that no .bak appears.
  fs::create_directories(file);
  EXPECT_NE(ini.Problem().find("es una carpeta"), std::string::npos) << ini.Problem();
  EXPECT_FALSE(ini.Update("W", w));
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_FALSE(fs::exists(file.string() + ".bak"));
}

TEST_F(SettingsTest, aLinkIsFollowedToItsFileAndStaysALink) {
  const fs::path real = dir / "real.ini";
  writeFile(real, "[Otra]\nClave=1\n");
  // A save ends in a rename, and a rename onto the link would replace the link itself. The path
  // must be resolved first, so that the new contents land in real.ini.
  fs::create_symlink(real, file);
  EXPECT_EQ(ini.Problem(), "");
  ASSERT_TRUE(ini.Update("W", "XPos", "7"));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(readFile(real), "[Otra]\nClave=1\n\n[W]\nXPos=7\n");
  fs::remove(file);
  // A link to nothing is refused rather than used to create its target.
  fs::create_symlink(dir / "nada", file);
  EXPECT_NE(ini.Problem(), "");
  EXPECT_FALSE(ini.Update("W", "XPos", "7"));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_FALSE(fs::exists(dir / "nada"));
}

TEST_F(SettingsTest, aReadOnlyFileIsReadAndKeptAsItIs) {
  writeFile(file, "[W]\nXPos=3\nYPos=4\n");
  // The directory stays writable, so a rename over this file would succeed in spite of its
  // permissions. The manager has to look at the file's own mode to refuse.
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_EQ(ini.Problem(), "");
  EXPECT_TRUE(ini.ReadOnly());
  EXPECT_EQ(ini.TryFetch("W", "XPos"), "3");
  EXPECT_FALSE(ini.Update("W", "XPos", "9"));
  EXPECT_EQ(readFile(file), "[W]\nXPos=3\nYPos=4\n");
  fs::permissions(file, fs::perms::owner_all);
}

TEST_F(SettingsTest, otherSectionsAndCommentsOfAGoodFileAreKept) {
  writeFile(file, "; own notes\n[Otra]\nClave = valor\n\n[W]\nXPos=1\nYPos=2\n");
  ASSERT_TRUE(ini.Update("W", "XPos", "9"));
  // Section and key are found without regard to case, and the spaces around the equals sign are
  // not part of the value.
  EXPECT_EQ(ini.TryFetch("otra", "clave"), "valor");
  EXPECT_EQ(ini.TryFetch("W", "XPos"), "9");
  EXPECT_EQ(ini.TryFetch("W", "YPos"), "2");
  EXPECT_FALSE(fs::exists(file.string() + ".bak"));
}

TEST_F(SettingsTest, aWindowClosedWhereItWasSavedIsNotWrittenAgain) {
  const auto res = resource(true);
  ui::Window w(res, "Kevlo:SlcARE");
  w.setBackend(desk);
  w.setPlacement({ 20, 30, 150, 90 });
  ASSERT_TRUE(ini.Update("Kevlo:SlcARE", w));
  // Every save replaces the file (a new one renamed over it): a new inode.
  auto inode = [&] {
    struct stat st {};
    // The temporary exists beside the old file until the rename, so the two cannot have the same
    // inode number. A failed stat gives 0.
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto saved = inode();
  // True although nothing is written: the result tells that the file holds the values, not that it
  // was saved anew.
  ASSERT_TRUE(ini.Update("Kevlo:SlcARE", w));
  EXPECT_EQ(inode(), saved);
  // A difference of one unit in one value is enough for a new save.
  w.setPlacement({ 21, 30, 150, 90 });
  ASSERT_TRUE(ini.Update("Kevlo:SlcARE", w));
  EXPECT_NE(inode(), saved);
  EXPECT_EQ(ini.TryFetch("Kevlo:SlcARE", "XPos"), "21");
}

// Changes made to the file behind the manager's back, each keeping the size and the
// modification time, so that only the inode or the change time tells them.
void keepTimes(const fs::path& p, const struct stat& before) {
  // The call takes the access time first, then the modification time. The change time cannot be
  // set this way and moves on with the call, which is what gives away a rewrite in place.
  const struct timespec times[2] = { before.st_atim, before.st_mtim };
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

struct OtherWriterCase {
  std::string name;
  void (*change)(const fs::path& file);  // XPos=20 becomes XPos=21
};

// Keeps the inode, the size and the modification time; the change time alone differs.
void rewriteInPlace(const fs::path& file) {
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  {
    // The stream must be closed before the times are put back: a later flush would move the
    // modification time again.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // "[W]\n" is 4 bytes and "XPos=2" is 6, so offset 10 is the 0 of 20.
    f.seekp(10);  // past "[W]\nXPos=2"
    f.put('1');
  }
  keepTimes(file, st);
}

void replaceByRename(const fs::path& file) {
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  const fs::path other = file.string() + ".nuevo";
  writeFile(other, "[W]\nXPos=21\n");
  // Set before the rename, which carries the file's modification time along; at the path only the
  // inode and the change time are new.
  keepTimes(other, st);
  fs::rename(other, file);
}

// An ordinary save by a second manager on the same path; unlike the others it puts no times back.
void saveFromAnotherManager(const fs::path& file) {
  INIClass other;
  other.Init(file.string());
  ASSERT_TRUE(other.Update("W", "XPos", "21"));
}

// The path is a link; it is pointed at another file of the same size and times.
void retargetLink(const fs::path& file) {
  // The test has made the .a file and the link to it; the path stays the same while the file
  // behind it changes.
  const fs::path a = file.string() + ".a", b = file.string() + ".b";
  struct stat st {};
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  writeFile(b, "[W]\nXPos=21\n");
  keepTimes(b, st);
  fs::remove(file);
  fs::create_symlink(b, file);
}

// The managers in the test are filled in this order and matched to these entries by index.
const OtherWriterCase otherWriters[] = {
  { "inPlace", &rewriteInPlace },
  { "replacedByRename", &replaceByRename },
  { "anotherManager", &saveFromAnotherManager },
  { "linkRetargeted", &retargetLink },
};

// The file's last reading is used again only while the file is unchanged: whoever changes it,
// however little, the next look reads it again.
TEST_F(SettingsTest, aChangeByAnotherWriterIsSeenAtTheNextLook) {
  // The managers live side by side so that one wait serves all the cases, instead of one wait for
  // each.
  std::vector<std::unique_ptr<INIClass>> managers;
  for (const auto& c : otherWriters) {
    const fs::path p = dir / (c.name + ".ini");
    if (c.change == &retargetLink) {
      writeFile(p.string() + ".a", "[W]\nXPos=20\n");
      fs::create_symlink(p.string() + ".a", p);
    } else {
      writeFile(p, "[W]\nXPos=20\n");
    }
    managers.push_back(std::make_unique<INIClass>());
    managers.back()->Init(p.string());
  }
  // Long enough unchanged that the readings are trusted by the file's times.
  std::this_thread::sleep_for(std::chrono::nanoseconds(INIClass::kSettledAfterNs + 100'000'000));
  for (std::size_t i = 0; i < std::size(otherWriters); ++i) {
    INIClass& m = *managers[i];
    const fs::path p = dir / (otherWriters[i].name + ".ini");
    // Asked twice on purpose: the second answer can come from the kept reading, so the change is
    // made while there is one to go stale.
    ASSERT_EQ(m.TryFetch("W", "XPos"), "20") << otherWriters[i].name;
    ASSERT_EQ(m.TryFetch("W", "XPos"), "20") << otherWriters[i].name;
    otherWriters[i].change(p);
    EXPECT_EQ(m.TryFetch("W", "XPos"), "21") << otherWriters[i].name;
  }
}

TEST_F(SettingsTest, saveReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
  // Three saves in a row, so a temporary or a .bak left by any of them would show in the listing.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ini.Update("W", "XPos", std::to_string(i)));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{ "Kelvo.INI" }));
  EXPECT_EQ(ini.TryFetch("W", "XPos"), "2");
}

// Each would change how the file reads back: a bracket closes the header early, an equals sign
// splits the key, a line break in the value starts a new section. They are refused before anything
// is created.
TEST_F(SettingsTest, namesAndValuesThatCannotBeWrittenAreRefused) {
  EXPECT_FALSE(ini.Update("", "XPos", "1"));
  EXPECT_FALSE(ini.Update("a]b", "XPos", "1"));
  EXPECT_FALSE(ini.Update("W", "X=Pos", "1"));
  EXPECT_FALSE(ini.Update("W", "XPos", "1\n[Otra]"));
  EXPECT_FALSE(fs::exists(file));
}

TEST(SettingsLocation, bareNameLivesInTheUsersConfigurationDirectory) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied, because the pointer from getenv may no longer be good once the variable is set again.
  const std::string keep = oldXdg ? oldXdg : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/kelvo-xdg", 1);
  INIClass a;
  a.Init("Kelvo.INI");
  EXPECT_EQ(a.Path(), fs::path("/tmp/kelvo-xdg/kelvo/Kelvo.INI"));
  ::unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  INIClass b;
  b.Init("Kelvo.INI");
  // Without XDG_CONFIG_HOME the path is built from HOME, which may itself be unset or empty; then
  // there is nothing to compare with.
  if (home && *home) {
    EXPECT_EQ(b.Path(), fs::path(home) / ".config" / "kelvo" / "Kelvo.INI");
  }
  INIClass c;
  c.Init("/tmp/otro/Mio.ini");
  EXPECT_EQ(c.Path(), fs::path("/tmp/otro/Mio.ini")) << "a name with a directory is used as it is";
  // The environment belongs to the whole process, so the old value is put back for later tests. If
  // there was none, the variable is already unset.
  if (oldXdg) ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

}  // namespace
}  // namespace kelvo::classlib
