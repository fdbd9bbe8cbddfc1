#pragma once
// The balance report's data as CSV (RFC 4180, comma separated, a header line), one row each:
//   seed,minutes,money,location_number,location
//   7,12.5,340.25,,                  money held at that simulated minute
//   7,30,1250,2,Reef                 location 2 (Reef) reached at minute 30, with the money then
//   median,30.5,,2,Reef              the median minute to reach it over all seeds
// A median row whose location was not reached by at least half of the seeds has no minutes.
// Rows go seed by seed in time order, the median rows last.

#include <string>
#include <vector>

#include "app/balance/balance_run.h"

namespace tc::app::balance {

std::string BalanceCsv(const std::vector<BalanceRun>& runs);

}  // namespace tc::app::balance
