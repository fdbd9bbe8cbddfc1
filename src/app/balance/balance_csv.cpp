#include "app/balance/balance_csv.h"

#include "app/balance/svg_writer.h"

namespace tc::app::balance {

namespace {

// The same short decimals as the picture's ("12.5", "3"), so the two files agree.
std::string Decimal(double value) {
    return SvgWriter::Number(value);
}

// A field with a comma, a quote or a line end is quoted, its quotes doubled.
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

std::string BalanceCsv(const std::vector<BalanceRun>& runs) {
    std::string out = "seed,minutes,money,location_number,location\n";
    for (const BalanceRun& run : runs) {
        const std::string seed = std::to_string(run.seed);
        std::size_t next = 0;  // the next location to list, in time order among the samples
        auto locationsUpTo = [&](double seconds) {
            for (; next < run.locations.size() && run.locations[next].seconds <= seconds; ++next) {
                const bot::LocationReached& l = run.locations[next];
                out += seed + "," + Decimal(l.seconds / 60.0) + "," +
                       Decimal(MoneyAt(run, l.seconds)) + "," + std::to_string(l.number) + "," +
                       Field(l.location) + "\n";
            }
        };
        for (const MoneySample& s : run.money) {
            locationsUpTo(s.seconds);
            out += seed + "," + Decimal(s.seconds / 60.0) + "," + Decimal(s.money) + ",,\n";
        }
        locationsUpTo(1e300);
    }
    for (const LocationMedian& m : MedianTimes(runs)) {
        out += "median," + (m.seconds ? Decimal(*m.seconds / 60.0) : std::string()) + ",," +
               std::to_string(m.number) + "," + Field(m.location) + "\n";
    }
    return out;
}

}  // namespace tc::app::balance
