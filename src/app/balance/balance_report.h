#pragma once
// --report-balance: the bot plays a new game until the last location and reports when each
// was reached. With --seeds it plays one such game per seed, each in a temporary data folder
// of its own that is removed afterwards (the player's save is never touched), and then prints
// the median time to each location. --plot FILE.svg draws the runs (balance_plot.h) and --csv
// FILE writes the same data (balance_csv.h).

#include "app/app_options.h"
#include "app/bot/bot_session.h"

namespace tc::app::balance {

int RunBalanceReport(const AppOptions& options, const bot::BotPrinter& print);

}  // namespace tc::app::balance
