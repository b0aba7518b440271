#include "kelvo/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/runtime/Text.h"

namespace kelvo::resources {

// One per window resource file.
const ui::WindowResource& kelvo001();
const ui::WindowResource& kelvo002();
const ui::WindowResource& kelvo003();
const ui::WindowResource& kelvo004();
const ui::WindowResource& kelvo005();
const ui::WindowResource& kelvo006();
const ui::WindowResource& kelvo008();
const ui::WindowResource& kelvo009();
const ui::WindowResource& kelvo010();
const ui::WindowResource& kelvo012();
const ui::WindowResource& kelvo015();
const ui::WindowResource& kelvo017();
const ui::WindowResource& kelvo018();
const ui::WindowResource& kelvo019();
const ui::WindowResource& kelvo020();
const ui::WindowResource& kelvo021();
const ui::WindowResource& kelvo022();
const ui::WindowResource& kelvo023();
const ui::WindowResource& kelvo024();
const ui::WindowResource& kelvo025();
const ui::WindowResource& kelvo026();
const ui::WindowResource& kelvo028();
const ui::WindowResource& kelvo029();
const ui::WindowResource& kelvo030();
const ui::WindowResource& kelvo031();
const ui::WindowResource& kelvo032();

ui::ListFormat crewWorkerColumns(int surnameWidth) {
  return { .columns = { { .source = "TCT:EMPLEADO", .heading = "Empleado", .width = 48, .picture = "S12" },
                        { .source = "TTR:APPELLIDO", .heading = "Appellido", .width = surnameWidth, .picture = "s20" },
                        { .source = "TTR:NOMBRE", .heading = "Nombre", .width = 60, .picture = "s15" } } };
}

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, const ui::WindowResource*> byName;  // upper-case name

  Registry() {
    for (const ui::WindowResource* r :
         { &kelvo001(), &kelvo002(), &kelvo003(), &kelvo004(), &kelvo005(), &kelvo006(), &kelvo008(),
           &kelvo009(), &kelvo010(), &kelvo012(), &kelvo015(), &kelvo017(), &kelvo018(), &kelvo019(),
           &kelvo020(), &kelvo021(), &kelvo022(), &kelvo023(), &kelvo024(), &kelvo025(), &kelvo026(),
           &kelvo028(), &kelvo029(), &kelvo030(), &kelvo031(), &kelvo032() })
      byName[rt::upper(r->name)] = r;
  }
};

Registry& registry() {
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
  if (const char* dir = std::getenv("KELVO_RESOURCES"); dir && *dir) return dir;
  return KELVO_RESOURCE_FILES;
}

std::filesystem::path filePath(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
  const auto dir = filesDirectory();
  std::error_code ec;
  if (std::filesystem::is_regular_file(dir / std::string(name), ec)) return dir / std::string(name);
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && rt::equalNoCase(entry.path().filename().string(), name)) return entry.path();
  return {};
}

}  // namespace kelvo::resources
