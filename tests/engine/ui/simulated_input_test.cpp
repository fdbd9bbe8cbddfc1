// The simulated pointer: queued calls latch at frame starts, edges last one frame.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/simulated_input.h"
#include "test_names.h"

namespace tc {
namespace {

// What the pointer reports within one frame. down and up are the edges, held is the state between
// them; in a tap's release frame held is already false.
struct FrameState {
    bool down, held, up;
    glm::vec2 position;
    bool operator==(const FrameState&) const = default;
};

// Used by EXPECT_EQ to print both states when they differ.
std::ostream& operator<<(std::ostream& os, const FrameState& s) {
    return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << ", at "
              << s.position.x << "," << s.position.y << "}";
}

// A script of calls and the states they must give. before may be shorter than frames; frames past
// its end get no new calls and show what is still queued or held.
struct EdgeCase {
    const char* name;
    // Calls made before each frame (index = frame number).
    std::vector<std::function<void(SimulatedInput&)>> before;
    std::vector<FrameState> frames;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

// All coordinates differ, so a position taken from the wrong call shows up in the comparison.
const glm::vec2 A{10, 20}, B{30, 40}, C{50, 60};

const EdgeCase kEdgeCases[] = {
    {"press lasts one frame as an edge, then is held",
     {[](SimulatedInput& in) { in.Press(A); }},
     {{true, true, false, A}, {false, true, false, A}, {false, true, false, A}}},
    {"tap: down in one frame, up in the next",
     {[](SimulatedInput& in) { in.Tap(A); }},
     {{true, true, false, A}, {false, false, true, A}, {false, false, false, A}}},
    {"two taps queued give two separate clicks",
     {[](SimulatedInput& in) {
         // The second tap has to wait for the first to finish, which makes four frames: down and
         // up at A, then down and up at B.
         in.Tap(A);
         in.Tap(B);
     }},
     {{true, true, false, A},
      {false, false, true, A},
      {true, true, false, B},
      {false, false, true, B}}},
    {"moves before a press land before it, moves after it wait for the release",
     {[](SimulatedInput& in) {
         // C is never seen, because the press at A lands in the same frame. The move to B must not
         // shift that press, so it shows only in the next frame, along with the release.
         in.MoveTo(C);
         in.Press(A);
         in.MoveTo(B);
         in.Release();
     }},
     {{true, true, false, A}, {false, false, true, B}}},
    {"a drag moves the held pointer",
     {[](SimulatedInput& in) { in.Press(A); }, [](SimulatedInput& in) { in.MoveTo(B); },
      [](SimulatedInput& in) { in.Release(); }},
     {{true, true, false, A}, {false, true, false, B}, {false, false, true, B}}},
    {"a release without a press is no edge",
     {[](SimulatedInput& in) { in.Release(); }},
     {{false, false, false, {0, 0}}, {false, false, false, {0, 0}}}},
    {"a second press while held only moves",
     {[](SimulatedInput& in) { in.Press(A); }, [](SimulatedInput& in) { in.Press(B); }},
     {{true, true, false, A}, {false, true, false, B}}},
    {"nothing happens until the first frame", {}, {{false, false, false, {0, 0}}}},
};

class EdgeTable : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeTable, LatchesPerFrame) {
    const EdgeCase& c = GetParam();
    SimulatedInput in;
    // Calls before the first frame are not visible yet.
    if (!c.before.empty())
        c.before[0](in);
    // The calls are queued but no frame has begun, so nothing may show yet.
    EXPECT_FALSE(in.GetMouseButtonDown());
    EXPECT_FALSE(in.GetMouseButton());
    for (size_t f = 0; f < c.frames.size(); ++f) {
        // Frame 0 is skipped because its calls were queued above; making them again would double
        // them.
        if (f > 0 && f < c.before.size())
            c.before[f](in);
        // Latches the queued calls; the getters below then describe this frame.
        in.BeginFrame();
        FrameState s{in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0),
                     in.mousePosition()};
        EXPECT_EQ(s, c.frames[f]) << "frame " << f;
        EXPECT_FALSE(in.GetMouseButtonDown(1) || in.GetMouseButton(1) || in.GetMouseButtonUp(1))
            << "only the primary button exists";
    }
    // The listed frames must use up the whole queue, so a case with too few frames fails here.
    EXPECT_FALSE(in.HasPending());
}

INSTANTIATE_TEST_SUITE_P(Sequences, EdgeTable, ::testing::ValuesIn(kEdgeCases),
                         tc::test::CaseName());

TEST(SimulatedInput, WindowSizeChangesAtOnce) {
    // No BeginFrame is called in this test: the size does not go through the queue as pointer
    // calls do.
    SimulatedInput in({540, 960});
    EXPECT_EQ(in.screenSize(), glm::vec2(540, 960));
    in.SetScreenSize({1920, 1080});
    EXPECT_EQ(in.screenSize(), glm::vec2(1920, 1080));
}

}  // namespace
}  // namespace tc
