#pragma once
// The fixed vocabulary of the demo plant: periodicities, units, fuels, kinds of equipment,
// crews, instructions, materials, workshops, names, and the organisational classifications of
// the two demo companies. Everything the generator writes is drawn from here; sizes are kept
// within the fields they go to (the loader checks them again).

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvo::tools::catalog {

// Operating units (UOP:UO).
enum class Unit : std::uint8_t { Hours, Km };
std::string_view unitCode(Unit unit);  // "HR" / "KM"

struct UnitInfo {
  std::string_view code;         // UOP:UO
  std::string_view description;  // UOP:DESCRIPCION
};
std::span<const UnitInfo> units();

// Periodicities (TPE). byUnits periods are TIPO_MP "U": due after `interval` operating units;
// the others are TIPO_MP "P": due every `days` days.
struct PeriodInfo {
  std::string_view code;  // TPE:PERIOD
  std::string_view name;  // TPE:DESCRIP
  bool byUnits = false;
  int days = 0;
  int interval = 0;
  Unit unit = Unit::Hours;
  std::string_view title;  // start of the preventive's description
  int weight = 1;          // 1 light inspection .. 5 overhaul: scales hours and materials
  bool used = true;        // false: in the catalogue only, no plan uses it
};
std::span<const PeriodInfo> periods();

// Fuels (TCO).
struct FuelInfo {
  std::string_view code;  // TCO:COMB
  std::string_view name;  // TCO:DESCRIP
  int centsPerGallon = 0;
};
std::span<const FuelInfo> fuels();
inline constexpr int kNoFuel = -1;

// Systems of a machine: what its instructions and materials are about.
enum System : std::uint32_t {
  kEngine = 1u << 0,
  kHydraulic = 1u << 1,
  kDrive = 1u << 2,
  kBrakes = 1u << 3,
  kTyres = 1u << 4,
  kElectric = 1u << 5,
  kStructure = 1u << 6,
  kGrease = 1u << 7,
  kCrusher = 1u << 8,
  kBelt = 1u << 9,
  kAir = 1u << 10,
  kPump = 1u << 11,
  kMachining = 1u << 12,
  kTracks = 1u << 13,
};

// Trades of the crews.
enum class Trade : std::uint8_t {
  HeavyMechanics,
  LightMechanics,
  Electrical,
  Lubrication,
  Hydraulics,
  Welding,
  Instrumentation,
  Tyres,
  PlantMechanics,
  Painting,
  Predictive,
};

// The named crews (TCU); larger scales add numbered crews of the same trades.
struct CrewInfo {
  std::string_view code;        // TCU:NMB_CUAD, 2 characters
  std::string_view name;        // TCU:DESCRIP
  std::string_view shortName;   // base of the numbered crews' names
  std::string_view supervisor;  // TCU:SUPERVISOR
  Trade trade;
  bool withoutWorkers = false;  // the crew that has nobody assigned
};
std::span<const CrewInfo> crews();

// Role of a kind of equipment in the associations (MAQA).
enum class Role : std::uint8_t { Single, CrusherPlant, Drill, AssociatedOnly };

struct KindInfo {
  std::string_view prefix;                   // start of the equipment number
  std::span<const std::string_view> models;  // descriptions (MAQ:DESCRIPCION)
  bool hours = true;                         // has an hour meter
  bool km = false;                           // has an odometer
  int fuel = kNoFuel;                        // index into fuels(), kNoFuel for electric
  int secondFuel = kNoFuel;                  // a second fuel some units use
  int secondFuelPercent = 0;
  int electricPercent = 0;  // units of this kind with no fuel at all
  std::uint32_t systems = 0;
  std::span<const Trade> trades;                                   // crews that work on it, main trade first
  std::string_view area, seccion, depto, oficio, grupo, subgrupo;  // classification codes
  int ccosto = 0;                                                  // index of the company's cost centre family
  Role role = Role::Single;
  int weight = 1;                           // how common it is in the fleet
  int rateLo = 8, rateHi = 16;              // operating units a day (hours or km)
  int readingLo = 1000, readingHi = 20000;  // meter at the reference date
  int gallonsLo = 20, gallonsHi = 80;       // one refuelling, in gallons
  int criticalPercent = 30;                 // share of level "N1" units
};
std::span<const KindInfo> kinds();

// The kind of the plants whose numbers take all 16 characters of MAQ (and so fit no other
// table): they are listed as equipment only.
struct LongNumberKind {
  std::string_view prefix;  // 12 characters; a 4-digit serial completes the 16
  std::string_view description;
};
std::span<const LongNumberKind> longNumberKinds();

// Instruction catalogue (TIN): numbers are given in order from 1, skipping kMissingInstruction.
struct InstructionInfo {
  std::uint32_t system;
  std::string_view text;
};
std::span<const InstructionInfo> instructions();
// The number left out of the catalogue (an instruction withdrawn), which exactly one preventive
// still lists.
inline constexpr int kMissingInstruction = 47;
int instructionNumber(std::size_t index);  // catalogue index -> TIN:NRO_INST

// Corrective jobs recorded in the history, with their instruction lines.
struct CorrectiveInfo {
  std::uint32_t system;
  std::string_view title;  // HMP:DESCRIPCION
  std::string_view steps[3];
};
std::span<const CorrectiveInfo> correctives();

// Material catalogue (TMA).
enum class Measure : std::uint8_t { Litres, Units, Kilos, Metres, Gallons };
struct MaterialInfo {
  std::string_view code;  // TMA:MATERIAL, at most 10 characters
  std::string_view description;
  std::uint32_t system;
  Measure measure;
};
std::span<const MaterialInfo> materials();

// Focus of a preventive's description, per system.
std::string_view systemFocus(std::uint32_t system);

// Workshops (PRO).
struct WorkshopInfo {
  std::string_view code;
  std::string_view name;
};
std::span<const WorkshopInfo> workshops();
// Texts of repairs sent out (NRP:DESCRIPCION), per system.
struct RepairInfo {
  std::uint32_t system;
  std::string_view text;
};
std::span<const RepairInfo> repairs();
std::span<const std::string_view> repairNotes();

// Accidents (NAC:DESCRIPCION = event + consequence).
std::span<const std::string_view> accidentEvents();
std::span<const std::string_view> accidentOutcomes();

// People.
std::span<const std::string_view> firstNames();
std::span<const std::string_view> surnames();

// Organisation (ARE, DPT) and classifications (DTR, DTS, DTX, TRC).
struct CodeName {
  std::string_view code;
  std::string_view name;
};
std::span<const CodeName> areas();        // ARE, also the "Area" values
std::span<const CodeName> departments();  // DPT, also the "Depto" values

struct ClassificationInfo {
  std::string_view index;       // DTR:INDICE / TRC:INDICE
  std::string_view identifier;  // DTR:CLASIFICA, "Sucursal" ...
  std::string_view label;       // DTR:NOMBRE
  bool perCompany = false;      // DTR:IND_CIA: values in DTX, per company
};
// The ten classifications in the order of their MSI columns.
std::span<const ClassificationInfo> classifications();
std::span<const std::string_view> classificationNotes(std::size_t classification);  // MTD lines

struct CompanyInfo {
  std::string_view code;  // MSI:COMPANIA, TRC:COMPANIA, DTX:COMPANIA
  int percentOfFleet = 0;
  std::uint32_t classificationsUsed = 0;  // bit n: classification n has a TRC row
  std::span<const CodeName> sucursales;
  std::span<const CodeName> ubicaciones;
  std::span<const CodeName> centrosDeCosto;  // indexed by KindInfo::ccosto (wrapping)
};
std::span<const CompanyInfo> companies();

// General values (DTS) of a classification that is not per company.
std::span<const CodeName> generalValues(std::size_t classification);
// Per-company values (DTX).
std::span<const CodeName> companyValues(std::size_t classification, std::size_t company);

// Criticality levels ("Nivel").
std::span<const CodeName> levels();

}  // namespace kelvo::tools::catalog
