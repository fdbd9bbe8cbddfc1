// Widget reactions as the drawer asks for them frame by frame: a number that rises counts up
// from the old value and shows the gain, one that falls or is not a whole number is shown as it
// is, a changed text pops, a press shakes only what shows the refused picture, and every
// reaction is over after its time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/capturing_log.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "platform/feedback_looks.h"
#include "renderer/widget_reactions.h"

namespace tc::renderer {
namespace {

struct CountCase {
    const char* name;
    const char* before;
    const char* after;
    const char* midway;  // shown half-way through ("" when the text shows as it is)
    const char* gain;
};

const CountCase kCounts[] = {
    {"MoneyRises", "$110", "$210", "$198", "+$100"},
    {"MoneyFalls", "$210", "$60", "", ""},
    {"SameNumber", "$110", "$110", "", ""},
    {"OtherWords", "$110", "NaN", "", ""},
    {"DecimalIsShownAsItIs", "1.5", "2.5", "", ""},
    {"AbbreviatedIsShownAsItIs", "$1K", "$2K", "", ""},
};

class CountUp : public ::testing::TestWithParam<CountCase> {
  protected:
    void SetUp() override {
        world.UseServices({.log = std::make_shared<CapturingLog>()});
        InstallEngineSystems(world, 1);
        obj = &world.CreateGameObject("Money");
        look.countUp = true;
        look.seconds = 1.0f;
    }
    EngineWorld world;
    GameObject* obj = nullptr;
    LookReaction look;
    WidgetReactions reactions;
};

TEST_P(CountUp, RunsUpFromTheOldValueAndShowsTheGain) {
    const CountCase& c = GetParam();
    reactions.React(*obj, look, c.before, false, false, 0.0f);
    reactions.React(*obj, look, c.after, false, false, 1.0f);
    const Reaction mid = reactions.React(*obj, look, c.after, false, false, 1.5f);
    EXPECT_EQ(mid.text, c.midway);
    EXPECT_EQ(mid.gain, c.gain);
    const Reaction done = reactions.React(*obj, look, c.after, false, false, 3.0f);
    EXPECT_EQ(done.text, "");
    EXPECT_EQ(done.gain, "");
    EXPECT_FLOAT_EQ(done.scale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Numbers, CountUp, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetReaction, TheFirstWholeNumberOfATextIsItsProgress) {
    const struct {
        const char* text;
        bool found;
        double number;
    } cases[] = {{"unlock at 130m", true, 130.0},
                 {"10 M", true, 10.0},
                 {"BUY", false, 0.0},
                 {"", false, 0.0},
                 {"1234567890123456 M", false, 0.0}};
    for (const auto& c : cases) {
        double n = 0.0;
        EXPECT_EQ(FirstNumber(c.text, n), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(n, c.number) << c.text;
        }
    }
}

TEST(WidgetReaction, ATextChangePopsAndARefusedPressShakes) {
    EngineWorld world;
    world.UseServices({.log = std::make_shared<CapturingLog>()});
    InstallEngineSystems(world, 1);
    GameObject& button = world.CreateGameObject("Depth");
    LookReaction look;
    look.pop = 0.2f;
    look.shake = 10.0f;
    look.seconds = 0.4f;
    WidgetReactions reactions;

    EXPECT_FLOAT_EQ(reactions.React(button, look, "10 M", false, false, 0.0f).scale, 1.0f);
    EXPECT_GT(reactions.React(button, look, "20 M", false, false, 1.0f).scale, 1.15f);
    EXPECT_FLOAT_EQ(reactions.React(button, look, "20 M", false, false, 1.5f).scale, 1.0f);

    // A press on an affordable button does not shake; one on a refused button does.
    reactions.React(button, look, "20 M", false, true, 2.0f);
    EXPECT_EQ(reactions.React(button, look, "20 M", false, false, 2.04f).shift.x, 0.0f);
    reactions.React(button, look, "20 M", true, true, 3.0f);
    EXPECT_GT(std::abs(reactions.React(button, look, "20 M", true, false, 3.04f).shift.x), 1.0f);
    EXPECT_EQ(reactions.React(button, look, "20 M", true, false, 3.5f).shift.x, 0.0f);
}

}  // namespace
}  // namespace tc::renderer
