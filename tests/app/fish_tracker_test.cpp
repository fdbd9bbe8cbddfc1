// The bot leads a moving fish by where it has seen it go, and does not trust a "motion" that is
// really one fish replaced by another at the same place in memory.

#include <gtest/gtest.h>

#include <vector>

#include "app/bot/fish_tracker.h"
#include "test_names.h"

namespace tc::app::bot::test {
namespace {

struct LeadCase {
    const char* name;
    std::vector<glm::vec3> seen;  // one sighting per frame, 1/60 s apart
    float ahead;                  // seconds to predict
    glm::vec3 expected;
};

const LeadCase kLeads[] = {
    {"SeenOnceStaysPut", {{1, 2, 3}}, 0.5f, {1, 2, 3}},
    {"StillFishStaysPut", {{1, 2, 3}, {1, 2, 3}}, 0.5f, {1, 2, 3}},
    // 0.1 units a frame is 6 units a second: half a second on is 3 units further.
    {"SwimmingAlongX", {{0, 0, 10}, {0.1f, 0, 10}, {0.2f, 0, 10}}, 0.5f, {3.2f, 0, 10}},
    {"TurnedAroundUsesTheLatestStep",
     {{0, 0, 0}, {0.1f, 0, 0}, {0.05f, 0, 0}},
     1.0f,
     {-2.95f, 0, 0}},
    // Five units in one frame is 300 units a second: no fish swims that fast.
    {"JumpIsNotMotion", {{0, 0, 0}, {5, 0, 0}}, 1.0f, {5, 0, 0}},
};

class FishLead : public ::testing::TestWithParam<LeadCase> {};

TEST_P(FishLead, PredictsFromWhatItSaw) {
    const LeadCase& c = GetParam();
    FishTracker tracker;
    const GameObject* fish = reinterpret_cast<const GameObject*>(0x1000);
    FishSighting last;
    double time = 0.0;
    for (const glm::vec3& p : c.seen) {
        last = FishSighting{fish, p, {0, 0}, 10.0f};
        tracker.Observe({last}, time);
        time += 1.0 / 60.0;
    }
    const glm::vec3 predicted = tracker.Predict(last, c.ahead);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(predicted[i], c.expected[i], 1e-3f) << "axis " << i;
}

INSTANTIATE_TEST_SUITE_P(Tracker, FishLead, ::testing::ValuesIn(kLeads), tc::test::CaseName());

TEST(FishTracker, FishOutOfSightAreForgotten) {
    FishTracker tracker;
    const GameObject* a = reinterpret_cast<const GameObject*>(0x1000);
    const GameObject* b = reinterpret_cast<const GameObject*>(0x2000);
    tracker.Observe({{a, {0, 0, 0}, {}, 1}, {b, {0, 0, 0}, {}, 1}}, 0.0);
    tracker.Observe({{b, {0.1f, 0, 0}, {}, 1}}, 1.0 / 60.0);
    // a left the screen; seen again later it starts afresh instead of from the old place.
    tracker.Observe({{a, {1, 0, 0}, {}, 1}, {b, {0.2f, 0, 0}, {}, 1}}, 2.0 / 60.0);
    EXPECT_EQ(tracker.Velocity(a), glm::vec3(0.0f));
    EXPECT_NEAR(tracker.Velocity(b).x, 6.0f, 1e-3f);
}

}  // namespace
}  // namespace tc::app::bot::test
