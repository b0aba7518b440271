#include "platform/classlib/INIClass.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <functional>

#include "platform/runtime/Text.h"
#include "platform/ui/Window.h"

namespace kelvo::classlib {

namespace {

// A settings file of window placements is a few kilobytes; anything this large is not one.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

bool equalAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

using rt::validUtf8;

bool writableName(std::string_view s, std::string_view forbidden) {
  if (trim(s).empty() || trim(s).size() != s.size()) return false;
  for (char c : s)
    if (c == '\n' || c == '\r' || c == '\0' || forbidden.find(c) != std::string_view::npos) return false;
  return validUtf8(s);
}

std::optional<int> number(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string_view t = trim(*text);
  int v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  if (v < -1000000 || v > 1000000) return std::nullopt;
  return v;
}

}  // namespace

void INIClass::Init(std::string_view fileName) {
  std::filesystem::path p{ std::string(fileName) };
  if (!p.has_parent_path()) p = ConfigDirectory() / p;
  std::lock_guard lock(mutex_);
  path_ = std::move(p);
  guard_ = rt::FileGuard(path_.string(), "el archivo de configuración");
  ignored_ = false;
  last_.reset();
}

void INIClass::Kill() {
  std::lock_guard lock(mutex_);
  guard_ = rt::FileGuard();
  last_.reset();
}

namespace {

// A file without write permission bits is read-only even for root, who could write it anyway.
bool writable(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return true;  // not there: it will be made
  return (st.st_mode & 0222) != 0 && ::access(p.c_str(), W_OK) == 0;
}

// The file a settings path stands for: a symbolic link followed to its target.
std::filesystem::path resolved(const std::filesystem::path& p) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(p, ec)) return p;
  auto real = std::filesystem::canonical(p, ec);
  return ec ? p : real;
}

using Stamp = std::array<std::int64_t, 7>;

std::int64_t nanoseconds(const struct timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

void stampFile(const struct stat& st, Stamp& s) {
  s[2] = static_cast<std::int64_t>(st.st_dev);
  s[3] = static_cast<std::int64_t>(st.st_ino);
  s[4] = static_cast<std::int64_t>(st.st_size);
  s[5] = nanoseconds(st.st_mtim);
  s[6] = nanoseconds(st.st_ctim);
}

// What is at a settings path: nothing, something that is plainly not a settings file (why,
// in Spanish), or the text of one. A plain file costs one lstat, one open, one fstat and a read;
// just the lstat (and a stat for a link) when it is still the `known` version.
struct FileLook {
  bool exists = false;  // anything there, a link to nothing included
  std::string refused;  // why it is not a settings file; "" when it may be one
  std::string text;     // its text (a byte-order mark taken off); empty when unreadable
  Stamp stamp{};        // the version read (complete only when it was read)
  bool same = false;    // the known version: nothing read
};

FileLook look(const std::filesystem::path& p, const Stamp* known = nullptr) {
  FileLook f;
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return f;
  f.exists = true;
  if (S_ISLNK(st.st_mode)) {
    f.stamp[0] = static_cast<std::int64_t>(st.st_ino);
    f.stamp[1] = nanoseconds(st.st_ctim);
    if (::stat(p.c_str(), &st) != 0) {
      f.refused = "es un enlace a un archivo que no existe";
      return f;
    }
  }
  if (S_ISDIR(st.st_mode))
    f.refused = "es una carpeta";
  else if (!S_ISREG(st.st_mode))
    f.refused = "no es un archivo normal";
  else if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize)
    f.refused = "es demasiado grande para ser un archivo de configuración";
  if (!f.refused.empty()) return f;
  stampFile(st, f.stamp);
  if (known && *known == f.stamp) {
    f.same = true;
    return f;
  }
  // Non-blocking, so that a file swapped for a pipe meanwhile never hangs the read.
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return f;  // unreadable: ignored, as if absent
  std::string t;
  bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (readable) {
    stampFile(st, f.stamp);  // the file opened, should it have been replaced since the lstat
    t.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
      if (got == t.size()) t.resize(std::min<std::size_t>(t.size() * 2, kMaxFileSize + 1));
      if (got == t.size()) break;  // longer than any settings file
      const ssize_t n = ::read(fd, t.data() + got, t.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        readable = n == 0;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    t.resize(got);
  }
  ::close(fd);
  if (!readable) {
    f.refused = "no se puede leer";
    return f;
  }
  if (t.size() > kMaxFileSize)
    f.refused = "es demasiado grande para ser un archivo de configuración";
  else if (t.rfind(std::string_view("SQLite format 3\0", 16), 0) == 0)
    f.refused = "es una base de datos";
  if (!f.refused.empty()) return f;
  if (t.rfind("\xEF\xBB\xBF", 0) == 0) t.erase(0, 3);  // a byte-order mark is harmless
  if (t.find('\0') != std::string::npos || !validUtf8(t)) {
    f.refused = "contiene datos binarios";
    return f;
  }
  f.text = std::move(t);
  return f;
}

// True when the version's last change (of the file, or of the link to it) lies far enough
// back that a later change cannot carry the same times.
bool settled(const Stamp& s) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now) - std::max(s[1], s[6]) >= INIClass::kSettledAfterNs;
}

}  // namespace

std::string INIClass::Problem() const {
  std::lock_guard lock(mutex_);
  if (path_.empty()) return {};
  const std::string why = look(path_).refused;
  if (why.empty()) return {};
  return "No se puede usar «" + path_.string() + "» como archivo de configuración: " + why + ".";
}

bool INIClass::ReadOnly() const {
  std::lock_guard lock(mutex_);
  std::error_code ec;
  return !path_.empty() && std::filesystem::exists(path_, ec) && !writable(path_);
}

std::filesystem::path INIClass::Path() const {
  std::lock_guard lock(mutex_);
  return path_;
}

std::filesystem::path INIClass::ConfigDirectory() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "kelvo";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config" / "kelvo";
  return std::filesystem::current_path();
}

bool INIClass::Ignored() const {
  std::lock_guard lock(mutex_);
  return ignored_;
}

const INIClass::Contents& INIClass::load() const {
  ignored_ = false;
  if (path_.empty()) {
    last_.reset();
    static const Contents none;
    return none;
  }
  FileLook f = look(path_, last_ && last_->settled ? &last_->stamp : nullptr);
  if (f.same) {
    ignored_ = last_->contents.unusable;
    return last_->contents;
  }
  Reading r;
  r.stamp = f.stamp;
  Contents& c = r.contents;
  c.exists = f.exists;
  c.refused = std::move(f.refused);
  // False at the first line that makes the text unusable.
  auto parse = [&](std::string_view rest) {
    bool inSection = false;
    while (!rest.empty()) {
      const auto end = rest.find('\n');
      const std::string_view raw = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      for (char ch : raw)
        if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\r') || ch == 0x7F) return false;
      const std::string_view line = trim(raw);
      if (line.empty() || line.front() == ';' || line.front() == '#') continue;
      if (line.front() == '[') {
        if (line.back() != ']' || line.size() < 3) return false;
        const std::string_view name = trim(line.substr(1, line.size() - 2));
        if (name.empty() || name.find(']') != std::string_view::npos) return false;
        inSection = true;
        c.sections.push_back({ std::string(name), {} });
        continue;
      }
      const auto eq = line.find('=');
      if (eq == std::string_view::npos || !inSection) return false;
      const std::string_view key = trim(line.substr(0, eq));
      if (key.empty()) return false;
      auto& values = c.sections.back().values;
      const std::string value(trim(line.substr(eq + 1)));
      auto it = std::find_if(values.begin(), values.end(), [&](auto& kv) { return equalAscii(kv.first, key); });
      if (it != values.end())
        it->second = value;
      else
        values.emplace_back(std::string(key), value);
    }
    return true;
  };
  if (c.exists && (!c.refused.empty() || !parse(f.text))) {
    c.sections.clear();
    c.unusable = true;
  }
  // Only a version read whole may be taken again by its stamp.
  r.settled = c.exists && c.refused.empty() && settled(r.stamp);
  last_ = std::move(r);
  ignored_ = last_->contents.unusable;
  return last_->contents;
}

bool INIClass::save(const Contents& c, bool moveAside) {
  if (!c.refused.empty()) return false;
  const std::filesystem::path target = resolved(path_);
  std::error_code ec;
  // A read-only file is the owner's choice: it is kept, not replaced by a rename.
  if (c.exists && !writable(target)) return false;
  const auto dir = target.parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string text;
  for (const auto& s : c.sections) {
    if (!text.empty()) text += '\n';
    text += '[' + s.name + "]\n";
    for (const auto& [k, v] : s.values) text += k + '=' + v + '\n';
  }
  const rt::WriteOptions own{ .overwrite = true, .owned = path_.string() };
  rt::SafeFile out(target.string(), own);
  if (!out.write(text)) return false;
  if (moveAside) {
    // The damaged file is kept beside, never lost; never onto something that may not be written.
    const std::string bak = target.string() + ".bak";
    if (!rt::checkWriteTarget(bak).empty()) return false;
    std::filesystem::rename(target, bak, ec);
    if (ec) return false;
  }
  return out.commit().empty();
}

const std::string* INIClass::valueIn(const Contents& c, std::string_view section, std::string_view key) {
  for (const auto& s : c.sections) {
    if (!equalAscii(s.name, section)) continue;
    for (const auto& [k, v] : s.values)
      if (equalAscii(k, key)) return &v;
  }
  return nullptr;
}

std::optional<std::string> INIClass::TryFetch(std::string_view section, std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (const std::string* v = valueIn(load(), section, key)) return *v;
  return std::nullopt;
}

bool INIClass::Update(std::string_view section, std::string_view key, std::string_view value) {
  return Update(section, { { std::string(key), std::string(value) } });
}

bool INIClass::Update(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values) {
  if (!writableName(section, "]")) return false;
  for (const auto& [k, v] : values) {
    if (!writableName(k, "=[")) return false;
    if (v.find_first_of("\r\n") != std::string::npos || v.find('\0') != std::string::npos || !validUtf8(v))
      return false;
  }
  std::lock_guard lock(mutex_);
  if (path_.empty()) return false;
  // What is there already is not written again (a window closed where it was opened).
  const Contents& now = load();
  if (!now.unusable && std::all_of(values.begin(), values.end(), [&](const auto& kv) {
        const std::string* v = valueIn(now, section, kv.first);
        return v && *v == trim(kv.second);
      }))
    return true;
  Contents c = now;
  const bool moveAside = c.unusable && c.exists;
  auto s = std::find_if(c.sections.begin(), c.sections.end(), [&](auto& x) { return equalAscii(x.name, section); });
  if (s == c.sections.end()) {
    c.sections.push_back({ std::string(section), {} });
    s = std::prev(c.sections.end());
  }
  for (const auto& [k, v] : values) {
    auto it = std::find_if(s->values.begin(), s->values.end(), [&](auto& kv) { return equalAscii(kv.first, k); });
    if (it != s->values.end())
      it->second = std::string(trim(v));
    else
      s->values.emplace_back(k, std::string(trim(v)));
  }
  last_.reset();  // read again at the next look, whatever the save did
  if (!save(c, moveAside)) return false;
  ignored_ = false;  // what is there now is the file just written
  return true;
}

namespace {

// The key of a list's column widths: "Columns?BROWSE:1" = "25,60" (dialog units; 0 as designed).
std::string columnsKey(const ui::Window& window, int list) { return "Columns" + window.def(list).use; }

using Saved = std::function<std::optional<std::string>(std::string_view key)>;

// Each list's column widths saved under the procedure's section.
void fetchColumns(const Saved& saved, ui::Window& window) {
  for (int n = 1; n <= window.controlCount(); ++n) {
    if (window.kind(n) != ui::Kind::List) continue;
    const auto text = saved(columnsKey(window, n));
    if (!text || text->empty()) continue;
    std::vector<int> widths;
    std::string_view rest = *text;
    bool ok = true;
    while (ok) {
      const auto comma = rest.find(',');
      const auto w = number(std::string(rest.substr(0, comma)));
      ok = w && *w >= 0 && *w <= 10000;
      if (ok) widths.push_back(static_cast<int>(*w));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (ok) window.setColumnWidths(n, std::move(widths));  // a damaged value: as designed
  }
}

}  // namespace

void INIClass::Fetch(std::string_view procedure, ui::Window& window) {
  Contents c;  // the procedure's section only
  {
    std::lock_guard lock(mutex_);
    for (const Section& s : load().sections)
      if (equalAscii(s.name, procedure)) c.sections.push_back(s);
  }
  const Saved saved = [&](std::string_view key) -> std::optional<std::string> {
    if (const std::string* v = valueIn(c, procedure, key)) return *v;
    return std::nullopt;
  };
  fetchColumns(saved, window);
  const auto x = number(saved("XPos"));
  const auto y = number(saved("YPos"));
  if (!x || !y) return;
  ui::Rect r = window.placement();
  r.x = *x;
  r.y = *y;
  if (window.resource().resizable) {
    const auto w = number(saved("Width"));
    const auto h = number(saved("Height"));
    if (w && h && *w > 0 && *h > 0) {
      r.w = *w;
      r.h = *h;
    }
  }
  // Back onto the desktop: never wider or higher than it, never past an edge.
  const ui::Rect d = window.backend().desktop(window);
  auto fit = [](int& pos, int& size, int start, int extent, bool resizable) {
    if (extent <= 0) return;
    if (size > extent && resizable) size = extent;
    const int last = start + std::max(0, extent - size);
    pos = std::clamp(pos, start, last);
  };
  fit(r.x, r.w, d.x, d.w, window.resource().resizable);
  fit(r.y, r.h, d.y, d.h, window.resource().resizable);
  window.setPlacement(r);
}

bool INIClass::Update(std::string_view procedure, ui::Window& window) {
  ui::Rect r = window.placement();
  const ui::WindowResource& res = window.resource();
  if (res.centred && r.x == res.at.x && r.y == res.at.y) {
    // Never moved: it stands centred on the desktop, which is what is kept (the design's
    // x and y mean nothing for a centred window).
    const ui::Rect d = window.backend().desktop(window);
    r.x = d.x + std::max(0, (d.w - r.w) / 2);
    r.y = d.y + std::max(0, (d.h - r.h) / 2);
  }
  std::vector<std::pair<std::string, std::string>> values{ { "XPos", std::to_string(r.x) },
                                                           { "YPos", std::to_string(r.y) },
                                                           { "Width", std::to_string(r.w) },
                                                           { "Height", std::to_string(r.h) } };
  for (int n = 1; n <= window.controlCount(); ++n) {
    if (window.kind(n) != ui::Kind::List) continue;
    const std::vector<int> widths = window.columnWidths(n);
    if (widths.empty()) continue;
    std::string text;
    for (std::size_t i = 0; i < widths.size(); ++i) text += (i ? "," : "") + std::to_string(widths[i]);
    values.emplace_back(columnsKey(window, n), std::move(text));
  }
  return Update(procedure, values);
}

}  // namespace kelvo::classlib
