/*
 * Turns the runs of a balance report into one SVG picture. The scales are worked out first from
 * the latest time and the largest amount found in the runs, and the drawing helpers then place
 * their shapes through that one Scale, so grid, lines, dots and medians line up. The helpers write
 * straight into a shared SvgWriter, so the order of the calls is also the stacking order: what is
 * drawn later covers what came before. A helper that opens a group closes it again before it
 * returns.
 */
#include "app/balance/balance_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/balance/svg_writer.h"

namespace tc::app::balance {

namespace {

// The chart itself spans x 80 to 810 and y 70 to 500. The 150 units on the right hold the legend,
// the 70 on top the title and two rows of median labels, the 60 below the time labels and the axis
// title.
constexpr double kWidth = 960.0;
constexpr double kHeight = 560.0;
constexpr double kLeft = 80.0;
constexpr double kRight = kWidth - 150.0;
constexpr double kTop = 70.0;
constexpr double kBottom = kHeight - 60.0;

// Colours told apart by most eyes, colour-blind ones included; more seeds reuse them.
constexpr const char* kPalette[] = {"#0072b2", "#e69f00", "#009e73", "#cc79a7",
                                    "#56b4e9", "#d55e00", "#f0e442", "#000000"};

// The index is the run's place in the list, not its seed. With eight colours, the ninth run (index
// 8) gets the first one again.
const char* SeedColour(std::size_t index) {
    return kPalette[index % std::size(kPalette)];
}

// Takes minutes, not seconds, and gives one decimal for labels: 12.34 becomes "12.3".
std::string Minutes(double minutes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", minutes);
    return text;
}

// The axes' scales: minutes across, powers of ten of money up.
struct Scale {
    double minutes = 10.0;  // right end of the time axis
    double tick = 1.0;      // minutes between grid lines
    // Stays at 1 or more, because Y() divides by it.
    int topPower = 1;       // money at the top is 10^topPower

    // On a 10 minute axis, 300 seconds is half way: 80 + 0.5 * 730 = 445.
    double X(double seconds) const { return kLeft + (seconds / 60.0) / minutes * (kRight - kLeft); }
    // Amounts below 1 are raised to 1, so an empty purse sits on the bottom line instead of at the
    // logarithm of zero. With topPower 4, an amount of 100 is half way up: 500 - 2/4 * 430 = 285.
    double Y(float money) const {
        const double power = std::log10(std::max(1.0, static_cast<double>(money)));
        return kBottom - power / topPower * (kBottom - kTop);
    }
};

// The starting values are lower limits: with no runs, or with very short or poor ones, the axes
// still cover one minute and the amounts 1 to 10, so neither scale divides by zero.
Scale ScaleFor(const std::vector<BalanceRun>& runs) {
    double lastSeconds = 0.0;
    float mostMoney = 10.0f;
    for (const BalanceRun& run : runs) {
        for (const MoneySample& s : run.money) {
            lastSeconds = std::max(lastSeconds, s.seconds);
            mostMoney = std::max(mostMoney, s.money);
        }
        // A location may be reached after the last money sample, and its dot has to fit on the
        // axis too.
        for (const bot::LocationReached& l : run.locations)
            lastSeconds = std::max(lastSeconds, l.seconds);
    }
    Scale scale;
    const double minutes = std::max(1.0, lastSeconds / 60.0);
    // Takes the first step that gives ten intervals or fewer. For 37 minutes, steps 1 and 2 give
    // 37 and 18.5, step 5 gives 7.4 and is kept. Past 4800 minutes the step stays at 480 and the
    // grid gets more lines.
    for (double tick : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 240.0, 480.0}) {
        scale.tick = tick;
        if (minutes / tick <= 10.0)
            break;
    }
    // The right end is rounded up to a whole number of steps, so that the axis ends on a grid
    // line: 37 minutes with step 5 becomes 40.
    scale.minutes = std::ceil(minutes / scale.tick) * scale.tick;
    // Rounded up to the next power of ten: a largest amount of 1250 has a logarithm of about 3.1,
    // so the top is 10^4.
    scale.topPower = std::max(1, static_cast<int>(std::ceil(std::log10(mostMoney))));
    return scale;
}

void DrawAxes(SvgWriter& svg, const Scale& scale) {
    svg.Open("g", {{"class", "axes"}, {"font-size", "12"}, {"fill", "#333333"}});
    // The small allowance keeps the grid line at the right end inside the loop. X() expects
    // seconds, hence the factor of 60.
    for (double m = 0.0; m <= scale.minutes + 1e-9; m += scale.tick) {
        const std::string x = SvgWriter::Number(scale.X(m * 60.0));
        svg.Element("line", {{"x1", x},
                             {"y1", SvgWriter::Number(kTop)},
                             {"x2", x},
                             {"y2", SvgWriter::Number(kBottom)},
                             {"stroke", "#e4e4e4"}});
        svg.Text("text",
                 {{"x", x}, {"y", SvgWriter::Number(kBottom + 18)}, {"text-anchor", "middle"}},
                 SvgWriter::Number(m));
    }
    // Power 0 falls on the bottom edge and topPower on the top edge. With topPower 4 the lines are
    // 107.5 units apart.
    for (int p = 0; p <= scale.topPower; ++p) {
        const std::string y = SvgWriter::Number(scale.Y(static_cast<float>(std::pow(10.0, p))));
        svg.Element("line", {{"x1", SvgWriter::Number(kLeft)},
                             {"y1", y},
                             {"x2", SvgWriter::Number(kRight)},
                             {"y2", y},
                             {"stroke", "#e4e4e4"}});
        // The y of SVG text is its baseline, so the label is moved down by 4 to look centred on
        // its line.
        svg.Text("text",
                 {{"x", SvgWriter::Number(kLeft - 8)},
                  {"y", SvgWriter::Number(scale.Y(static_cast<float>(std::pow(10.0, p))) + 4)},
                  {"text-anchor", "end"}},
                 MoneyLabel(p));
    }
    // The frame comes after the grid so that it covers the ends of the grid lines, and has no fill
    // so that they stay visible.
    svg.Element("rect", {{"x", SvgWriter::Number(kLeft)},
                         {"y", SvgWriter::Number(kTop)},
                         {"width", SvgWriter::Number(kRight - kLeft)},
                         {"height", SvgWriter::Number(kBottom - kTop)},
                         {"fill", "none"},
                         {"stroke", "#888888"}});
    svg.Text("text",
             {{"x", SvgWriter::Number((kLeft + kRight) / 2)},
              {"y", SvgWriter::Number(kHeight - 18)},
              {"text-anchor", "middle"}},
             "simulated minutes since a new game");
    // The text is turned around its own anchor point (18, 285), which keeps it centred beside the
    // chart. The two coordinates in the rotation must match x and y.
    svg.Text("text",
             {{"x", "18"},
              {"y", SvgWriter::Number((kTop + kBottom) / 2)},
              {"text-anchor", "middle"},
              {"transform", "rotate(-90 18 " + SvgWriter::Number((kTop + kBottom) / 2) + ")"}},
             "money held (each line x10)");
    svg.Close();
}

// The band is cut off at the right end of the time axis, and left out when it would begin there or
// later, since its width would then be zero or negative.
void DrawAim(SvgWriter& svg, const Scale& scale) {
    const double from = bot::kSecondLocationTargetMinutes[0];
    const double to = std::min(bot::kSecondLocationTargetMinutes[1], scale.minutes);
    if (from >= scale.minutes)
        return;
    const double x1 = scale.X(from * 60.0);
    const double x2 = scale.X(to * 60.0);
    svg.Open("g", {{"class", "aim"}});
    svg.Element("rect", {{"x", SvgWriter::Number(x1)},
                         {"y", SvgWriter::Number(kTop)},
                         {"width", SvgWriter::Number(x2 - x1)},
                         {"height", SvgWriter::Number(kBottom - kTop)},
                         {"fill", "#2ca25f"},
                         {"fill-opacity", "0.12"}});
    svg.Text("text",
             {{"x", SvgWriter::Number((x1 + x2) / 2)},
              {"y", SvgWriter::Number(kBottom - 8)},
              {"text-anchor", "middle"},
              {"font-size", "11"},
              {"fill", "#1b7340"}},
             "aim: 2nd location");
    svg.Close();
}

void DrawMedians(SvgWriter& svg, const Scale& scale, const std::vector<LocationMedian>& medians) {
    svg.Open("g", {{"class", "medians"}, {"font-size", "12"}, {"fill", "#222222"}});
    int row = 0;
    for (const LocationMedian& m : medians) {
        // A location without a median gets no line. It does not advance `row` either, so the
        // labels that are drawn keep alternating between y 62 and y 46.
        if (!m.seconds)
            continue;
        const std::string x = SvgWriter::Number(scale.X(*m.seconds));
        svg.Element("line", {{"class", "median"},
                             {"data-location", m.location},
                             {"x1", x},
                             {"y1", SvgWriter::Number(kTop)},
                             {"x2", x},
                             {"y2", SvgWriter::Number(kBottom)},
                             {"stroke", "#444444"},
                             {"stroke-dasharray", "6 4"}});
        // Labels alternate between two rows, so that close medians stay readable.
        // A label at the left edge starts there instead of running past it.
        const bool atLeftEdge = scale.X(*m.seconds) < kLeft + 40.0;
        svg.Text("text",
                 {{"x", x},
                  {"y", SvgWriter::Number(kTop - 8 - 16 * (row % 2))},
                  {"text-anchor", atLeftEdge ? "start" : "middle"}},
                 m.location + " " + Minutes(*m.seconds / 60.0) + " min");
        ++row;
    }
    svg.Close();
}

// Adds one run as a stepped line with a dot per location reached. A run without samples gives a
// polyline with no points, which shows nothing.
void DrawRun(SvgWriter& svg, const Scale& scale, const BalanceRun& run, const char* colour) {
    svg.Open("g", {{"class", "run"}, {"data-seed", std::to_string(run.seed)}});
    // Money changes in steps: the line holds each amount until the next sample.
    std::string points;
    std::string last;
    double lastY = 0.0;
    for (std::size_t i = 0; i < run.money.size(); ++i) {
        const double x = scale.X(run.money[i].seconds);
        const double y = scale.Y(run.money[i].money);
        std::string point;
        // A change of amount first gets a corner at the new time and the old height. Going from
        // (100, 400) to (110, 380) writes "110,400 110,380", a flat piece and then a vertical one.
        if (i > 0 && y != lastY)
            point += SvgWriter::Number(x) + "," + SvgWriter::Number(lastY) + " ";
        point += SvgWriter::Number(x) + "," + SvgWriter::Number(y);
        // Compares the written text, not the raw values, so neighbouring samples that round to the
        // same point do not swell the file.
        if (point != last)
            points += (points.empty() ? "" : " ") + point;
        last = point;
        lastY = y;
    }
    svg.Element("polyline", {{"class", "seed"},
                             {"data-seed", std::to_string(run.seed)},
                             {"points", points},
                             {"fill", "none"},
                             {"stroke", colour},
                             {"stroke-width", "1.2"},
                             {"stroke-opacity", "0.85"}});
    for (const bot::LocationReached& l : run.locations) {
        // Opened as a container because the circle holds a title element, which browsers show as a
        // tooltip. MoneyAt() gives the amount the line holds at that time, so the dot lies on the
        // line.
        svg.Open("circle", {{"class", "reached"},
                            {"data-location", l.location},
                            {"cx", SvgWriter::Number(scale.X(l.seconds))},
                            {"cy", SvgWriter::Number(scale.Y(MoneyAt(run, l.seconds)))},
                            {"r", "4.5"},
                            {"fill", colour},
                            {"stroke", "#ffffff"}});
        svg.Text("title", {},
                 "seed " + std::to_string(run.seed) + ": location " + std::to_string(l.number) +
                     " " + l.location + " at " + Minutes(l.seconds / 60.0) + " min");
        svg.Close();
    }
    svg.Close();
}

// The colours match the lines as long as the runs come in the same order here as in
// BalancePlotSvg(), since both go by index.
void DrawLegend(SvgWriter& svg, const std::vector<BalanceRun>& runs) {
    svg.Open("g", {{"class", "legend"}, {"font-size", "12"}, {"fill", "#222222"}});
    double y = kTop + 10;
    for (std::size_t i = 0; i < runs.size(); ++i, y += 18) {
        svg.Element("line", {{"x1", SvgWriter::Number(kRight + 16)},
                             {"y1", SvgWriter::Number(y)},
                             {"x2", SvgWriter::Number(kRight + 40)},
                             {"y2", SvgWriter::Number(y)},
                             {"stroke", SeedColour(i)},
                             {"stroke-width", "3"}});
        svg.Text("text", {{"x", SvgWriter::Number(kRight + 46)}, {"y", SvgWriter::Number(y + 4)}},
                 "seed " + std::to_string(runs[i].seed));
    }
    // The loop has already moved on to the next row; the extra 8 sets the two explanations of
    // symbols apart from the seeds.
    y += 8;
    svg.Element("circle", {{"cx", SvgWriter::Number(kRight + 28)},
                           {"cy", SvgWriter::Number(y)},
                           {"r", "4.5"},
                           {"fill", "#666666"}});
    svg.Text("text", {{"x", SvgWriter::Number(kRight + 46)}, {"y", SvgWriter::Number(y + 4)}},
             "location reached");
    y += 18;
    // Repeats the stroke and dash pattern of DrawMedians(); a change there has to be made here as
    // well.
    svg.Element("line", {{"x1", SvgWriter::Number(kRight + 16)},
                         {"y1", SvgWriter::Number(y)},
                         {"x2", SvgWriter::Number(kRight + 40)},
                         {"y2", SvgWriter::Number(y)},
                         {"stroke", "#444444"},
                         {"stroke-dasharray", "6 4"}});
    svg.Text("text", {{"x", SvgWriter::Number(kRight + 46)}, {"y", SvgWriter::Number(y + 4)}},
             "median time");
    svg.Close();
}

}  // namespace

// Splits the power into groups of three and the zeros left over: 5 gives group 1 and two zeros,
// "100k". Past the last suffix the zeros pile up, so 22 gives "10000E". The power must not be
// negative, as `rest` is used as a string length.
std::string MoneyLabel(int powerOfTen) {
    static constexpr const char* kSuffixes[] = {"", "k", "M", "G", "T", "P", "E"};
    const int group = std::clamp(powerOfTen / 3, 0, static_cast<int>(std::size(kSuffixes)) - 1);
    const int rest = powerOfTen - group * 3;
    return "1" + std::string(static_cast<std::size_t>(rest), '0') + kSuffixes[group];
}

std::string BalancePlotSvg(const std::vector<BalanceRun>& runs) {
    const Scale scale = ScaleFor(runs);
    SvgWriter svg(kWidth, kHeight);
    svg.Element("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "#ffffff"}});
    // This group stays open while the helpers draw, so that their text inherits the font; Finish()
    // closes it along with the svg element.
    svg.Open("g", {{"font-family", "DejaVu Sans, sans-serif"}});
    svg.Text("text",
             {{"x", SvgWriter::Number(kLeft)},
              {"y", "22"},
              {"font-size", "16"},
              {"font-weight", "bold"},
              {"fill", "#222222"}},
             "Money over simulated time, " + std::to_string(runs.size()) +
                 (runs.size() == 1 ? " seed" : " seeds"));
    DrawAxes(svg, scale);
    DrawAim(svg, scale);
    for (std::size_t i = 0; i < runs.size(); ++i)
        DrawRun(svg, scale, runs[i], SeedColour(i));
    // Drawn after the runs, so the dashed lines stay visible where many runs overlap.
    DrawMedians(svg, scale, MedianTimes(runs));
    DrawLegend(svg, runs);
    return svg.Finish();
}

}  // namespace tc::app::balance
