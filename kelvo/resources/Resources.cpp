/*
 * Keeps the table of window resources by upper-case name and finds the files they mention. Windows
 * add themselves during start-up and are looked up later, all under one mutex; the table holds
 * pointers and owns no window.
 */
#include "kelvo/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/runtime/Text.h"

namespace kelvo::resources {

ui::ListFormat crewWorkerColumns(int surnameWidth) {
  return { .columns = { { .source = "TCT:EMPLEADO", .heading = "Empleado", .width = 48, .picture = "S12" },
                        { .source = "TTR:APPELLIDO", .heading = "Appellido", .width = surnameWidth, .picture = "s20" },
                        { .source = "TTR:NOMBRE", .heading = "Nombre", .width = 60, .picture = "s15" } } };
}

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, const ui::WindowResource*> byName;  // upper-case name
};

Registry& registry() {
  // Built on first use, so it exists whichever window file's static object is constructed first.
  static Registry r;
  return r;
}

}  // namespace

const ui::WindowResource* find(std::string_view name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(rt::upper(name));
  return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const ui::WindowResource*> all() {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::vector<const ui::WindowResource*> out;
  for (const auto& [name, res] : r.byName) out.push_back(res);
  return out;
}

void add(const ui::WindowResource& resource) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.byName[rt::upper(resource.name)] = &resource;
}

std::filesystem::path filesDirectory() {
  // A variable set to an empty text counts as not set.
  if (const char* dir = std::getenv("KELVO_RESOURCES"); dir && *dir) return dir;
  return KELVO_RESOURCE_FILES;
}

std::filesystem::path filePath(std::string_view name) {
  // Only a plain file name is accepted; anything with a slash, and "." or "..", gives the empty
  // path.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
  const auto dir = filesDirectory();
  std::error_code ec;
  if (std::filesystem::is_regular_file(dir / std::string(name), ec)) return dir / std::string(name);
  // Reached when the exact spelling is missing: "exits.ico" then finds "Exits.ico". An unreadable
  // directory yields no entries, hence the empty path.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && rt::equalNoCase(entry.path().filename().string(), name)) return entry.path();
  return {};
}

}  // namespace kelvo::resources
