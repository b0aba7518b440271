/*
 * Supplies the fixed reference data of an equipment maintenance domain: units, service periods,
 * machine kinds, crews, work instructions, spare parts and company classification codes. Callers
 * get views over read-only static tables, so there is no state to set up and no call order. The
 * tables are joined in three ways: by code text, as with section codes; by row position, as with
 * fuels and classifications; and by system bits, which link kinds to instructions, correctives,
 * materials and repairs. The compiler checks none of these links, so a moved or renamed row must
 * be followed through the other tables.
 */
#include "tools/Catalog.h"

#include <array>

namespace kelvo::tools::catalog {

using namespace std::string_view_literals;

// A two-way choice, not a lookup in units(): Unit::Hours gives HR and any other value gives KM.
// Both strings have to stay equal to the first two codes in units(). The third code there, CI,
// cannot come out of this function.
std::string_view unitCode(Unit unit) { return unit == Unit::Hours ? "HR"sv : "KM"sv; }

std::span<const UnitInfo> units() {
  // The array has to be static because the returned span holds a pointer and a length, not the
  // rows. An automatic array would be gone on return and leave the caller with a dangling view.
  // The same holds for the other local lists below, so callers may keep the views they get.
  static constexpr UnitInfo list[] = {
    { "HR", "Horas" },
    { "KM", "Kilómetros" },
    { "CI", "Ciclos de operación" },
  };
  return list;
}

// A period is due either by calendar or by use, and the first flag says which. With false, the day
// count is set and the amount is 0, as in SEM with 7 days. With true, the days are 0 and the
// amount counts in the given unit, as in 5KM with 5000 and Unit::Km. Unit::Hours in the calendar
// rows is a filler beside an amount of 0, so read the flag before the unit.
std::span<const PeriodInfo> periods() {
  // From BIM to SEMS the days are a fraction of a year in whole days, not multiples of the 30-day
  // month: 365 / 4 is 91.25, stored as 91 for TRI, while three MEN periods make 90. SEM is weekly
  // and SEMS half-yearly, so matching by prefix can pick the wrong row. DIA writes the final flag
  // out; the other rows omit it and take the member's default.
  static constexpr PeriodInfo list[] = {
    { "DIA", "Diaria", false, 1, 0, Unit::Hours, "Chequeo diario", 1, false },
    { "SEM", "Semanal", false, 7, 0, Unit::Hours, "Inspección semanal", 1 },
    { "QUI", "Quincenal", false, 14, 0, Unit::Hours, "Revisión quincenal", 1 },
    { "MEN", "Mensual", false, 30, 0, Unit::Hours, "Mantenimiento mensual", 2 },
    { "BIM", "Bimestral", false, 61, 0, Unit::Hours, "Mantenimiento bimestral", 2 },
    { "TRI", "Trimestral", false, 91, 0, Unit::Hours, "Mantenimiento trimestral", 3 },
    { "CUAT", "Cuatrimestral", false, 122, 0, Unit::Hours, "Revisión cuatrimestral", 3 },
    { "SEMS", "Semestral", false, 182, 0, Unit::Hours, "Mantenimiento semestral", 4 },
    { "ANU", "Anual", false, 365, 0, Unit::Hours, "Mantenimiento mayor anual", 5 },
    { "BIAN", "Bianual", false, 730, 0, Unit::Hours, "Reparación general", 5 },
    { "250H", "Cada 250 horas", true, 0, 250, Unit::Hours, "Servicio de 250 horas", 2 },
    { "500H", "Cada 500 horas", true, 0, 500, Unit::Hours, "Servicio de 500 horas", 3 },
    { "1000", "Cada 1.000 horas", true, 0, 1000, Unit::Hours, "Servicio de 1.000 horas", 4 },
    { "2000", "Cada 2.000 horas", true, 0, 2000, Unit::Hours, "Servicio de 2.000 horas", 5 },
    { "5KM", "Cada 5.000 km", true, 0, 5000, Unit::Km, "Servicio de 5.000 km", 2 },
    { "10KM", "Cada 10.000 km", true, 0, 10000, Unit::Km, "Servicio de 10.000 km", 3 },
    { "20KM", "Cada 20.000 km", true, 0, 20000, Unit::Km, "Servicio de 20.000 km", 4 },
    { "50KM", "Cada 50.000 km", true, 0, 50000, Unit::Km, "Servicio de 50.000 km", 5 },
  };
  // The number after the description runs from 1 to 5 and does not fall as the interval grows
  // within the calendar, hour or kilometre rows: 250H has 2 and 2000 has 5. A new row should fit
  // that progression.
  return list;
}

// Row position is the fuel's identity: the constants below are indices into this list, and kinds()
// stores those numbers instead of the two-letter codes. Inserting a fuel before natural gas would
// move biodiesel from index 4 to 5, and the kinds that name BD would then point at natural gas.
// Appending at the end is harmless to them.
std::span<const FuelInfo> fuels() {
  static constexpr FuelInfo list[] = {
    { "DI", "Diésel", 410 },      { "GA", "Gasolina", 460 },      { "GL", "Gas licuado (GLP)", 290 },
    { "GN", "Gas natural", 240 }, { "BD", "Biodiésel B20", 430 },
  };
  return list;
}

namespace {
// Indices into fuels(). BD is 4 because natural gas sits at index 3; it has no constant here, as
// no row of kinds() uses it. Where a kind has no fuel the table holds kNoFuel, so test for that
// before using the value as an index.
constexpr int DI = 0, GA = 1, GL = 2, BD = 4;

using T = Trade;
// Trade lists are shared, so an edit here reaches each kind that names the list: CFR, CMI, CAM,
// MOT, GRU, ROD and CIS. Each trade used in these six lists has exactly one row in crews(). A
// trade added here without such a row would have no crew to look up.
constexpr Trade heavyTrades[] = { T::HeavyMechanics, T::Lubrication, T::Hydraulics, T::Electrical,
                                  T::Tyres,          T::Welding,     T::Predictive };
// The trades of heavyTrades without Tyres, for EXC, TRC and PER, which carry kTracks and not
// kTyres. The order differs as well, with Hydraulics ahead of Lubrication, so the two lists are
// not interchangeable for code that gives meaning to position.
constexpr Trade trackTrades[] = { T::HeavyMechanics, T::Hydraulics, T::Lubrication,
                                  T::Welding,        T::Electrical, T::Predictive };
// The one list with LightMechanics, used by CTA, MON and BUS. CAM and CIS share the vehicle mask
// with CTA and BUS but take heavyTrades, so the trades of a kind cannot be derived from its system
// bits.
constexpr Trade lightTrades[] = { T::LightMechanics, T::Lubrication, T::Electrical, T::Tyres };
// Serves BOM, CHA, CTR, ZAR and ALI, the kinds whose area is PLA. PlantMechanics takes the place
// that HeavyMechanics has in the lists for mobile equipment.
constexpr Trade plantTrades[] = { T::PlantMechanics,  T::Lubrication, T::Electrical, T::Welding,
                                  T::Instrumentation, T::Predictive,  T::Painting };
// Used by CMP and GEN. Electrical comes first here, whereas the other five lists open with a
// mechanics trade.
constexpr Trade powerTrades[] = { T::Electrical, T::PlantMechanics, T::Lubrication, T::Instrumentation, T::Predictive };
// Used by SOL, TOR and PGR, the kinds whose area is TAL.
constexpr Trade shopTrades[] = { T::PlantMechanics, T::Electrical, T::Lubrication, T::Painting };

// Model names for one kind. These lists hold between two and five entries, so an index has to be
// bounded by the list at hand: 4 is valid for cfr and past the end for exc. Numbers in the texts
// mix conventions, as in 2,5 t, 1.200 mm and TS 4.3, so sizes cannot be parsed out of them
// reliably.
constexpr std::string_view cfr[] = { "Cargador frontal CAT 966", "Cargador frontal CAT 980",
                                     "Cargador frontal Komatsu WA470", "Cargador frontal Volvo L120H",
                                     "Cargador frontal Komatsu WA500" };
constexpr std::string_view exc[] = { "Excavadora hidráulica CAT 336", "Excavadora Komatsu PC360",
                                     "Excavadora Hitachi ZX350", "Excavadora Volvo EC480" };
constexpr std::string_view cmi[] = { "Camión minero CAT 777G", "Camión minero Komatsu HD785",
                                     "Camión minero CAT 785D" };
constexpr std::string_view cam[] = { "Camión volquete Volvo FMX 460", "Camión volquete Scania G500",
                                     "Camión volquete Mercedes Actros" };
constexpr std::string_view trc[] = { "Tractor de orugas CAT D8T", "Tractor de orugas Komatsu D155AX",
                                     "Tractor de orugas CAT D10T2" };
constexpr std::string_view mot[] = { "Motoniveladora CAT 140M", "Motoniveladora CAT 16M",
                                     "Motoniveladora John Deere 772G" };
constexpr std::string_view per[] = { "Perforadora Atlas Copco ROC D7", "Perforadora Sandvik DI550",
                                     "Perforadora Epiroc SmartROC T45" };
constexpr std::string_view cmp[] = { "Compresor de aire Atlas 250 HP", "Compresor de aire Atlas Copco XAS 185",
                                     "Compresor de aire Sullair 900 CFM", "Compresor de aire Ingersoll Rand 750 CFM" };
constexpr std::string_view gen[] = { "Grupo electrógeno Cummins 500 kVA", "Grupo electrógeno Perkins 250 kVA",
                                     "Grupo electrógeno CAT C18 600 kVA" };
constexpr std::string_view bom[] = { "Bomba centrífuga Grundfos 75 HP", "Bomba de lodos Warman 8/6",
                                     "Bomba sumergible Flygt 2201" };
// Names within one list use different words for the same sort of machine: Trituradora and
// Chancadora here, Cinta and Correa in ctr, Zaranda and Harnero in zar. The kind therefore has to
// come from the row in kinds(), not from the leading word of the name.
constexpr std::string_view cha[] = { "Trituradora de cono Metso HP300", "Trituradora de mandíbula Sandvik CJ412",
                                     "Chancadora primaria Metso C160", "Chancadora de cono Symons 7 pies" };
constexpr std::string_view ctr[] = { "Cinta transportadora 900 mm x 120 m", "Cinta transportadora 1.200 mm x 80 m",
                                     "Correa transportadora 36 pulg. x 200 m" };
constexpr std::string_view zar[] = { "Zaranda vibratoria 6 x 16 pies", "Zaranda vibratoria Metso TS 4.3",
                                     "Harnero vibratorio Schenck 8 x 20" };
constexpr std::string_view ali[] = { "Alimentador vibratorio Metso VF 561", "Alimentador de placas FLS 1.500 mm" };
constexpr std::string_view cta[] = { "Camioneta Toyota Hilux 4x4", "Camioneta Nissan Frontier 4x4",
                                     "Camioneta Ford Ranger XLT", "Camioneta Mitsubishi L200" };
constexpr std::string_view mon[] = { "Montacargas Hyster 3 t", "Montacargas Toyota 2,5 t",
                                     "Montacargas Caterpillar 5 t" };
constexpr std::string_view gru[] = { "Grúa telescópica Liebherr LTM 1090", "Grúa sobre camión Grove TMS 800",
                                     "Manipulador telescópico Manitou MT 1840" };
constexpr std::string_view sol[] = { "Motosoldadora Lincoln Ranger 305G", "Motosoldadora Miller Bobcat 250" };
constexpr std::string_view rod[] = { "Rodillo compactador Dynapac CA250", "Rodillo compactador Bomag BW 211" };
constexpr std::string_view bus[] = { "Bus de personal Mercedes-Benz O500", "Bus de personal Volvo B270F",
                                     "Minibús Hyundai County" };
constexpr std::string_view cis[] = { "Camión cisterna de agua Volvo FM", "Camión cisterna de combustible Hino",
                                     "Camión aljibe Mercedes Atego" };
constexpr std::string_view tor[] = { "Torno paralelo Pinacho 2 m", "Fresadora universal Lagun FU",
                                     "Taladro radial Foradia 1.600" };
constexpr std::string_view pgr[] = { "Puente grúa Demag 10 t", "Puente grúa Konecranes 25 t" };

// Base mask of CAM, CTA, GRU, BUS and CIS, which add further bits with | where needed: CIS adds
// kPump, so rows marked for pumps match it too. A bit added here reaches those five kinds. CFR,
// CMI and other wheeled kinds spell their masks out and are not affected.
constexpr std::uint32_t vehicle = kEngine | kDrive | kBrakes | kTyres | kElectric;
}  // namespace

// A row holds 26 positional values for the 23 names listed at the top of the body, because rate,
// reading and gallons each take a low and a high figure. CFR thus has a rate of 10 to 18, a
// reading of 3000 to 38000, 90 to 260 gallons and, last, a critical share of 60. Many neighbours
// are plain numbers, so two swapped values still compile. Keep the low figure first in each pair.
std::span<const KindInfo> kinds() {
  // prefix, models, hours, km, fuel, second fuel, % two fuels, % electric, systems, trades,
  // area, seccion, depto, oficio, grupo, subgrupo, cost centre, role, weight,
  // rate, reading, gallons, % critical
  static const KindInfo list[] = {
    { "CFR",       cfr,   true,
      false,       DI,    BD,
      15,          0,     kEngine | kHydraulic | kDrive | kBrakes | kTyres | kElectric | kGrease | kStructure,
      heavyTrades, "MIN", "CARG",
      "01",        "MEC", "EP",
      "CARG",      1,     Role::Single,
      6,           10,    18,
      3000,        38000, 90,
      260,         60 },
    { "EXC",       exc,   true,
      false,       DI,    kNoFuel,
      0,           0,     kEngine | kHydraulic | kTracks | kElectric | kGrease | kStructure,
      trackTrades, "MIN", "CARG",
      "01",        "HID", "EP",
      "EXCA",      1,     Role::Single,
      4,           10,    18,
      2500,        35000, 80,
      220,         60 },
    { "CMI",       cmi,   true,
      false,       DI,    kNoFuel,
      0,           0,     kEngine | kDrive | kBrakes | kTyres | kElectric | kHydraulic | kGrease,
      heavyTrades, "MIN", "ACAR",
      "01",        "MEC", "EP",
      "CAMI",      1,     Role::Single,
      6,           14,    20,
      5000,        60000, 250,
      600,         70 },
    { "CAM",       cam,   false,  true,  DI,     kNoFuel, 0,      0, vehicle | kGrease,
      heavyTrades, "TRA", "ACAR", "04",  "MEC",  "EP",    "CAMI", 5, Role::Single,
      4,           120,   380,    40000, 420000, 40,      110,    40 },
    { "TRC",       trc,   true,
      false,       DI,    kNoFuel,
      0,           0,     kEngine | kTracks | kHydraulic | kDrive | kGrease | kStructure,
      trackTrades, "MIN", "AUX",
      "01",        "MEC", "EP",
      "TRAC",      1,     Role::Single,
      3,           8,     16,
      4000,        40000, 90,
      240,         50 },
    { "MOT",       mot,   true,
      false,       DI,    kNoFuel,
      0,           0,     kEngine | kHydraulic | kDrive | kBrakes | kTyres | kGrease,
      heavyTrades, "MIN", "AUX",
      "01",        "MEC", "EP",
      "MOTO",      1,     Role::Single,
      2,           8,     14,
      3000,        30000, 50,
      140,         30 },
    { "PER",       per,   true,
      false,       DI,    kNoFuel,
      0,           0,     kEngine | kHydraulic | kTracks | kAir | kElectric | kGrease,
      trackTrades, "MIN", "PERF",
      "01",        "HID", "EP",
      "PERF",      0,     Role::Drill,
      2,           8,     16,
      3000,        30000, 60,
      160,         70 },
    { "CMP",       cmp,   true,   false, DI,    kNoFuel, 0,      40, kAir | kEngine | kElectric | kGrease,
      powerTrades, "MIN", "PERF", "01",  "MEC", "EF",    "COMP", 0,  Role::Single,
      2,           6,     16,     2000,  25000, 30,      90,     40 },
    { "GEN",       gen,   true,  false, DI,    kNoFuel, 0,      0, kEngine | kElectric | kGrease,
      powerTrades, "ENE", "GEN", "03",  "ELE", "EE",    "GENE", 4, Role::Single,
      2,           6,     22,    2000,  50000, 60,      200,    50 },
    { "BOM",       bom,   true,   false, kNoFuel, kNoFuel, 0,      100, kPump | kElectric | kGrease,
      plantTrades, "PLA", "BOMB", "02",  "MEC",   "EF",    "BOMB", 3,   Role::Single,
      2,           12,    24,     5000,  60000,   0,       0,      40 },
    { "CHA",       cha,     true,
      false,       kNoFuel, kNoFuel,
      0,           100,     kCrusher | kHydraulic | kElectric | kGrease | kStructure,
      plantTrades, "PLA",   "CHAN",
      "02",        "MEC",   "EF",
      "CHAN",      2,       Role::CrusherPlant,
      2,           14,      22,
      10000,       70000,   0,
      0,           90 },
    { "CTR",       ctr,   true,   false, kNoFuel, kNoFuel, 0,      100, kBelt | kElectric | kGrease | kStructure,
      plantTrades, "PLA", "CLAS", "02",  "MEC",   "EF",    "CINT", 2,   Role::AssociatedOnly,
      0,           14,    22,     8000,  60000,   0,       0,      60 },
    { "ZAR",       zar,   true,   false, kNoFuel, kNoFuel, 0,      100, kStructure | kElectric | kGrease,
      plantTrades, "PLA", "CLAS", "02",  "MEC",   "EF",    "ZARA", 2,   Role::AssociatedOnly,
      0,           14,    22,     8000,  60000,   0,       0,      50 },
    { "ALI",       ali,   true,   false, kNoFuel, kNoFuel, 0,      100, kStructure | kElectric | kGrease | kDrive,
      plantTrades, "PLA", "CHAN", "02",  "MEC",   "EF",    "ALIM", 2,   Role::AssociatedOnly,
      0,           14,    22,     8000,  60000,   0,       0,      50 },
    { "CTA", cta,  false,  true, GA,           GL, 35, 0,   vehicle, lightTrades, "SER", "LIV", "04",
      "MEC", "EL", "CAMT", 6,    Role::Single, 4,  60, 260, 10000,   250000,      8,     22,    10 },
    { "MON",       mon,   true,  false, GL,    GA,   30,     0, kEngine | kHydraulic | kBrakes | kTyres | kElectric,
      lightTrades, "SER", "BOD", "04",  "MEC", "EL", "MONT", 6, Role::Single,
      2,           4,     10,    1000,  15000, 5,    12,     10 },
    { "GRU",       gru,   true,  true, DI,    kNoFuel, 0,      0, vehicle | kHydraulic | kStructure,
      heavyTrades, "SER", "AUX", "03", "HID", "EP",    "GRUA", 5, Role::Single,
      1,           4,     10,    2000, 20000, 30,      90,     50 },
    { "SOL",      sol,   true,  false, GA,    kNoFuel, 0,      0, kEngine | kElectric,
      shopTrades, "TAL", "MEC", "03",  "SOL", "ET",    "SOLD", 5, Role::Single,
      1,          2,     6,     500,   6000,  3,       8,      10 },
    { "ROD",       rod,   true,  false, DI,    kNoFuel, 0,      0, kEngine | kHydraulic | kDrive | kGrease,
      heavyTrades, "MIN", "AUX", "01",  "MEC", "EP",    "RODI", 1, Role::Single,
      1,           4,     10,    1500,  15000, 20,      60,     20 },
    { "BUS", bus,  false,  true, DI,           BD, 25,  0,   vehicle, lightTrades, "SER", "TPER", "04",
      "MEC", "EL", "BUSE", 7,    Role::Single, 2,  150, 420, 50000,   600000,      20,    60,     20 },
    { "CIS", cis,  false,  true, DI,           kNoFuel, 0,  0,   vehicle | kPump, heavyTrades, "TRA", "AUX", "04",
      "MEC", "EP", "CIST", 5,    Role::Single, 2,       80, 240, 30000,           300000,      30,    90,    30 },
    { "TOR",      tor,   true,  false, kNoFuel, kNoFuel, 0,      100, kMachining | kElectric | kGrease,
      shopTrades, "TAL", "MEC", "03",  "MEC",   "ET",    "MHER", 5,   Role::Single,
      1,          2,     7,     1000,  20000,   0,       0,      10 },
    { "PGR",      pgr,   true,  false, kNoFuel, kNoFuel, 0,      100, kStructure | kElectric | kDrive | kGrease,
      shopTrades, "TAL", "MEC", "03",  "ELE",   "ET",    "PUEN", 5,   Role::Single,
      1,          1,     5,     500,   15000,   0,       0,      30 },
  };
  // Rules the rows keep: a second fuel of kNoFuel goes with a share of 0; a main fuel of kNoFuel
  // goes with 100 % electric and 0 gallons; weight 0 goes with Role::AssociatedOnly. The weights
  // total 50, so a draw in proportion gives CFR 6 in 50, or 12 %. The codes from area to subgrupo
  // have to exist in the matching tables below. GRU sets both the hours and km flags but still has
  // a single rate and reading pair.
  return list;
}

// The prefixes are 12 characters long and end in a dash, so a serial can be appended as it is: 01
// gives PLANTA-AGUA-01. Unlike kinds(), a row gives just prefix and description, with no systems,
// trades or classification codes, so code that treats both tables alike has to get those values
// elsewhere.
std::span<const LongNumberKind> longNumberKinds() {
  static constexpr LongNumberKind list[] = {
    { "PLANTA-AGUA-", "Planta de tratamiento de agua 40 m3/h" },
    { "SUBEST-ELEC-", "Subestación eléctrica principal 23 kV" },
    { "PLANTA-OSMO-", "Planta de osmosis inversa 20 m3/h" },
  };
  return list;
}

// There is one row per trade, so a search by trade finds at most one crew. The third value is a
// shorter label, which differs from the full name for the three mechanics crews and the painting
// crew. Painting writes the final flag out as true; the other ten rows omit it, so a changed
// default in the header would change them together.
std::span<const CrewInfo> crews() {
  static constexpr CrewInfo list[] = {
    { "ME", "Mecánica pesada", "Mec. pesada", "Jorge Salinas R.", Trade::HeavyMechanics },
    { "ML", "Mecánica liviana", "Mec. liviana", "Patricia Rojas", Trade::LightMechanics },
    { "EL", "Eléctrica", "Eléctrica", "Luis Fernández", Trade::Electrical },
    { "LU", "Lubricación", "Lubricación", "Ramón Díaz", Trade::Lubrication },
    { "HI", "Hidráulica", "Hidráulica", "Carmen Vega", Trade::Hydraulics },
    { "SO", "Soldadura", "Soldadura", "Héctor Muñoz", Trade::Welding },
    { "IN", "Instrumentación", "Instrumentación", "Andrea Castillo", Trade::Instrumentation },
    { "NE", "Neumáticos", "Neumáticos", "Óscar Paredes", Trade::Tyres },
    { "MP", "Mecánica de planta", "Mec. planta", "Julio Contreras", Trade::PlantMechanics },
    { "PI", "Pintura industrial", "Pintura", "Ricardo Soto", Trade::Painting, true },
    { "PR", "Predictivo", "Predictivo", "Marcela Núñez", Trade::Predictive },
  };
  return list;
}

// Row order is part of the data, since instructionNumber() turns the position into the
// instruction's number. Inserting one row among the kEngine entries pushes the first kHydraulic
// entry from index 10 to 11 and renumbers what follows. To keep existing numbers, add new texts
// after the last row, even if that breaks the grouping by system.
std::span<const InstructionInfo> instructions() {
  // Masks may carry several bits, as in the two general rows at the end, so a match is a non-zero
  // AND with a kind's systems, not equality. BOM has kPump, kElectric and kGrease: it meets the
  // first general row through kElectric, but shares no bit with the washing row, which has
  // kEngine, kHydraulic and kStructure.
  static constexpr InstructionInfo list[] = {
    // Engine
    { kEngine, "Verificar nivel de aceite del motor; completar con SAE 15W-40 si está bajo el mínimo." },
    { kEngine,
      "Drenar el aceite del motor en caliente, cambiar el filtro de aceite y rellenar con aceite nuevo hasta la marca "
      "superior de la varilla. Registrar litros utilizados y horómetro." },
    { kEngine,
      "Cambiar filtros de combustible primario y secundario; purgar el sistema y verificar que no haya fugas." },
    { kEngine,
      "Inspeccionar filtro de aire primario con indicador de restricción; limpiar con aire seco a baja presión o "
      "reemplazar si está dañado." },
    { kEngine,
      "Revisar estado y tensión de correas del motor (alternador, ventilador, compresor de aire acondicionado)." },
    { kEngine,
      "Controlar nivel y concentración del refrigerante; revisar mangueras y abrazaderas del sistema de "
      "enfriamiento." },
    { kEngine,
      "Limpiar el panal del radiador y del enfriador de aceite con agua a baja presión, desde el lado del "
      "ventilador." },
    { kEngine,
      "Tomar muestra de aceite del motor para análisis de laboratorio (desgaste, contaminación, dilución por "
      "combustible)." },
    { kEngine,
      "Regular holgura de válvulas según el manual del fabricante, con el motor frío; reemplazar empaquetadura de tapa "
      "de válvulas." },
    { kEngine,
      "Revisar el turbocompresor: juego axial y radial del eje, fugas de aceite y estado de los ductos de admisión." },
    // Hydraulic
    { kHydraulic, "Verificar nivel de aceite hidráulico con los cilindros retraídos; completar con ISO VG 68." },
    { kHydraulic, "Cambiar filtro hidráulico de retorno y filtro piloto; registrar el estado del elemento retirado." },
    { kHydraulic,
      "Inspeccionar mangueras y conexiones hidráulicas en busca de fugas, roces o abultamientos; reemplazar las "
      "dañadas." },
    { kHydraulic, "Revisar vástagos de cilindros: rayas, picaduras y fugas por los sellos." },
    { kHydraulic,
      "Medir presiones de trabajo y de alivio del sistema hidráulico con manómetro patrón y comparar con las del "
      "fabricante." },
    { kHydraulic, "Tomar muestra de aceite hidráulico para conteo de partículas (ISO 4406)." },
    { kHydraulic,
      "Drenar y reemplazar el aceite hidráulico del estanque; limpiar el colador de succión y el respiradero." },
    // Drive
    { kDrive,
      "Verificar nivel de aceite de la transmisión con el motor en ralentí y la transmisión a temperatura de "
      "trabajo." },
    { kDrive,
      "Cambiar aceite de diferenciales y mandos finales; limpiar tapones magnéticos y revisar partículas adheridas." },
    { kDrive, "Revisar juego de crucetas y estado del eje cardán; engrasar crucetas y estrías." },
    { kDrive, "Cambiar filtro de transmisión y revisar el enfriador de aceite de transmisión." },
    // Brakes
    { kBrakes, "Medir espesor de pastillas y discos de freno; reemplazar si están bajo el límite de desgaste." },
    { kBrakes, "Probar freno de servicio y de estacionamiento en pendiente, con carga nominal." },
    { kBrakes, "Purgar el sistema de frenos y reemplazar el líquido DOT 4." },
    { kBrakes, "Revisar acumuladores de freno: precarga de nitrógeno y tiempo de caída de presión." },
    // Tyres
    { kTyres, "Medir presión de inflado en frío de todos los neumáticos y ajustar según la carta del fabricante." },
    { kTyres, "Inspeccionar bandas de rodado y flancos: cortes, separaciones e incrustaciones de roca." },
    { kTyres, "Revisar el torque de las tuercas de rueda con llave de torque calibrada, en secuencia cruzada." },
    { kTyres, "Rotar neumáticos según el esquema de la flota y registrar la profundidad del dibujo de cada posición." },
    // Electric
    { kElectric,
      "Revisar bornes y nivel de electrolito de las baterías; limpiar y proteger los terminales con grasa "
      "dieléctrica." },
    { kElectric, "Verificar funcionamiento de luces, alarma de retroceso, baliza y bocina." },
    { kElectric, "Medir tensión de carga del alternador a 1.500 rpm: entre 27,5 y 28,5 V en sistemas de 24 V." },
    { kElectric,
      "Reapretar conexiones del tablero eléctrico y medir temperatura de los contactos con cámara termográfica." },
    { kElectric,
      "Medir aislación de los bobinados del motor eléctrico con megóhmetro de 1.000 V y registrar los valores por "
      "fase." },
    { kElectric, "Revisar el estado de los cables de alimentación, prensaestopas y puesta a tierra." },
    { kElectric, "Probar las paradas de emergencia y los interruptores de fin de carrera." },
    // Structure
    { kStructure,
      "Inspeccionar visualmente la estructura en busca de fisuras en soldaduras y zonas de concentración de "
      "esfuerzos." },
    { kStructure,
      "Reapretar pernos de anclaje y de uniones estructurales al torque especificado; marcar con pintura de control." },
    { kStructure, "Aplicar tintas penetrantes en las uniones soldadas del balde y de los brazos de levante." },
    { kStructure,
      "Revisar el estado de pasarelas, barandas y escalas de acceso; reparar lo que represente riesgo de caída." },
    // Grease
    { kGrease, "Engrasar todos los puntos del plano de lubricación con grasa EP2 hasta que salga grasa limpia." },
    { kGrease,
      "Verificar el funcionamiento del sistema de lubricación centralizada y el nivel del depósito de grasa." },
    { kGrease, "Lubricar pasadores y bujes de la articulación central y de los cilindros de dirección." },
    // Crusher
    { kCrusher, "Medir el desgaste del manto y de la cóncava; registrar el setting de descarga (CSS)." },
    { kCrusher, "Revisar el sistema de lubricación de la chancadora: temperatura, presión y estado del filtro." },
    { kCrusher, "Inspeccionar las muelas fija y móvil; girar o reemplazar según el perfil de desgaste medido." },
    { kCrusher,
      "Verificar el funcionamiento del sistema de alivio hidráulico (tramp release) y la precarga de los "
      "acumuladores." },
    { kCrusher, "Revisar el estado de las correas en V y la alineación de poleas del motor principal." },
    // Belt
    { kBelt, "Inspeccionar la banda: cortes, desgaste de cubiertas y estado de los empalmes vulcanizados." },
    { kBelt, "Revisar polines de carga y de retorno; reemplazar los que estén trabados o con ruido de rodamiento." },
    { kBelt,
      "Verificar alineación de la banda y funcionamiento de los interruptores de desalineamiento y de cordón de "
      "emergencia." },
    { kBelt, "Ajustar raspadores primario y secundario; revisar el estado de las gomas de faldón." },
    // Air
    { kAir, "Drenar condensado de los depósitos de aire y verificar la válvula de seguridad." },
    { kAir, "Cambiar elemento separador de aceite y filtro de aire del compresor." },
    { kAir,
      "Verificar la presión de descarga, la temperatura del elemento compresor y el funcionamiento de la válvula de "
      "admisión." },
    // Pump
    { kPump, "Revisar el sello mecánico de la bomba en busca de goteo y medir vibración en los descansos." },
    { kPump, "Verificar el caudal y la presión de descarga contra la curva de la bomba." },
    { kPump, "Revisar el desgaste del impulsor y del revestimiento; ajustar la holgura de la carcasa." },
    // Machining
    { kMachining, "Limpiar bancada y guías; lubricar con aceite de guías y verificar el juego de los carros." },
    { kMachining, "Revisar el nivel de aceite del cabezal y el funcionamiento de la bomba de refrigerante." },
    { kMachining, "Verificar la alineación del cabezal con reloj comparador y ajustar las regletas." },
    // Tracks
    { kTracks, "Medir la tensión de las cadenas y ajustar con grasa en el cilindro tensor." },
    { kTracks, "Medir el desgaste de zapatas, eslabones, rodillos y ruedas guía con el procedimiento de la flota." },
    { kTracks, "Revisar el nivel de aceite de los mandos finales y el estado de los sellos duo-cone." },
    // General
    { kEngine | kHydraulic | kDrive | kElectric,
      "Realizar prueba de funcionamiento general con el operador, registrar observaciones en la orden de trabajo y "
      "dejar el equipo limpio y ordenado. En caso de encontrar fallas que impidan operar con seguridad, bloquear el "
      "equipo con tarjeta y candado y avisar al supervisor de turno." },
    { kEngine | kHydraulic | kStructure,
      "Lavar el equipo con agua a presión antes de la inspección, protegiendo componentes eléctricos y respiraderos." },
  };
  // Long texts are written as adjacent literals, which the compiler joins without adding anything.
  // The space at the end of a piece is what separates the words: without it after marca, the oil
  // change text would read marcasuperior.
  return list;
}

// Turns a zero-based row of instructions() into a one-based number that leaves out
// kMissingInstruction. If that constant were 5, indices 0 to 3 would give 1 to 4 and index 4 would
// give 6. The result rises with the index, so no two rows share a number. Going back from a number
// to a row means subtracting 1 below the gap and 2 above it.
int instructionNumber(std::size_t index) {
  // The cast comes before the addition, so the sum is done in int. The index is not compared with
  // the table size; one past the end still yields a plausible number, so the caller has to stay
  // within instructions().
  const int n = static_cast<int>(index) + 1;
  // The comparison has to be strict. With <= the row whose position equals kMissingInstruction
  // would return that very number, and the gap would move one number up.
  return n < kMissingInstruction ? n : n + 1;
}

// A row gives one system bit, a title and three step texts in working order: for the alternator,
// remove it, fit the new one, then measure the charging voltage. No row has kGrease, so a search
// for that bit alone comes back empty and the caller has to cope with it.
std::span<const CorrectiveInfo> correctives() {
  static constexpr CorrectiveInfo list[] = {
    { kHydraulic,
      "Cambio de bomba hidráulica principal",
      { "Desmontar bomba hidráulica y tapar puertos", "Instalar bomba nueva y cebar el sistema",
        "Probar presiones y revisar fugas" } },
    { kHydraulic,
      "Fuga en cilindro de levante",
      { "Retirar cilindro y cambiar kit de sellos", "Montar cilindro y purgar el circuito", "" } },
    { kEngine,
      "Cambio de alternador",
      { "Retirar alternador dañado y correa", "Instalar alternador y tensar correa", "Medir tensión de carga" } },
    { kEngine,
      "Cambio de motor de arranque",
      { "Desconectar baterías y retirar motor de arranque", "Instalar motor de arranque nuevo", "" } },
    { kEngine,
      "Reparación de fuga de refrigerante",
      { "Cambiar manguera inferior del radiador", "Rellenar refrigerante y purgar aire", "" } },
    { kTyres,
      "Cambio de neumático pinchado",
      { "Levantar equipo y retirar rueda", "Montar neumático de repuesto al torque", "" } },
    { kStructure,
      "Soldadura de fisura en balde",
      { "Biselar fisura y precalentar la zona", "Soldar con electrodo E7018 y esmerilar",
        "Aplicar tintas penetrantes" } },
    { kBelt,
      "Reemplazo de polines dañados",
      { "Bloquear la cinta y retirar polines trabados", "Instalar polines nuevos y probar", "" } },
    { kBelt,
      "Reparación de empalme de banda",
      { "Cortar y preparar extremos de la banda", "Vulcanizar empalme en caliente",
        "Tensar banda y probar en vacío" } },
    { kCrusher,
      "Cambio de revestimiento de chancadora",
      { "Retirar manto y cóncava desgastados", "Instalar revestimiento nuevo con resina",
        "Ajustar setting de descarga" } },
    { kElectric,
      "Cambio de contactor del motor principal",
      { "Bloquear energía y retirar contactor", "Instalar contactor y reapretar bornes", "" } },
    { kDrive,
      "Cambio de rodamiento de eje",
      { "Desmontar eje y extraer rodamiento", "Montar rodamiento nuevo en caliente", "Lubricar y probar sin carga" } },
    { kBrakes,
      "Cambio de pastillas de freno",
      { "Retirar pastillas gastadas", "Instalar pastillas nuevas y probar frenado", "" } },
    { kPump,
      "Cambio de sello mecánico de bomba",
      { "Desacoplar bomba y retirar sello", "Instalar sello nuevo y alinear acople", "" } },
    { kAir,
      "Cambio de válvula de admisión compresor",
      { "Retirar válvula de admisión", "Instalar válvula nueva y probar carga", "" } },
    { kTracks,
      "Cambio de rodillo inferior de oruga",
      { "Destensar cadena y retirar rodillo", "Montar rodillo nuevo y tensar cadena", "" } },
    { kMachining,
      "Reparación de caja de avances",
      { "Desarmar caja de avances y cambiar engranaje", "Armar, lubricar y probar avances", "" } },
  };
  // Filtering with a kind's full mask can leave few choices: of the 17 rows, BOM matches two, the
  // contactor through kElectric and the mechanical seal through kPump.
  return list;
}

// A part can serve several systems: the 6205 bearing has kDrive, kPump and kBelt, so it fits BOM
// through kPump and CTR through kBelt. A search needs a bitwise AND with the wanted systems;
// comparing masks for equality would drop such shared parts.
std::span<const MaterialInfo> materials() {
  using M = Measure;
  // The codes are unique, at most ten characters long and plain ASCII even where the name is
  // accented, as in PANO-LIMP. The first part of a code is not a category: ROD starts bearings as
  // well as a track roller, and CON starts a contactor as well as a cone liner. Select by mask
  // instead.
  static constexpr MaterialInfo list[] = {
    { "ACE-15W40", "Aceite motor SAE 15W-40", kEngine, M::Litres },
    { "FIL-ACE-01", "Filtro de aceite motor", kEngine, M::Units },
    { "FIL-AIR-01", "Filtro de aire primario", kEngine, M::Units },
    { "FIL-AIR-02", "Filtro de aire secundario", kEngine, M::Units },
    { "FIL-COM-01", "Filtro de combustible primario", kEngine, M::Units },
    { "FIL-COM-02", "Filtro separador de agua", kEngine, M::Units },
    { "REF-50-50", "Refrigerante premezclado 50/50", kEngine, M::Litres },
    { "COR-MOT-01", "Correa del alternador", kEngine, M::Units },
    { "EMP-TAPA", "Empaquetadura tapa de válvulas", kEngine, M::Units },
    { "ACE-HID-68", "Aceite hidráulico ISO VG 68", kHydraulic, M::Litres },
    { "FIL-HID-01", "Filtro hidráulico de retorno", kHydraulic, M::Units },
    { "FIL-HID-02", "Filtro piloto hidráulico", kHydraulic, M::Units },
    { "KIT-SEL-H", "Kit de sellos de cilindro hidráulico", kHydraulic, M::Units },
    { "MAN-HID-12", "Manguera hidráulica 1/2 pulg. (metros)", kHydraulic, M::Metres },
    { "ACE-TRA-30", "Aceite de transmisión SAE 30", kDrive, M::Litres },
    { "ACE-ENG-90", "Aceite de engranajes SAE 85W-90", kDrive, M::Litres },
    { "FIL-TRA-01", "Filtro de transmisión", kDrive, M::Units },
    { "CRU-CARDAN", "Cruceta de cardán", kDrive, M::Units },
    { "PAS-FRE-01", "Pastillas de freno delanteras", kBrakes, M::Units },
    { "LIQ-DOT4", "Líquido de frenos DOT 4", kBrakes, M::Litres },
    { "NEU-29-R25", "Neumático 29.5 R25", kTyres, M::Units },
    { "NEU-265-16", "Neumático 265/70 R16", kTyres, M::Units },
    { "VAL-NEU", "Válvula de neumático", kTyres, M::Units },
    { "BAT-12-150", "Batería 12 V 150 Ah", kElectric, M::Units },
    { "FUS-30A", "Fusible 30 A", kElectric, M::Units },
    { "CON-3P-40", "Contactor tripolar 40 A", kElectric, M::Units },
    { "GRA-DIEL", "Grasa dieléctrica", kElectric, M::Kilos },
    { "AMP-H4", "Ampolleta halógena H4 24 V", kElectric, M::Units },
    { "ELE-7018", "Electrodo E7018 de 1/8 pulg.", kStructure, M::Kilos },
    { "PER-AR-58", "Perno de alta resistencia 5/8 pulg.", kStructure, M::Units },
    { "PIN-EPOX", "Pintura epóxica de mantención", kStructure, M::Gallons },
    { "TIN-PENET", "Kit de tintas penetrantes", kStructure, M::Units },
    { "GRA-EP2", "Grasa de litio EP2", kGrease, M::Kilos },
    { "GRA-MOLY", "Grasa con bisulfuro de molibdeno", kGrease, M::Kilos },
    { "MAN-CONO", "Manto de chancadora de cono", kCrusher, M::Units },
    { "CON-CONO", "Cóncava de chancadora de cono", kCrusher, M::Units },
    { "MUE-MAND", "Muela de chancadora de mandíbula", kCrusher, M::Units },
    { "COR-5V-200", "Correa en V 5V-2000", kCrusher, M::Units },
    { "RES-EPOX", "Resina de respaldo para revestimiento", kCrusher, M::Kilos },
    { "POL-CAR-90", "Polín de carga 900 mm", kBelt, M::Units },
    { "POL-RET-90", "Polín de retorno 900 mm", kBelt, M::Units },
    { "BAN-900", "Banda transportadora 900 mm (metros)", kBelt, M::Metres },
    { "RAS-PRIM", "Lámina de raspador primario", kBelt, M::Units },
    { "TEL-MAL-25", "Tela de zaranda malla 25 mm", kStructure | kBelt, M::Units },
    { "SEP-ACE-C", "Separador de aceite de compresor", kAir, M::Units },
    { "FIL-AIR-C", "Filtro de aire de compresor", kAir, M::Units },
    { "ACE-COMP", "Aceite sintético para compresor", kAir, M::Litres },
    { "SEL-MEC-50", "Sello mecánico 50 mm", kPump, M::Units },
    { "IMP-BOMBA", "Impulsor de bomba de lodos", kPump, M::Units },
    { "ROD-6205", "Rodamiento rígido de bolas 6205", kDrive | kPump | kBelt, M::Units },
    { "ROD-22220", "Rodamiento de rodillos 22220 EK", kDrive | kCrusher | kBelt, M::Units },
    { "ACE-GUIAS", "Aceite para guías ISO VG 68", kMachining, M::Litres },
    { "REF-CORTE", "Refrigerante de corte soluble", kMachining, M::Litres },
    { "ZAP-ORUGA", "Zapata de oruga", kTracks, M::Units },
    { "ROD-INF-OR", "Rodillo inferior de oruga", kTracks, M::Units },
    { "SEL-DUOCON", "Sello duo-cone de mando final", kTracks, M::Units },
    { "DES-INDUS", "Desengrasante industrial", kEngine | kHydraulic | kStructure, M::Litres },
    { "PANO-LIMP", "Paño de limpieza (kilos)", kGrease | kMachining, M::Kilos },
  };
  // The measure goes with the name: entries that say metros or kilos in brackets use Metres and
  // Kilos, so change both together. The epoxy paint is the one entry in Gallons while other
  // liquids use Litres, so quantities of different rows cannot be summed without converting.
  return list;
}

// Gives a lower-case Spanish word for one system. The caller has to pass a single bit; anyone
// holding the full mask of a kind must pick one bit out first.
std::string_view systemFocus(std::uint32_t system) {
  // Compares the whole value, not its bits: kPump gives bomba, whereas kPump | kElectric equals no
  // label and ends in the default. The labels have to be distinct constants for the switch to
  // compile.
  switch (system) {
    case kEngine:
      return "motor";
    case kHydraulic:
      return "hidráulica";
    case kDrive:
      return "transmisión";
    case kBrakes:
      return "frenos";
    case kTyres:
      return "neumáticos";
    case kElectric:
      return "eléctrico";
    case kStructure:
      return "estructura";
    case kGrease:
      return "lubricación";
    case kCrusher:
      return "chancado";
    case kBelt:
      return "cinta";
    case kAir:
      return "compresor";
    case kPump:
      return "bomba";
    case kMachining:
      return "mecanizado";
    case kTracks:
      return "orugas";
    // Reached by 0, by combined masks such as those of the general instructions, and by a system
    // flag added later without a case of its own. Such a flag is then reported as general instead
    // of causing an error, so add its case along with the flag.
    default:
      return "general";
  }
}

// Codes follow the row order: the number is the index plus one, padded to three digits, so index 0
// is TAL-001 and index 9 is TAL-010. Rows have no system mask, so nothing here limits which entry
// of repairs() goes with which workshop.
std::span<const WorkshopInfo> workshops() {
  static constexpr WorkshopInfo list[] = {
    { "TAL-001", "Talleres Hidráulicos del Norte S.A." },
    { "TAL-002", "Rectificadora de Motores San Martín" },
    { "TAL-003", "Electromecánica Andina Ltda." },
    { "TAL-004", "Soldaduras Industriales Bío Bío" },
    { "TAL-005", "Neumáticos y Recauchaje del Pacífico" },
    { "TAL-006", "Bobinados Eléctricos El Sol" },
    { "TAL-007", "Centro de Componentes Mineros S.A." },
    { "TAL-008", "Tornería y Maestranza La Unión" },
    { "TAL-009", "Servicio Técnico de Compresores Austral" },
    { "TAL-010", "Laboratorio de Inyección Diésel Ñuble" },
  };
  return list;
}

// Masks are single bits, and neither kBrakes nor kGrease has a row, so a search for either alone
// finds nothing. Systems are not evenly covered: CAM matches nine of the 19 rows, four of them
// through kEngine, so an even pick among its matches favours the engine.
std::span<const RepairInfo> repairs() {
  static constexpr RepairInfo list[] = {
    { kHydraulic, "Reparación de bomba hidráulica principal: cambio de sellos, rectificado de eje y prueba en banco." },
    { kHydraulic, "Reparación de cilindro de levante: cromado de vástago, cambio de sellos y prueba de presión." },
    { kEngine, "Reparación mayor de motor diésel: rectificado de cigüeñal, cambio de camisas, pistones y metales." },
    { kEngine, "Calibración de inyectores y bomba de inyección en banco de pruebas." },
    { kEngine, "Reparación de turbocompresor: balanceo del conjunto rotor y cambio de bujes." },
    { kEngine, "Reparación de radiador: limpieza química del panal y soldadura de tanques." },
    { kDrive, "Reparación de transmisión: cambio de discos de embrague, sellos y rodamientos." },
    { kDrive, "Reparación de diferencial trasero: cambio de corona y piñón." },
    { kElectric, "Rebobinado de motor eléctrico de 75 HP y cambio de rodamientos." },
    { kElectric, "Reparación de alternador y motor de partida." },
    { kStructure, "Reparación estructural de balde: recargue de soldadura y cambio de cuchilla." },
    { kStructure, "Reparación de chasis fisurado con refuerzo de planchas." },
    { kTyres, "Recauchaje de neumáticos y reparación de cortes laterales." },
    { kCrusher, "Reparación de eje excéntrico de chancadora: metalizado y rectificado." },
    { kPump, "Reparación de bomba de lodos: cambio de impulsor, revestimientos y sello." },
    { kAir, "Reparación de elemento compresor de tornillo: cambio de rodamientos y sellos." },
    { kMachining, "Reparación de husillo principal y cambio de rodamientos de precisión." },
    { kTracks, "Reconstrucción de rodillos y ruedas guía del tren de rodaje." },
    { kBelt, "Reparación de reductor de la polea motriz: cambio de engranajes y rodamientos." },
  };
  return list;
}

// The sentences open with a space and end with a full stop, so one can be joined straight onto a
// repairs() text, which ends in a full stop itself. A new sentence without the leading space would
// run into the text before it.
std::span<const std::string_view> repairNotes() {
  static constexpr std::string_view list[] = {
    "",
    "",
    " Presupuesto aprobado por la Gerencia de Mantenimiento.",
    " El taller informa demora en la llegada de repuestos importados.",
    " Se envió con guía de despacho y registro fotográfico del estado del componente.",
    " Incluye garantía de seis meses sobre la mano de obra.",
  };
  return list;
}

// Complete sentences that can stand alone or be followed by a text from accidentOutcomes(). There
// is no system mask, so an event that speaks of a boom or a lifted load is not tied to the kinds
// that have one; a caller that cares has to filter by other means.
std::span<const std::string_view> accidentEvents() {
  static constexpr std::string_view list[] = {
    "Colisión leve con berma de seguridad en la rampa de acceso al tajo.",
    "Volcamiento parcial al retroceder en el botadero.",
    "Roce lateral con otro equipo en el área de carguío.",
    "Incendio menor en el compartimiento del motor, controlado con el extintor del equipo.",
    "Reventón de neumático durante la operación.",
    "Caída de roca sobre la cabina durante el carguío.",
    "Pérdida de frenos en pendiente; el operador detuvo el equipo contra la berma.",
    "Atropello de un cono de señalización y daño en el foco delantero.",
    "Contacto de la pluma con una línea eléctrica aérea desenergizada.",
    "Rotura de manguera hidráulica con derrame de aceite en el piso.",
    "Atrapamiento del equipo en barro en la zona de drenaje.",
    "Choque contra la estructura del portón de acceso al taller.",
    "Desprendimiento de carga durante el izaje.",
    "Golpe contra la tolva de descarga al posicionar el equipo.",
  };
  return list;
}

// Continuations for accidentEvents(), with the leading space as separator: the tyre event plus the
// first row reads Reventón de neumático durante la operación. Sin lesionados. There are 14 events
// and eight outcomes and nothing pairs them by row, so an event index must not be reused here; 8
// to 13 would run past the end.
std::span<const std::string_view> accidentOutcomes() {
  static constexpr std::string_view list[] = {
    " Sin lesionados.",
    " Sin lesionados; daños menores en la carrocería.",
    " El operador resultó con lesiones leves y fue atendido en el policlínico.",
    " Equipo detenido para inspección del área de mantenimiento.",
    " Se realizó la investigación con el comité paritario y se reforzó la charla de seguridad del turno.",
    " Derrame contenido con paños absorbentes y retirado como residuo peligroso.",
    " Daño en el guardafango delantero derecho y en el espejo lateral.",
    " Se aisló el área y se informó a la supervisión de turno.",
  };
  return list;
}

// An entry can be a compound name with a space in it, such as María José, so a full name cannot be
// split on spaces to recover its parts. With 46 entries here and 60 in surnames() there are 46 x
// 60 = 2,760 pairs; a longer list of people has to repeat some.
std::span<const std::string_view> firstNames() {
  static constexpr std::string_view list[] = {
    "Juan",      "José",     "Luis",       "Carlos",     "Pedro",     "Miguel",    "Jorge",   "Manuel",
    "Francisco", "Andrés",   "Ramón",      "Sergio",     "Héctor",    "Raúl",      "Óscar",   "Víctor",
    "Rodrigo",   "Cristián", "Fernando",   "Iván",       "María",     "Ana",       "Carmen",  "Patricia",
    "Rosa",      "Lucía",    "Sofía",      "Marcela",    "Verónica",  "Claudia",   "Ángela",  "Mónica",
    "Inés",      "Begoña",   "María José", "Juan Pablo", "José Luis", "Ana María", "Nicolás", "Tomás",
    "Matías",    "Joaquín",  "Sebastián",  "Constanza",  "Daniela",   "Valentina",
  };
  return list;
}

// A string_view counts bytes, not letters. With literals in UTF-8, Muñoz has size 6 for five
// letters, so padding by size() misaligns columns and cutting at a byte position can split a
// letter. Using two surnames raises the 2,760 combinations to 46 x 60 x 60 = 165,600, counting a
// surname doubled with itself.
std::span<const std::string_view> surnames() {
  static constexpr std::string_view list[] = {
    "González",  "Muñoz",      "Rojas",     "Díaz",     "Pérez",    "Soto",      "Contreras", "Silva",   "Martínez",
    "Sepúlveda", "Morales",    "Rodríguez", "López",    "Fuentes",  "Hernández", "Torres",    "Araya",   "Flores",
    "Espinoza",  "Valenzuela", "Castillo",  "Tapia",    "Reyes",    "Gutiérrez", "Castro",    "Pizarro", "Álvarez",
    "Vásquez",   "Sánchez",    "Fernández", "Ramírez",  "Carrasco", "Gómez",     "Cortés",    "Herrera", "Núñez",
    "Jara",      "Vergara",    "Rivera",    "Figueroa", "Riquelme", "García",    "Miranda",   "Bravo",   "Vera",
    "Molina",    "Vega",       "Campos",    "Sandoval", "Orellana", "Zúñiga",    "Olivares",  "Salazar", "Ibáñez",
    "Peña",      "Quiroga",    "Ordóñez",   "Cáceres",  "Yáñez",    "Avendaño",
  };
  return list;
}

// The area codes in kinds() refer to these rows by text. Six of the seven are used there; ADMIN
// belongs to no machine kind and, at five letters, is the longest code, so it sets the width a
// field needs.
std::span<const CodeName> areas() {
  static constexpr CodeName list[] = {
    { "MIN", "Mina" },
    { "PLA", "Planta de procesos" },
    { "TAL", "Talleres" },
    { "TRA", "Transporte" },
    { "ENE", "Energía y agua" },
    { "SER", "Servicios generales" },
    { "ADMIN", "Administración" },
  };
  return list;
}

// Codes are text, not numbers: reading 01 as 1 would lose the zero and break the match with
// kinds(). Their width varies too, with 100 beside the two-digit codes. The code 01 also occurs in
// classifications() and in both branch lists, so it identifies a row just together with its
// classification.
std::span<const CodeName> departments() {
  static constexpr CodeName list[] = {
    { "01", "Operaciones Mina" },
    { "02", "Planta" },
    { "03", "Mantenimiento" },
    { "04", "Logística y Transporte" },
    { "05", "Seguridad y Medio Ambiente" },
    { "06", "Administración y Finanzas" },
    { "07", "Proyectos" },
    { "100", "Gerencia General" },
  };
  return list;
}

// The zero-based row position is the classification number used by classificationNotes(),
// generalValues() and companyValues(), and the bit number in the masks of companies(). The printed
// code is one higher: Sucursal is index 0 with code 01, SubGrupo index 9 with code 10. Reordering
// or inserting rows means changing the case labels and the masks as well.
std::span<const ClassificationInfo> classifications() {
  // The flag is set at indices 0, 3 and 7, whose values come from companyValues(); the other seven
  // come from generalValues(). Flag and switches have to agree: setting it for Area alone would
  // send callers to companyValues(1, company), which returns an empty span. The second value is
  // spelled without accents, the third is the accented display text.
  static constexpr ClassificationInfo list[] = {
    { "01", "Sucursal", "Sucursal", true },          { "02", "Area", "Área", false },
    { "03", "Seccion", "Sección", false },           { "04", "Ubicacion", "Ubicación Geográfica", true },
    { "05", "Depto", "Departamento", false },        { "06", "Oficio", "Oficio", false },
    { "07", "Nivel", "Nivel de Criticidad", false }, { "08", "Ccosto", "Centro de Costo", true },
    { "09", "Grupo", "Grupo de Equipos", false },    { "10", "SubGrupo", "Subgrupo de Equipos", false },
  };
  return list;
}

// Gives two notes for a classification with per-company values and one for a shared one, so
// callers have to use the size of the span. The index is used on classifications() without a
// bounds check and has to be below 10.
std::span<const std::string_view> classificationNotes(std::size_t classification) {
  static constexpr std::string_view perCompany[] = { "Valores definidos por cada compañía",
                                                     "Mantener en la tabla de la compañía" };
  static constexpr std::string_view general[] = { "Valores comunes a todas las compañías" };
  // Both arms are converted to a span explicitly because the arrays have different lengths. Left
  // bare, they would decay to pointers in the conditional, and a pointer without a length does not
  // convert to a span.
  return classifications()[classification].perCompany ? std::span<const std::string_view>(perCompany)
                                                      : std::span<const std::string_view>(general);
}

namespace {
// Values for classification index 2, reached through generalValues(). The same code can mean
// something else in another table: CARG is loading work here but front loaders in subgrupos, and
// CFR uses both in one row. Look a code up in the table of its own classification. Each of the
// twelve codes is used in kinds().
constexpr CodeName secciones[] = {
  { "PERF", "Perforación y voladura" },
  { "CARG", "Carguío" },
  { "ACAR", "Acarreo" },
  { "AUX", "Equipos auxiliares" },
  { "CHAN", "Chancado" },
  { "CLAS", "Clasificación y transporte" },
  { "BOMB", "Bombeo" },
  { "GEN", "Generación eléctrica" },
  { "MEC", "Taller mecánico" },
  { "LIV", "Flota liviana" },
  { "BOD", "Bodega y logística" },
  { "TPER", "Transporte de personal" },
};
// The rows of kinds() use MEC, ELE, SOL and HID. LUB, INS and OPE belong to no kind, so collecting
// trades from the machines would miss them; take the full list from here.
constexpr CodeName oficios[] = {
  { "MEC", "Mecánico" },       { "ELE", "Electricista" },       { "LUB", "Lubricador" }, { "SOL", "Soldador" },
  { "INS", "Instrumentista" }, { "HID", "Técnico hidráulico" }, { "OPE", "Operador" },
};
// Ordered from most to least critical, so N1 is index 0 and the digit is the index plus one. A
// level inserted in the middle would break that relation.
constexpr CodeName niveles[] = {
  { "N1", "Crítico: detiene la producción" },
  { "N2", "Importante: tiene respaldo" },
  { "N3", "Apoyo" },
};
constexpr CodeName grupos[] = {
  { "EP", "Equipo pesado" },         { "EL", "Equipo liviano" },
  { "EF", "Equipo fijo de planta" }, { "EE", "Equipo eléctrico y generación" },
  { "ET", "Equipo de taller" },
};
// The rows are sorted by code, so a new one goes in its alphabetical place; code in this file does
// not depend on the order. Kinds may share a subgroup, as CMI and CAM do with CAMI, so a subgroup
// does not identify a kind. PLAN is used by no row of kinds().
constexpr CodeName subgrupos[] = {
  { "ALIM", "Alimentadores" }, { "BOMB", "Bombas" },
  { "BUSE", "Buses" },         { "CAMI", "Camiones" },
  { "CAMT", "Camionetas" },    { "CARG", "Cargadores frontales" },
  { "CHAN", "Chancadoras" },   { "CINT", "Cintas transportadoras" },
  { "CIST", "Cisternas" },     { "COMP", "Compresores" },
  { "EXCA", "Excavadoras" },   { "GENE", "Grupos electrógenos" },
  { "GRUA", "Grúas" },         { "MHER", "Máquinas herramienta" },
  { "MONT", "Montacargas" },   { "MOTO", "Motoniveladoras" },
  { "PERF", "Perforadoras" },  { "PLAN", "Plantas e instalaciones" },
  { "PUEN", "Puentes grúa" },  { "RODI", "Rodillos compactadores" },
  { "SOLD", "Soldadoras" },    { "TRAC", "Tractores de orugas" },
  { "ZARA", "Zarandas" },
};

// Branch codes start again at 01 in each company: 01 is a mine here and a quarry in
// agregadosSucursales. A branch code has to be stored and compared along with its company.
constexpr CodeName mineraSucursales[] = {
  { "01", "Mina Los Cóndores" },
  { "02", "Planta Concentradora El Molle" },
  { "03", "Terminal Portuario Bahía Azul" },
};
// Location codes overlap between companies as well: TALLER is in this list and in
// agregadosUbicaciones, with a different display name.
constexpr CodeName mineraUbicaciones[] = {
  { "TAJO-N", "Tajo Norte" },         { "TAJO-S", "Tajo Sur" },
  { "BOTAD-E", "Botadero Este" },     { "CHANC-1", "Chancado primario" },
  { "CONC", "Planta concentradora" }, { "TALLER", "Taller central de camiones" },
  { "PUERTO", "Muelle de embarque" }, { "CAMP", "Campamento y servicios" },
};
// Read as zero-based indices, the cost centre numbers 0 to 7 in kinds() cover these eight rows:
// PER has 0, drilling, and BUS has 7, staff transport. Inserting a row in the middle would shift
// that reading, so add new ones at the end.
constexpr CodeName mineraCentros[] = {
  { "CC1100", "Perforación y voladura" },   { "CC1200", "Carguío y acarreo" },
  { "CC2100", "Chancado y clasificación" }, { "CC2200", "Concentradora" },
  { "CC3100", "Mantenimiento mina" },       { "CC3200", "Mantenimiento planta" },
  { "CC4100", "Servicios generales" },      { "CC5100", "Transporte de personal" },
};
constexpr CodeName agregadosSucursales[] = {
  { "01", "Cantera San Isidro" },
  { "02", "Planta de Asfalto Las Lomas" },
};
// This company's mask in companies() leaves out bit 3, Ubicacion, yet companyValues(3, 1) still
// returns these five rows. Whether a classification applies is decided by the mask, not by the
// list having entries.
constexpr CodeName agregadosUbicaciones[] = {
  { "FRENTE-1", "Frente de extracción 1" }, { "FRENTE-2", "Frente de extracción 2" },
  { "PLANTA-T", "Planta de trituración" },  { "PATIO", "Patio de acopio" },
  { "TALLER", "Taller de mantenimiento" },
};
// Five rows, so the higher cost centre numbers in kinds(), 5 to 7, are out of range as direct
// indices here. The code format differs from the other company too, A-100 against CC1100, so no
// single pattern fits both.
constexpr CodeName agregadosCentros[] = {
  { "A-100", "Extracción" },    { "A-200", "Trituración y harneo" }, { "A-300", "Despacho de áridos" },
  { "A-400", "Mantenimiento" }, { "A-500", "Planta de asfalto" },
};
}  // namespace

// Shortcut to the array that generalValues(6) returns, for callers that need the criticality
// levels without knowing their classification index.
std::span<const CodeName> levels() { return niveles; }

// Bit n of the mask turns on row n of classifications(). 0x3FF has the ten low bits set, so the
// first company uses the full set. The second mask is 1 + 2 + 4 + 16 + 128 + 256 = 407, or 0x197,
// which leaves out Ubicacion, Oficio, Nivel and SubGrupo. The row position is the company argument
// of companyValues(), so the order matters.
std::span<const CompanyInfo> companies() {
  static const CompanyInfo list[] = {
    { "KELVO-MINERA", 75, 0x3FFu, mineraSucursales, mineraUbicaciones, mineraCentros },
    // The quarry company classifies by six of the ten (Sucursal, Area, Seccion, Depto,
    // Ccosto, Grupo).
    { "KELVO-AGREGADOS", 25, (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4) | (1u << 7) | (1u << 8), agregadosSucursales,
      agregadosUbicaciones, agregadosCentros },
  };
  return list;
}

// Returns the values shared by the companies. Indices 0, 3 and 7 are left to companyValues(), so
// between them the two functions cover the ten classifications without overlap.
std::span<const CodeName> generalValues(std::size_t classification) {
  switch (classification) {
    // Labels are zero-based positions, one less than the printed code: 1 is Area, whose code is
    // 02.
    case 1:
      return areas();
    case 2:
      return secciones;
    case 4:
      return departments();
    case 5:
      return oficios;
    case 6:
      return niveles;
    case 8:
      return grupos;
    case 9:
      return subgrupos;
    default:
      // An empty span answers both a per-company index and one that is out of range. A caller
      // cannot tell these apart from the result and has to check the perCompany flag for that.
      return {};
  }
}

// Counterpart of generalValues() for the three classifications whose values differ by company. For
// example, (3, 0) gives the eight locations of the first company and (7, 1) the five cost centres
// of the second.
std::span<const CodeName> companyValues(std::size_t classification, std::size_t company) {
  // The row is fetched before the switch looks at the classification, so company has to be a valid
  // index, 0 or 1, even when the result will be empty. The reference stays good because the table
  // is static.
  const CompanyInfo& c = companies()[company];
  switch (classification) {
    case 0:
      return c.sucursales;
    case 3:
      return c.ubicaciones;
    case 7:
      return c.centrosDeCosto;
    default:
      // Shared classifications and unknown indices end here with an empty span, which loops over
      // the result handle without a special case.
      return {};
  }
}

}  // namespace kelvo::tools::catalog
