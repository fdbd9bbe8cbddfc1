// The balance report's data: medians over seeds, the CSV rows and the SVG picture, from a small
// hand-made pair of runs (the program test runs the real bot; these pin the shapes down).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/balance/balance_csv.h"
#include "app/balance/balance_plot.h"
#include "app/balance/balance_run.h"
#include "app/balance/svg_writer.h"

namespace tc::app::balance {
namespace {

bot::LocationReached Reached(int number, const char* name, double minutes) {
    bot::LocationReached l;
    l.number = number;
    l.location = name;
    // Callers think in minutes but the record holds seconds: 1.5 becomes 90.
    l.seconds = minutes * 60.0;
    return l;
}

// A run that reached locations 1.. at the given minutes (a negative minute: never reached).
BalanceRun RunOf(std::uint32_t seed, std::vector<double> minutes) {
    // Four names, so a list of minutes may have at most four entries.
    static const char* kNames[] = {"Lagoon", "Reef", "Wreck", "Trench"};
    BalanceRun run;
    run.seed = seed;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        // A skipped entry still uses up its number: {0, -1, 40} gives locations 1 and 3.
        if (minutes[i] >= 0.0)
            run.locations.push_back(Reached(static_cast<int>(i) + 1, kNames[i], minutes[i]));
    }
    return run;
}

// The search resumes one character after each match's start, so overlapping matches would count
// too.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A run that never got there counts as later than any that did. Times of 30, 50 and never have 50
// in the middle. With 30 and never, the middle two include a never, so there is no median even
// though half arrived.
TEST(BalanceMedian, TheMiddleRunOrNoneWhenFewerThanHalfGotThere) {
    const struct {
        const char* name;
        std::vector<BalanceRun> runs;
        int location;                   // number
        std::optional<double> minutes;  // the median
        int reachedBy;
    } cases[] = {
        {"odd count", {RunOf(1, {0, 30}), RunOf(2, {0, 20}), RunOf(3, {0, 50})}, 2, 30.0, 3},
        {"even count: between the middle two", {RunOf(1, {0, 30}), RunOf(2, {0, 20})}, 2, 25.0, 2},
        {"one of three never got there: still the middle",
         {RunOf(1, {0, 30}), RunOf(2, {0, -1}), RunOf(3, {0, 50})},
         2,
         50.0,
         2},
        {"two of three never got there",
         {RunOf(1, {0, 30}), RunOf(2, {0, -1}), RunOf(3, {0, -1})},
         2,
         std::nullopt,
         1},
        {"one of two never got there", {RunOf(1, {0, 30}), RunOf(2, {0, -1})}, 2, std::nullopt, 1},
        {"a single run", {RunOf(9, {0, 33})}, 2, 33.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LocationMedian> medians = MedianTimes(c.runs);
        // Stops the case here if the list is too short for the indexing below; location numbers
        // start at 1, list positions at 0.
        ASSERT_GE(medians.size(), static_cast<std::size_t>(c.location));
        const LocationMedian& m = medians[static_cast<std::size_t>(c.location) - 1];
        EXPECT_EQ(m.number, c.location);
        EXPECT_EQ(m.location, "Reef");
        // An assertion rather than an expectation, because the next step reads the value inside
        // m.seconds.
        ASSERT_EQ(m.seconds.has_value(), c.minutes.has_value());
        if (c.minutes) {
            EXPECT_DOUBLE_EQ(*m.seconds, *c.minutes * 60.0);
        }
        // reachedBy counts only the runs that arrived, whereas runs counts the whole set,
        // including those that did not.
        EXPECT_EQ(m.reachedBy, c.reachedBy);
        EXPECT_EQ(m.runs, static_cast<int>(c.runs.size()));
    }
}

// Two seeds: money sampled over time, the second location reached by one of them.
std::vector<BalanceRun> TwoSeeds() {
    // Seed 7 reaches Reef at 1.5 minutes, which is 90 seconds, the very time of its 250 money
    // sample. The later drop to 40 shows that money may fall as well as rise.
    BalanceRun a = RunOf(7, {0, 1.5});
    a.money = {{0.0, 0.0f}, {30.0, 12.5f}, {90.0, 250.0f}, {120.0, 40.0f}};
    BalanceRun b = RunOf(8, {0});
    b.money = {{0.0, 0.0f}, {60.0, 1000.0f}};
    return {a, b};
}

TEST(BalanceCsv, RowsOfMoneyLocationsAndMediansUnderOneHeader) {
    // Times come out in minutes, so the sample at 30 seconds reads 0.5. Where a location and a
    // sample share a time, the location row comes first and carries that money. Sample rows leave
    // the last two fields empty. Reef was reached by one seed of two, so its median row is kept
    // with an empty time.
    EXPECT_EQ(BalanceCsv(TwoSeeds()),
              "seed,minutes,money,location_number,location\n"
              "7,0,0,1,Lagoon\n"
              "7,0,0,,\n"
              "7,0.5,12.5,,\n"
              "7,1.5,250,2,Reef\n"
              "7,1.5,250,,\n"
              "7,2,40,,\n"
              "8,0,0,1,Lagoon\n"
              "8,0,0,,\n"
              "8,1,1000,,\n"
              "median,0,,1,Lagoon\n"
              "median,,,2,Reef\n");
}

// The field is wrapped in quotes and each quote inside it is doubled, as CSV readers expect. This
// run has no money samples, and its location row still shows 0 for money.
TEST(BalanceCsv, ALocationNameWithACommaOrAQuoteIsQuoted) {
    BalanceRun run;
    run.seed = 1;
    run.locations = {Reached(1, "Reef, \"deep\"", 0.0)};
    const std::string csv = BalanceCsv({run});
    EXPECT_NE(csv.find("1,0,0,1,\"Reef, \"\"deep\"\"\"\n"), std::string::npos) << csv;
}

TEST(BalancePlot, ALinePerSeedADotPerLocationReachedAndADashedLinePerMedian) {
    const std::string svg = BalancePlotSvg(TwoSeeds());
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_EQ(Occurrences(svg, "<polyline class=\"seed\""), 2);
    EXPECT_NE(svg.find("<polyline class=\"seed\" data-seed=\"7\""), std::string::npos);
    EXPECT_NE(svg.find("<polyline class=\"seed\" data-seed=\"8\""), std::string::npos);
    // Two dots for seed 7 and one for seed 8.
    EXPECT_EQ(Occurrences(svg, "<circle class=\"reached\""), 3);
    // Reef's median is not there (one seed of two got there), Lagoon's is.
    EXPECT_EQ(Occurrences(svg, "<line class=\"median\""), 1);
    EXPECT_NE(svg.find("data-location=\"Lagoon\""), std::string::npos);
    // The closing tag and its newline are seven characters, so nothing may follow them.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(BalancePlot, NamesFromTheContentAreEscaped) {
    BalanceRun run;
    run.seed = 1;
    run.money = {{0.0, 5.0f}};
    run.locations = {Reached(1, "<Reef & \"Co\">", 0.0)};
    const std::string svg = BalancePlotSvg({run});
    // The raw name must appear nowhere, and the escaped form below must appear exactly
    // once-escaped: an ampersand escaped again, as in &amp;lt;, would fail.
    EXPECT_EQ(svg.find("<Reef"), std::string::npos);
    EXPECT_NE(svg.find("&lt;Reef &amp; &quot;Co&quot;&gt;"), std::string::npos);
}

// With no money or times to take a range from, the axes must still be drawn.
TEST(BalancePlot, NoRunsStillGiveAPictureWithItsAxes) {
    const std::string svg = BalancePlotSvg({});
    EXPECT_EQ(Occurrences(svg, "<polyline"), 0);
    EXPECT_NE(svg.find("simulated minutes"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// Trailing zeros are dropped, a tiny negative must not become "-0", and the overflowing product is
// infinity, which is written as 0. The double nearest 1.005 lies just below it, so it gives 1 when
// rounded to two decimals.
TEST(SvgWriter, NumbersAndTextAreWrittenSafely) {
    const struct {
        double value;
        const char* text;
    } numbers[] = {{0.0, "0"},    {3.0, "3"},       {12.5, "12.5"},      {1.005, "1"},
                   {-0.001, "0"}, {-2.25, "-2.25"}, {1e300 * 1e300, "0"}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.text);
        EXPECT_EQ(SvgWriter::Number(n.value), n.text);
    }
    // XML 1.0 does not allow the control character 1 even when escaped, so a question mark
    // replaces it.
    EXPECT_EQ(SvgWriter::Escaped("a<b>&\"c'\x01"), "a&lt;b&gt;&amp;&quot;c&apos;?");
}

// The suffix changes every three powers and the rest stays as digits: power 5 is 100 times a
// thousand, hence 100k.
TEST(BalancePlot, MoneyAxisLabelsGoByPowersOfTen) {
    const struct {
        int power;
        const char* label;
    } cases[] = {{0, "1"}, {2, "100"}, {3, "1k"}, {5, "100k"}, {6, "1M"}, {9, "1G"}};
    for (const auto& c : cases)
        EXPECT_EQ(MoneyLabel(c.power), c.label);
}

}  // namespace
}  // namespace tc::app::balance
