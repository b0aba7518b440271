#pragma once
// The demo plant as numbers: the fleet, the crews, and for each equipment its preventive plan
// and its maintenance history. Everything is a pure function of (seed, scale, reference date):
// each table's rows are produced by walking the fleet and computing again what that table needs
// for one equipment at a time, so no table is ever held whole and the tables can be written in
// any order. Only the fleet index itself (a few bytes per equipment) and the crew list stay in
// memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Types.h"
#include "tools/Catalog.h"

namespace kelvo::tools {

// Changes whenever the rows made for a given (seed, scale, reference date) change, so that
// databases kept from an earlier run (benchmark caches) can tell they are stale.
inline constexpr int kGeneratorVersion = 3;

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 10000;
// Scale 1: 50 equipment, about 320 preventives and 2,000 maintenance records. The row counts
// grow in proportion: scale 3200 gives 1,026,198 preventives (MSI) and 6,389,172 history rows
// (HMP), 59 million rows in all (seed 1; counts do not depend on the reference date).
inline constexpr int kEquipmentPerScale = 50;

struct DemoConfig {
  std::uint64_t seed = 1;
  int scale = 1;
  rt::Date today = 0;  // the reference date all dates are placed around; must be a valid date
};

// Random streams, one per kind of decision (see Random.h).
enum Stream : std::uint64_t {
  kFleetStream = 1,
  kPlanStream,
  kHistoryStream,
  kCrewStream,
  kWorkerStream,
  kReadingStream,
  kFuelStream,
  kAccidentStream,
  kRepairStream,
  kWorkshopStream,
};

struct Equipment {
  static constexpr std::uint8_t kLongNumber = 0xFF;  // kind of the 16-character plants
  std::uint8_t kind = 0;                             // index into catalog::kinds(), or kLongNumber
  std::uint8_t longKind = 0;                         // index into catalog::longNumberKinds() for kLongNumber
  std::uint8_t company = 0;                          // index into catalog::companies()
  std::uint8_t sucursal = 0;                         // indexes into the company's value lists
  std::uint8_t ubicacion = 0;
  std::uint8_t level = 0;       // index into catalog::levels()
  std::uint8_t model = 0;       // index into the kind's models
  std::uint32_t serial = 0;     // per kind, from 1
  std::int32_t principal = -1;  // the equipment this one is associated with (MAQA), or -1

  bool longNumber() const { return kind == kLongNumber; }
};

struct Crew {
  std::string code, name, supervisor;
  catalog::Trade trade{};
  int workers = 0;      // rows in TCT (the missing worker not counted)
  int recordedMen = 0;  // TCU:NRO_H as recorded, not always the count
  int firstWorker = 0;  // number of its first worker
};

class Model {
 public:
  explicit Model(const DemoConfig& config);

  const DemoConfig& config() const { return config_; }
  std::uint64_t seed() const { return config_.seed; }
  rt::Date today() const { return config_.today; }

  std::size_t equipmentCount() const { return fleet_.size(); }
  const Equipment& equipment(std::size_t i) const { return fleet_[i]; }
  // MAQ:NRO_MAQUINA of equipment i ("CFR-0007"; 16 characters for the long-number plants).
  void number(std::size_t i, std::string& out) const;
  std::string number(std::size_t i) const;
  std::string_view description(std::size_t i) const;
  const catalog::KindInfo& kind(std::size_t i) const;  // not for long-number plants

  const std::vector<Crew>& crews() const { return crews_; }
  const std::vector<std::uint16_t>& crewsOf(catalog::Trade trade) const;
  int workerCount() const { return workerCount_; }       // TTR rows
  static void workerCode(int number, std::string& out);  // TTR:EMPLEADO "E00017"
  // The worker code listed in a crew (TCT) that has no TTR row: one who left.
  std::string missingWorker() const;
  std::size_t crewWithMissingWorker() const { return 0; }

  std::size_t workshopCount() const;
  void workshop(std::size_t i, std::string& code, std::string& name) const;

  // Instruction and material candidates of a kind of equipment (catalogue indexes).
  const std::vector<std::uint16_t>& instructionsOf(std::size_t kind) const { return kindInstructions_[kind]; }
  const std::vector<std::uint16_t>& materialsOf(std::size_t kind) const { return kindMaterials_[kind]; }

 private:
  void buildFleet();
  void buildCrews();

  DemoConfig config_;
  std::vector<Equipment> fleet_;
  std::vector<Crew> crews_;
  std::vector<std::vector<std::uint16_t>> crewsByTrade_;
  int workerCount_ = 0;
  std::vector<std::vector<std::uint16_t>> kindInstructions_, kindMaterials_;
};

// Operating-unit use of one equipment: which meters it has, its meter reading on the reference
// date and its units per day.
struct Usage {
  bool has[2] = { false, false };  // [Unit::Hours], [Unit::Km]
  double rate[2] = { 0, 0 };
  double reading[2] = { 0, 0 };
};
Usage usageOf(const Model& model, std::size_t i);

inline constexpr std::uint16_t kMissingInstructionSlot = 0xFFFF;

// One preventive (MSI row) with what it needs (CUA, INS, MAT).
struct PlanItem {
  std::uint8_t period = 0;  // index into catalog::periods()
  std::uint32_t focus = 0;  // system named in its description
  char estado = 'P', cumpl = 'N';
  rt::Date next = 0;  // MSI:F_MP
  rt::Date last = 0;  // the last time it was carried out
  double ref = 0, alert = 0, reported = 0;

  std::uint8_t crewCount = 0;
  std::uint16_t crew[3] = {};
  double hoursEst[3] = {}, hoursReal[3] = {};

  std::uint8_t instructionCount = 0;
  std::uint16_t instruction[6] = {};  // catalogue indexes, or kMissingInstructionSlot
  rt::Date instructionDone[6] = {};

  std::uint8_t materialCount = 0;
  std::uint16_t material[4] = {};
  double qEst[4] = {}, qReal[4] = {};
};

struct EquipmentPlan {
  Usage usage;
  std::vector<PlanItem> items;
};
void planFor(const Model& model, std::size_t i, EquipmentPlan& out);
// MSI:DESCRIPCION (and HMP:DESCRIPCION of its preventive occasions).
void planDescription(const PlanItem& item, std::string& out);

// One maintenance carried out (HMP row) with its crews, instructions and materials.
struct HistoryEntry {
  std::uint16_t item = 0;  // the plan item whose equipment and period it carries
  rt::Date date = 0;
  bool corrective = false;
  std::uint8_t correctiveKind = 0;  // index into catalog::correctives()

  std::uint8_t crewCount = 0;
  std::uint16_t crew[3] = {};
  double hoursEst[3] = {}, hoursReal[3] = {};

  std::uint8_t instructionCount = 0;
  std::uint16_t instruction[6] = {};  // preventive: catalogue indexes; corrective: step numbers
  rt::Date instructionDone[6] = {};

  std::uint8_t materialCount = 0;
  std::uint16_t material[4] = {};
  double qEst[4] = {}, qReal[4] = {};
};
void historyFor(const Model& model, std::size_t i, const EquipmentPlan& plan, std::vector<HistoryEntry>& out);

// Fuels of equipment i (indexes into catalog::fuels()); empty for electric units.
std::vector<int> fuelsOf(const Model& model, std::size_t i);

// The date range a person typically asks the date windows for: the calendar month before the
// reference date, both days included.
struct DateRange {
  rt::Date first = 0, last = 0;
};
DateRange typicalRange(rt::Date today);
// The first pick-up of the fleet: it runs on two fuels, and it has consumptions and accidents
// on both days of typicalRange() and on the day outside each, so those bounds can be seen.
bool isShowcase(const Model& model, std::size_t i);
// Those four days, in date order.
std::vector<rt::Date> showcaseDays(rt::Date today);

}  // namespace kelvo::tools
