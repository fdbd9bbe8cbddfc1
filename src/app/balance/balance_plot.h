#pragma once
// The balance report as a picture: for each seed a line of the money held over simulated time,
// a dot where each location was reached, and a dashed line at the median time to each
// location over all seeds. Money is drawn on a logarithmic scale (each grid line ten times the
// one below), since prices and catches grow by a factor from location to location; time is in
// simulated minutes. The shaded band is the aim for reaching the second location.

#include <string>
#include <vector>

#include "app/balance/balance_run.h"

namespace tc::app::balance {

std::string BalancePlotSvg(const std::vector<BalanceRun>& runs);

// The money axis' labels: 1, 10, 100, 1k, ..., 1M, ..., 1G, ...
std::string MoneyLabel(int powerOfTen);

}  // namespace tc::app::balance
