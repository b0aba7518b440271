#pragma once
// The maintenance history consultations as whole window calls against the raw SQL of what
// they show: the history's page and, for its selected row, the detail panel (instructions,
// crews with their hours summed, materials); and the dated one's list alone (ListSide).

#include <string>
#include <vector>

#include "bench/Data.h"
#include "bench/Figures.h"
#include "bench/ListSide.h"
#include "bench/Raw.h"

namespace kelvo::bench {

// The maintenance carried out over one year up to the dataset's reference day (SlcHMPfech):
// its first page, and pages back from the end of the year; the whole history by equipment
// (SlcHMP): its first page, and pages back from its end. SlcHMPfech's list also alone (its
// first page). Which shape of each raw page was
// the faster goes into `notes`.
void measureHistoryWindows(const Dataset& d, RawDb& raw, ListSide& list, int runs, std::vector<Figure>& out,
                           std::vector<std::string>& notes);

}  // namespace kelvo::bench
