/*
 * Invents the demo plant from a seed, a scale and a reference date. The constructor draws the
 * fleet and the crews once and keeps them; usage, plans, history and fuels are worked out on
 * demand from an equipment's index. Each generator starts its own Rng from the seed, a stream
 * constant and usually an index, so its draws do not depend on what else was asked for. Within one
 * generator the order of draws matters: adding or moving one changes the values after it. planFor
 * calls usageOf, and historyFor needs the plan that planFor made for the same equipment.
 */
#include "tools/Model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "tools/Random.h"

namespace kelvo::tools {

using namespace catalog;

namespace {

// Rounds to quarters of an hour (hours are booked in quarters: 1.5, 2.25 ...).
double quarters(double hours) { return std::round(hours * 4.0) / 4.0; }

// Throws instead of returning a default, so a prefix missing from the catalogue stops the
// constructor before any equipment is made.
std::size_t kindIndex(std::string_view prefix) {
  const auto list = kinds();
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (list[k].prefix == prefix) return k;
  }
  throw std::logic_error("tipo de equipo desconocido en el catálogo");
}

// Picks `count` distinct entries of `from` (count <= size), in `from`'s order.
template <class T>
std::vector<T> pickDistinct(Rng& rng, std::vector<T> from, std::size_t count) {
  // A pool shorter than `count` gives all it has; callers may therefore get fewer entries than
  // they asked for, or none.
  count = std::min(count, from.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Positions before i are already picked, so the draw covers only the rest: with five entries
    // and two picks, it is among five and then among four. That is what keeps the picks distinct.
    const std::size_t j = i + rng.below(static_cast<std::uint32_t>(from.size() - i));
    std::swap(from[i], from[j]);
  }
  from.resize(count);
  // The order comes from sorting by value. It matches the order of the pool because callers pass
  // ascending index lists.
  std::sort(from.begin(), from.end());
  return from;
}

// Returns one set bit of the mask, each equally likely: for binary 1010 the candidates are 2 and
// 8. An empty mask gives 0 without drawing.
std::uint32_t pickSystem(Rng& rng, std::uint32_t systems) {
  std::uint32_t bits[32];
  int n = 0;
  for (int b = 0; b < 32; ++b) {
    if (systems & (1u << b)) bits[n++] = 1u << b;
  }
  return n ? bits[rng.below(static_cast<std::uint32_t>(n))] : 0;
}

}  // namespace

Model::Model(const DemoConfig& config) : config_(config) {
  if (config_.scale < kMinScale || config_.scale > kMaxScale) throw std::invalid_argument("escala fuera de rango");
  if (!rt::isValidDate(config_.today)) throw std::invalid_argument("fecha de referencia no válida");
  const auto kindList = kinds();
  // One pool per kind, holding catalogue indexes in ascending order. An entry joins each kind
  // whose systems mask shares a bit with its own, so the same instruction or material can sit in
  // several pools.
  kindInstructions_.resize(kindList.size());
  kindMaterials_.resize(kindList.size());
  for (std::size_t k = 0; k < kindList.size(); ++k) {
    const auto list = instructions();
    for (std::size_t n = 0; n < list.size(); ++n) {
      if (list[n].system & kindList[k].systems) kindInstructions_[k].push_back(static_cast<std::uint16_t>(n));
    }
    const auto mats = materials();
    for (std::size_t n = 0; n < mats.size(); ++n) {
      if (mats[n].system & kindList[k].systems) kindMaterials_[k].push_back(static_cast<std::uint16_t>(n));
    }
  }
  buildFleet();
  buildCrews();
}

// A single Rng serves the whole fleet and the scale only decides when to stop, so with the same
// seed a larger demo begins with the machines of a smaller one.
void Model::buildFleet() {
  Rng rng(seed(), kFleetStream);
  const auto kindList = kinds();
  const std::size_t target = static_cast<std::size_t>(config_.scale) * kEquipmentPerScale;
  std::vector<std::uint32_t> serials(kindList.size(), 0);
  std::uint32_t longSerials[8] = {};
  int totalWeight = 0;
  for (const auto& k : kindList) totalWeight += k.weight;
  const std::size_t crusher = kindIndex("CHA"), drill = kindIndex("PER"), belt = kindIndex("CTR"),
                    screen = kindIndex("ZAR"), feeder = kindIndex("ALI"), compressor = kindIndex("CMP");

  // Copies the site, which places associated equipment in the same company, branch and location as
  // its principal. The returned fleet index is what the associated units store as `principal`; -1
  // marks a unit that stands alone.
  auto add = [&](std::size_t kind, const Equipment& site, std::int32_t principal) {
    Equipment e = site;
    e.kind = static_cast<std::uint8_t>(kind);
    e.serial = ++serials[kind];
    e.model = static_cast<std::uint8_t>(rng.below(static_cast<std::uint32_t>(kindList[kind].models.size())));
    e.level = static_cast<std::uint8_t>(rng.percent(kindList[kind].criticalPercent) ? 0 : rng.range(1, 2));
    e.principal = principal;
    fleet_.push_back(e);
    return static_cast<std::int32_t>(fleet_.size() - 1);
  };

  // The size is tested only between units, so the last crushing plant can pass the target by up to
  // five machines: three belts, a screen and a feeder.
  fleet_.reserve(target + 8);
  std::size_t units = 0;
  while (fleet_.size() < target) {
    if (fleet_.size() % 25 == 12) {
      // One plant in 25 carries a full 16-character number.
      Equipment e;
      // This value is a marker and not an index into kinds(), so code must test longNumber()
      // before looking the kind up. The `continue` below leaves `units` alone, as these machines
      // do not count as units.
      e.kind = Equipment::kLongNumber;
      e.longKind = static_cast<std::uint8_t>(rng.below(static_cast<std::uint32_t>(longNumberKinds().size())));
      e.serial = ++longSerials[e.longKind];
      fleet_.push_back(e);
      continue;
    }
    // The first two units are a crushing plant and a drill, so even the smallest demo has
    // associated equipment.
    std::size_t kind = crusher;
    if (units == 1) {
      kind = drill;
    } else if (units > 1) {
      // Weighted choice: w starts below the total and loses each weight in turn until it goes
      // negative. With weights 5, 3 and 2, w = 6 becomes 1, then -2, and the second kind is taken.
      int w = static_cast<int>(rng.below(static_cast<std::uint32_t>(totalWeight)));
      for (kind = 0; kind < kindList.size(); ++kind) {
        w -= kindList[kind].weight;
        if (w < 0) break;
      }
    }
    ++units;
    Equipment site;
    int c = static_cast<int>(rng.below(100));
    // The same walk over percentages, but the loop stops at the last company even if c is still
    // not negative, so percentages that add up to less than 100 leave the remainder to it.
    for (site.company = 0; site.company + 1u < companies().size(); ++site.company) {
      c -= companies()[site.company].percentOfFleet;
      if (c < 0) break;
    }
    const CompanyInfo& company = companies()[site.company];
    site.sucursal = static_cast<std::uint8_t>(rng.below(static_cast<std::uint32_t>(company.sucursales.size())));
    site.ubicacion = static_cast<std::uint8_t>(rng.below(static_cast<std::uint32_t>(company.ubicaciones.size())));
    const std::int32_t principal = add(kind, site, -1);
    if (kind == crusher) {
      for (int n = rng.range(1, 3); n > 0; --n) add(belt, site, principal);
      if (rng.percent(70)) add(screen, site, principal);
      if (rng.percent(50)) add(feeder, site, principal);
    } else if (kind == drill) {
      add(compressor, site, principal);
    }
  }
}

void Model::buildCrews() {
  const auto named = catalog::crews();
  // Scales 1 and 2 add no crews, scale 3 adds one. The cap of 620 is the number of codes the three
  // patterns below can form: 260 + 260 + 100.
  std::size_t extra = std::min<std::size_t>(620, static_cast<std::size_t>(config_.scale - 1) / 2);
  int worker = 1;
  // The trade is used directly as an index here and in crewsOf, so Trade::Predictive has to stay
  // the highest value of the enumeration.
  crewsByTrade_.assign(static_cast<std::size_t>(Trade::Predictive) + 1, {});
  for (std::size_t n = 0; n < named.size() + extra; ++n) {
    Rng rng(seed(), kCrewStream, n);
    Crew crew;
    if (n < named.size()) {
      crew.code = named[n].code;
      crew.name = named[n].name;
      crew.supervisor = named[n].supervisor;
      crew.trade = named[n].trade;
      crew.workers = named[n].withoutWorkers ? 0 : rng.range(3, 7);
    } else {
      // Numbered crews: a letter and a digit, then a digit and a letter, then two digits, so
      // they never meet the named crews' two letters.
      const std::size_t e = n - named.size();
      // Numbered crews cycle through the named ones for their trade and short name. The suffix
      // starts at 2 and goes up after each full round: with ten named crews, e = 0 to 9 get 2 and
      // e = 10 gets 3.
      const std::size_t model = e % named.size();
      char code[3] = {};
      // The ranges run from A0 to Z9 (e = 0 to 259), from 0A to 9Z (260 to 519) and from 00 to 99
      // (520 to 619), with no code repeated.
      if (e < 260) {
        code[0] = static_cast<char>('A' + e / 10);
        code[1] = static_cast<char>('0' + e % 10);
      } else if (e < 520) {
        code[0] = static_cast<char>('0' + (e - 260) / 26);
        code[1] = static_cast<char>('A' + (e - 260) % 26);
      } else {
        code[0] = static_cast<char>('0' + (e - 520) / 10);
        code[1] = static_cast<char>('0' + (e - 520) % 10);
      }
      crew.code = code;
      crew.name = std::string(named[model].shortName) + " " + std::to_string(e / named.size() + 2);
      crew.supervisor = rt::utf8Left(rng.pick(firstNames()), 1);  // "Ó. Paredes": never half a letter
      crew.supervisor += ". ";
      crew.supervisor += rng.pick(surnames());
      crew.trade = named[model].trade;
      crew.workers = rng.range(3, 7);
    }
    // TCU:NRO_H is typed in by hand and not always up to date; the empty crew still says 2.
    crew.recordedMen = rng.percent(80) ? crew.workers : crew.workers + rng.range(1, 2);
    if (crew.workers == 0) crew.recordedMen = 2;
    // Workers are numbered without gaps: a crew of five starting at 1 holds 1 to 5 and the next
    // starts at 6. A crew with no workers shares its firstWorker with the crew after it, so check
    // `workers` before using it.
    crew.firstWorker = worker;
    worker += crew.workers;
    crewsByTrade_[static_cast<std::size_t>(crew.trade)].push_back(static_cast<std::uint16_t>(crews_.size()));
    crews_.push_back(std::move(crew));
  }
  // Office staff and planners: in TTR, in no crew.
  workerCount_ = worker - 1 + 4 + config_.scale / 10;
}

const std::vector<std::uint16_t>& Model::crewsOf(Trade trade) const {
  return crewsByTrade_[static_cast<std::size_t>(trade)];
}

// Pads to five digits, so 42 becomes E00042. Overwrites `out`, which lets a caller reuse one
// string.
void Model::workerCode(int number, std::string& out) {
  char text[16];
  std::snprintf(text, sizeof text, "E%05d", number);
  out = text;
}

// One past the last number in use: a well-formed code that belongs to no worker.
std::string Model::missingWorker() const {
  std::string code;
  workerCode(workerCount_ + 1, code);
  return code;
}

std::size_t Model::workshopCount() const {
  return workshops().size() + std::min<std::size_t>(500, static_cast<std::size_t>(config_.scale) / 20);
}

void Model::workshop(std::size_t i, std::string& code, std::string& name) const {
  if (i < workshops().size()) {
    code = workshops()[i].code;
    name = workshops()[i].name;
    return;
  }
  // Generated codes carry on from the named workshops: if there are six of those, i = 6 gives
  // TAL-007.
  char text[16];
  std::snprintf(text, sizeof text, "TAL-%03zu", i + 1);
  code = text;
  Rng rng(seed(), kWorkshopStream, i);
  static constexpr std::string_view forms[] = { "Maestranza ", "Servicios Técnicos ", "Taller ", "Electromecánica " };
  static constexpr std::string_view ends[] = { " e Hijos", " Ltda.", " S.A.", " SpA" };
  // One pick per statement keeps the draws in a fixed order; inside a single concatenation C++
  // would leave that order open.
  name.assign(rng.pick(forms));
  name += rng.pick(surnames());
  name += rng.pick(ends);
}

void Model::number(std::size_t i, std::string& out) const {
  const Equipment& e = fleet_[i];
  char digits[16];
  // Four digits at least, so the first crushing plant is CHA-0001. A long-number prefix takes the
  // digits with no dash between.
  std::snprintf(digits, sizeof digits, "%04u", e.serial);
  if (e.longNumber()) {
    out.assign(longNumberKinds()[e.longKind].prefix);
  } else {
    out.assign(kinds()[e.kind].prefix);
    out += '-';
  }
  out += digits;
}

std::string Model::number(std::size_t i) const {
  std::string out;
  number(i, out);
  return out;
}

std::string_view Model::description(std::size_t i) const {
  const Equipment& e = fleet_[i];
  if (e.longNumber()) return longNumberKinds()[e.longKind].description;
  return kinds()[e.kind].models[e.model];
}

// Not for long-number equipment, whose kind is no index into the catalogue. Callers here test
// longNumber() first, or stop at the empty plan such equipment gets.
const KindInfo& Model::kind(std::size_t i) const { return kinds()[fleet_[i].kind]; }

Usage usageOf(const Model& model, std::size_t i) {
  Usage u;
  if (model.equipment(i).longNumber()) return u;
  const KindInfo& k = model.kind(i);
  Rng rng(model.seed(), kReadingStream, i);
  // Draws in tenths to get one decimal: limits of 4 and 9 give 40 to 90, then 4.0 to 9.0 per day.
  const double rate = rng.range(k.rateLo * 10, k.rateHi * 10) / 10.0;
  const double reading = rng.range(k.readingLo, k.readingHi);
  // Slot 0 is the hour meter and slot 1 the odometer. planFor and historyFor index the same arrays
  // with the period's unit, so the two numberings must agree.
  const int primary = k.hours ? 0 : 1;
  u.has[primary] = true;
  u.rate[primary] = rate;
  u.reading[primary] = reading;
  if (k.hours && k.km) {  // cranes on trucks: an odometer beside the hour meter
    u.has[1] = true;
    // Derived from the hours so that both meters tell one story: 8 hours a day gives 48 km a day,
    // and 1000 hours on the meter gives 7500 km.
    u.rate[1] = std::round(rate * 6.0 * 10.0) / 10.0;
    u.reading[1] = std::round(reading * 7.5);
  }
  return u;
}

void planDescription(const PlanItem& item, std::string& out) {
  out.assign(periods()[item.period].title);
  out += ": ";
  out += systemFocus(item.focus);
}

// Refills `out` from scratch, so one object can serve the whole fleet. Long-number equipment
// leaves with no items.
void planFor(const Model& model, std::size_t i, EquipmentPlan& out) {
  out.items.clear();
  out.usage = usageOf(model, i);
  const Equipment& e = model.equipment(i);
  if (e.longNumber()) return;
  const KindInfo& k = model.kind(i);
  Rng rng(model.seed(), kPlanStream, i);
  const rt::Date today = model.today();
  const auto periodList = periods();

  std::vector<std::uint8_t> calendar, byUnits;
  for (std::size_t p = 0; p < periodList.size(); ++p) {
    const PeriodInfo& period = periodList[p];
    if (!period.used) continue;
    if (!period.byUnits) {
      calendar.push_back(static_cast<std::uint8_t>(p));
    } else if (out.usage.has[static_cast<int>(period.unit)]) {
      byUnits.push_back(static_cast<std::uint8_t>(p));
    }
  }
  const bool associated = e.principal >= 0;
  // `total` includes the one or two meter-based items. It is an upper aim, since pickDistinct
  // returns fewer when a pool is short.
  const int total = associated ? rng.range(3, 6) : rng.range(5, 9);
  const int units = byUnits.empty() ? 0 : rng.range(1, 2);
  std::vector<std::uint8_t> chosen = pickDistinct(rng, calendar, static_cast<std::size_t>(total - units));
  for (auto p : pickDistinct(rng, byUnits, static_cast<std::size_t>(units))) chosen.push_back(p);
  // Back to catalogue order after joining the two groups. They have no index in common, so a
  // periodicity appears at most once per equipment.
  std::sort(chosen.begin(), chosen.end());

  const auto& instructionPool = model.instructionsOf(e.kind);
  const auto& materialPool = model.materialsOf(e.kind);
  for (std::size_t slot = 0; slot < chosen.size(); ++slot) {
    const std::uint8_t p = chosen[slot];
    const PeriodInfo& period = periodList[p];
    PlanItem item;
    item.period = p;
    item.focus = pickSystem(rng, k.systems);
    if (!period.byUnits) {
      // Percentages over 100 produce the overdue items: 30 days at 110% puts the last service 33
      // days back and the next one 3 days ago. The minimum of 1 keeps the last service before
      // today.
      const int offset = std::max(1, static_cast<int>(std::lround(period.days * rng.range(2, 115) / 100.0)));
      item.last = today - offset;
      item.next = item.last + period.days;
    } else {
      const int unit = static_cast<int>(period.unit);
      const double rate = out.usage.rate[unit];
      const double reading = out.usage.reading[unit];
      // Units run since the last service. For an interval of 250, 40% and a reading of 5000 at 8 a
      // day: done is 100, ref 4900, alert 5125, the last service 13 days ago and the next in 19
      // days.
      double done = std::round(period.interval * rng.range(3, 112) / 100.0);
      // A machine cannot have run more since its service than in its whole life; without this, ref
      // would be negative.
      if (done > reading) done = std::round(reading / 2.0);
      item.ref = reading - done;
      item.alert = item.ref + period.interval * 0.9;
      item.reported = reading;
      item.last = today - std::max(1, static_cast<int>(std::lround(done / rate)));
      item.next = today + static_cast<int>(std::ceil((item.ref + period.interval - reading) / rate));
    }
    const bool overdue = item.next < today;
    // The 3% draw comes first and wins over the date, so 'S' can also fall on an overdue item. An
    // item due today is not overdue.
    item.estado = rng.percent(3) ? 'S' : overdue ? 'V' : 'P';
    // An overdue item is 'N' in all cases. This flag decides below whether real hours and real
    // quantities are filled in or stay at 0.
    item.cumpl = !overdue && rng.percent(85) ? 'S' : 'N';

    // Crews: the kind's main trade, and up to two more of its trades.
    const int lo = 2 << (period.weight - 1), hi = 8 << (period.weight - 1);
    // The main trade plus two others at most, so an item never has more than three crews.
    std::vector<std::size_t> tradeSlots{ 0 };
    std::vector<std::size_t> others;
    for (std::size_t t = 1; t < k.trades.size(); ++t) others.push_back(t);
    for (auto t : pickDistinct(rng, others, static_cast<std::size_t>(rng.range(0, 2)))) tradeSlots.push_back(t);
    for (std::size_t t : tradeSlots) {
      const auto& pool = model.crewsOf(k.trades[t]);
      // Needs at least one crew in each trade the kind lists, as there is no index to draw from an
      // empty pool.
      const std::uint16_t crew = pool[rng.below(static_cast<std::uint32_t>(pool.size()))];
      // The range doubles with the weight of the periodicity: 2 to 8 hours for weight 1, 4 to 16
      // for 2, 8 to 32 for 3. A weight below 1 would make the shift count negative.
      const double est = rng.steps(lo, hi, 0.25);
      // Between 75% and 150% of the estimate, back on quarters: 3 hours at 85% is 2.55 and is
      // booked as 2.5.
      const double real = item.cumpl == 'S' ? quarters(est * rng.range(75, 150) / 100.0) : 0.0;
      item.crew[item.crewCount] = crew;
      item.hoursEst[item.crewCount] = est;
      item.hoursReal[item.crewCount] = real;
      ++item.crewCount;
    }

    // Up to four, plus the withdrawn one added to the very first item, so the instruction arrays
    // need room for five.
    const auto picked = pickDistinct(rng, instructionPool, static_cast<std::size_t>(rng.range(2, 4)));
    for (auto n : picked) {
      item.instruction[item.instructionCount] = n;
      // On an 'S' item all the instructions carry the service date; otherwise each has a 40%
      // chance of it, and 0 stands for no date.
      item.instructionDone[item.instructionCount] = item.cumpl == 'S' || rng.percent(40) ? item.last : 0;
      ++item.instructionCount;
    }
    if (i == 0 && slot == 0) {
      // The one preventive that still lists an instruction withdrawn from the catalogue.
      item.instruction[item.instructionCount] = kMissingInstructionSlot;
      item.instructionDone[item.instructionCount] = 0;
      ++item.instructionCount;
    }

    const int mats = period.weight <= 1 ? rng.range(0, 1) : period.weight == 2 ? rng.range(1, 2) : rng.range(1, 3);
    for (auto n : pickDistinct(rng, materialPool, static_cast<std::size_t>(mats))) {
      double est = 1;
      switch (materials()[n].measure) {
        case Measure::Litres:
          est = rng.steps(4, 120, 0.5);
          break;
        case Measure::Units:
          est = rng.range(1, 4);
          break;
        case Measure::Kilos:
          est = rng.steps(1, 10, 0.5);
          break;
        case Measure::Metres:
          est = rng.steps(2, 20, 0.5);
          break;
        case Measure::Gallons:
          est = rng.steps(1, 8, 0.5);
          break;
      }
      item.material[item.materialCount] = n;
      item.qEst[item.materialCount] = est;
      // Three in ten differ from the estimate by a draw of -0.5, 0, 0.5 or 1.
      item.qReal[item.materialCount] = item.cumpl == 'S' ? (rng.percent(70) ? est : est + rng.range(-1, 2) * 0.5) : 0.0;
      if (item.qReal[item.materialCount] < 0) item.qReal[item.materialCount] = 0;
      ++item.materialCount;
    }
    out.items.push_back(item);
  }
}

// `plan` must be the one planFor made for this same `i`: the history is counted back from its
// dates. Entries come out item by item, newest first, with the correctives at the end, so the list
// as a whole is not in date order.
void historyFor(const Model& model, std::size_t i, const EquipmentPlan& plan, std::vector<HistoryEntry>& out) {
  out.clear();
  if (plan.items.empty()) return;
  const KindInfo& k = model.kind(i);
  Rng rng(model.seed(), kHistoryStream, i);
  const rt::Date today = model.today();

  for (std::size_t n = 0; n < plan.items.size(); ++n) {
    const PlanItem& item = plan.items[n];
    const PeriodInfo& period = periods()[item.period];
    const int occasions = rng.range(3, 9);
    double spacing = period.days;
    // Turns a meter interval into days: 250 hours at 8 a day is 31.25.
    if (period.byUnits) spacing = period.interval / plan.usage.rate[static_cast<int>(period.unit)];
    // Kept well below the spacing, so that two services of one item cannot swap places or share a
    // day.
    const int jitter = period.byUnits ? 0 : period.days >= 30 ? 3 : period.days >= 14 ? 1 : 0;
    for (int j = 0; j < occasions; ++j) {
      HistoryEntry h;
      h.item = static_cast<std::uint16_t>(n);
      // Rounds the whole distance each time so that errors do not pile up: a spacing of 31.25
      // gives 0, 31, 63 and 94 days back. The newest entry takes no jitter and falls exactly on
      // the plan's last date.
      h.date = item.last - static_cast<int>(std::lround(j * spacing)) + (j ? rng.range(-jitter, jitter) : 0);
      for (int c = 0; c < item.crewCount; ++c) {
        h.crew[c] = item.crew[c];
        h.hoursEst[c] = item.hoursEst[c];
        // Drawn anew even for the newest entry, so these hours need not equal the real hours in
        // the plan.
        h.hoursReal[c] = quarters(item.hoursEst[c] * rng.range(75, 150) / 100.0);
      }
      h.crewCount = item.crewCount;
      for (int s = 0; s < item.instructionCount; ++s) {
        // The withdrawn instruction has no catalogue entry to refer to. Skipping it is why the
        // history keeps its own count instead of copying the plan's.
        if (item.instruction[s] == kMissingInstructionSlot) continue;
        h.instruction[h.instructionCount] = item.instruction[s];
        // One in five is finished the day after. That is still no later than today, because the
        // plan's last date is at least one day back.
        h.instructionDone[h.instructionCount] = h.date + (rng.percent(20) ? 1 : 0);
        ++h.instructionCount;
      }
      for (int m = 0; m < item.materialCount; ++m) {
        h.material[m] = item.material[m];
        h.qEst[m] = item.qEst[m];
        h.qReal[m] = rng.percent(75) ? item.qEst[m] : std::max(0.0, item.qEst[m] + rng.range(-1, 2) * 0.5);
      }
      h.materialCount = item.materialCount;
      out.push_back(h);
    }
  }

  // Corrective jobs, booked under one of the equipment's periodicities on a day of their own.
  const int count = std::max(i == 0 ? 1 : 0, rng.range(0, 3));
  const auto fixes = correctives();
  std::vector<std::uint16_t> matching;
  for (std::size_t f = 0; f < fixes.size(); ++f) {
    if (fixes[f].system & k.systems) matching.push_back(static_cast<std::uint16_t>(f));
  }
  if (matching.empty()) return;
  const auto& mainCrews = model.crewsOf(k.trades[0]);
  // Up to three jobs, and at least one for the first equipment so that no demo is without a
  // corrective.
  for (int c = 0; c < count; ++c) {
    HistoryEntry h;
    h.corrective = true;
    h.item = static_cast<std::uint16_t>(rng.below(static_cast<std::uint32_t>(plan.items.size())));
    h.date = today - rng.range(3, 700);
    auto taken = [&](rt::Date d) {
      return std::any_of(out.begin(), out.end(),
                         [&](const HistoryEntry& o) { return o.item == h.item && o.date == d; });
    };
    while (taken(h.date)) --h.date;
    h.correctiveKind = matching[rng.below(static_cast<std::uint32_t>(matching.size()))];
    h.crew[0] = mainCrews[rng.below(static_cast<std::uint32_t>(mainCrews.size()))];
    h.hoursEst[0] = rng.steps(4, 32, 0.25);
    h.hoursReal[0] = quarters(h.hoursEst[0] * rng.range(80, 180) / 100.0);
    h.crewCount = 1;
    const CorrectiveInfo& fix = fixes[h.correctiveKind];
    for (std::uint16_t s = 0; s < 3; ++s) {
      if (fix.steps[s].empty()) continue;
      // In a corrective entry this is the position of the step within the job, 0 to 2, and not an
      // index into instructions(). Readers have to look at `corrective` before using it.
      h.instruction[h.instructionCount] = s;
      h.instructionDone[h.instructionCount] = h.date;
      ++h.instructionCount;
    }
    // Narrows the kind's materials to those that share a system with the job; if none do, the job
    // simply has no parts.
    std::vector<std::uint16_t> parts;
    for (auto m : model.materialsOf(model.equipment(i).kind)) {
      if (materials()[m].system & fix.system) parts.push_back(m);
    }
    for (auto m : pickDistinct(rng, parts, static_cast<std::size_t>(rng.range(0, 2)))) {
      h.material[h.materialCount] = m;
      h.qEst[h.materialCount] = materials()[m].measure == Measure::Units ? 1.0 : rng.steps(2, 20, 0.5);
      h.qReal[h.materialCount] = h.qEst[h.materialCount];
      ++h.materialCount;
    }
    out.push_back(h);
  }
}

// The main fuel comes first. An empty list means a long number, a kind without fuel, or a unit
// drawn as electric.
std::vector<int> fuelsOf(const Model& model, std::size_t i) {
  std::vector<int> out;
  if (model.equipment(i).longNumber()) return out;
  const KindInfo& k = model.kind(i);
  Rng rng(model.seed(), kFuelStream, i);
  if (k.fuel == kNoFuel || rng.percent(k.electricPercent)) return out;
  out.push_back(k.fuel);
  // The first pick-up of the fleet always runs on two fuels, so the demo shows one.
  const bool forced = isShowcase(model, i);
  if (k.secondFuel != kNoFuel && (rng.percent(k.secondFuelPercent) || forced)) out.push_back(k.secondFuel);
  return out;
}

// The whole calendar month before `today`, both ends included. Any day in January gives 1 to 31
// December of the previous year. The last day is found as the day before the current month begins,
// which takes care of month lengths and leap years.
DateRange typicalRange(rt::Date today) {
  const rt::Ymd t = rt::ymdFromDate(today);
  const rt::Date first = rt::dateFromYmd(t.month == 1 ? t.year - 1 : t.year, t.month == 1 ? 12 : t.month - 1, 1);
  return { first, rt::dateFromYmd(t.year, t.month, 1) - 1 };
}

bool isShowcase(const Model& model, std::size_t i) {
  // longNumber() has to be tested before kind(). Serials count up from 1 within a kind, so at most
  // one machine qualifies.
  const Equipment& e = model.equipment(i);
  return !e.longNumber() && model.kind(i).prefix == "CTA" && e.serial == 1;
}

std::vector<rt::Date> showcaseDays(rt::Date today) {
  // The first and last day of the range and the day just outside each end, so a report over that
  // month should take in two of the four. In March of a common year: 31 January, 1 February, 28
  // February and 1 March.
  const DateRange r = typicalRange(today);
  return { r.first - 1, r.first, r.last, r.last + 1 };
}

}  // namespace kelvo::tools
