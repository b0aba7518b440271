#pragma once
// The fuel and repair windows against the raw SQL of the rows they show: the windows as whole
// calls (WindowSide), the consumption list alone (ListSide) for its first page and its totals
// apart, and the overdue repairs' list alone for its first page.

#include <string>
#include <vector>

#include "bench/Data.h"
#include "bench/Figures.h"
#include "bench/ListSide.h"
#include "bench/Raw.h"

namespace kelvo::bench {

// Fuel consumption over one year up to the dataset's reference day (SlcNOC), fuel by
// equipment with a selection change (SlcEQC), and the repairs overdue on the reference day
// (SlcNRPvenc). Which shape of each raw page was the faster goes into `notes`.
void measureReferenceWindows(const Dataset& d, RawDb& raw, ListSide& list, int runs, std::vector<Figure>& out,
                             std::vector<std::string>& notes);

}  // namespace kelvo::bench
