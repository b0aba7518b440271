#pragma once
// The list side of the benchmark: the class library's lists (ViewManager + BrowseClass) in
// window models with no back end, driven as a person drives them — an input posted to the
// window, the event it gives handed to the window's lists, the list's page shown again — so
// that each figure is what one action costs, up to the rows on view.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/Data.h"
#include "platform/runtime/Types.h"

namespace kelvo::bench {

inline constexpr std::size_t kPage = 20;       // rows on view in the main lists
inline constexpr std::size_t kChildPage = 10;  // rows on view in the child lists
inline constexpr std::size_t kFuelPage = 13;   // rows on view in the consumption list (its height)

// Where the measurements happen, found by the raw side before anything is measured.
struct Positions {
  std::int64_t msiDepthRow = 0;        // 900,000 on the large database
  std::string msiDepthMachine;         // the equipment of that row: the list locates there
  std::vector<std::string> msiStart;   // NRO_MAQUINA, PERIOD of that equipment's first row
  std::vector<std::string> msiSecond;  // and of the row after it
  std::int64_t hmpDepthRow = 0;        // 4,500,000 on the large database
  std::string hmpDepthDate;            // F_MP of that row (ISO)
  std::vector<std::string> hmpStart;   // F_MP, NRO_MAQUINA, PERIOD of that day's first row
  std::string locatorA, locatorB;      // equipment at 30 % and 70 % of the preventives
  rt::Date dateLow = 0, dateHigh = 0;  // the date-filtered list's bounds
};

class ListSide {
 public:
  // Points the data module at the dataset's database (this thread's connection).
  ListSide(const Dataset& dataset, const Positions& positions);
  ~ListSide();
  ListSide(const ListSide&) = delete;
  ListSide& operator=(const ListSide&) = delete;

  // Every figure below throws std::runtime_error when a list reported an error or read
  // other rows than the raw side (checked once before measuring).

  // The preventives' list (MSI with its period and equipment descriptions, MSILLAVE order,
  // locator on the equipment): opened to its first page shown; closeOpened() (untimed)
  // destroys what open() made.
  void open();
  void closeOpened();
  std::string openedFirstMachine();  // for checking: the first row's equipment

  // The same list kept open for paging.
  void msiToDepth();  // locates the depth equipment (untimed set-up)
  void msiPageDown();
  void msiPageUp();
  void msiLocate(const std::string& machine);
  void msiTop();
  void msiBottom();
  std::string msiShownFirstMachine();  // for checking

  // The history (HMP with the equipment's description, HMPLLAVE4: by date), locator on F_MP.
  // Opened afresh → its first page.
  void hmpOpen();
  void hmpCloseOpened();
  std::string hmpOpenedFirstDate();  // ISO, for checking
  void hmpTop();
  void hmpToDepth();
  void hmpPageDown();
  void hmpPageUp();
  std::string hmpShownFirstDate();  // ISO, for checking

  // The preventives' list with its crews, instructions and materials following it.
  void familyToDepth();
  void familySelect(std::size_t row);  // 1-based among the parent's rows on view
  std::size_t familyChildRows();       // rows on view in the three child lists

  // The preventives due between the two dates (a record check, pushed down unless
  // pushDown is false): opened to its first page; every row of it; and its totals (sum of
  // MSI:UO_AP, count) with the first page, by a forced reset.
  void dateOpen(bool pushDown);
  void dateCloseOpened();
  std::size_t dateAllRows(bool pushDown);
  void dateTotals(bool pushDown);
  double dateSum() const;
  std::int64_t dateCount() const;
  bool dateTotalsInDatabase() const;

  // The crews of the depth preventive (CUA through the relation with MSI), with the sum of
  // their estimated and real hours, re-read by a forced reset.
  void crewTotals();
  double crewHours() const;  // estimated + real, for checking

  // The consultation by location: the preventives in MSILLAVE2 order (locator on MSI:DPTO)
  // with an SQL condition and order handed to its view, as the classification filter builds
  // them. Opened to its first page; or kept open, on its last page, for paging up.
  void locationOpen(const std::string& filter, const std::string& order);
  void locationCloseOpened();
  std::string locationOpenedFirstMachine();  // for checking
  void locationBottom(const std::string& filter, const std::string& order);
  void locationPageUp();
  std::string locationShownFirstMachine();  // for checking

  // The consumption list alone, as the fuel consumption window declares it but without the
  // window: NOC dated between two dates (a record check, pushed down) with the equipment's
  // description, NOCLLAVE2 (by date) order, kFuelPage rows on view. Opened to its first page;
  // and its gallons and cost totals with the first page, by a forced reset.
  void fuelOpen(rt::Date low, rt::Date high);
  void fuelCloseOpened();
  std::string fuelOpenedFirstMachine();  // for checking
  void fuelTotals(rt::Date low, rt::Date high);
  double fuelGallons() const;
  double fuelCost() const;
  bool fuelTotalsInDatabase() const;

  // The main list of one of the module's windows alone: declared as that window declares it,
  // on the window's own resource (its columns, its page), its checks on GLO:FECHA_D and
  // GLO:FECHA_H as they stand, but without the window around it (no frame, rights, other
  // lists or panel). Opened to its first page; windowListCloseOpened (untimed) destroys what
  // windowListOpen made.
  enum class WindowList {
    DoneByDate,  // SlcHMPfech's history by date
    Overdue,     // SlcNRPvenc's repairs overdue
  };
  void windowListOpen(WindowList which);
  void windowListCloseOpened();
  std::size_t windowListOpenedRows() const;       // for checking
  std::string windowListOpenedFirstCell() const;  // for checking

  // Browsing for the memory figure: every kind of move above, many times, on one list
  // after another (never a whole row set held).
  void browseForMemory();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::bench
