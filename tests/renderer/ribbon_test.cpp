// The rope's ribbon: the strip the renderer draws through a line's points. It must stay a thin
// line of one width, however the line runs: across the view, folding back on itself (the
// rope's spiral thrown to the side), or reaching away from the lens (the rope starts at the
// harpoon, a step in front of the camera).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "renderer/world_renderer.h"

namespace tc::renderer {
namespace {

const glm::vec3 kEye{0.0f, 0.0f, -10.0f};
const glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// The offset from each point to the strip's right-hand vertex.
std::vector<glm::vec3> Sides(const std::vector<glm::vec3>& points, const RibbonWidth& width) {
    std::vector<glm::vec3> strip;
    BuildRibbon(points, kEye, kForward, width, strip);
    std::vector<glm::vec3> sides;
    for (std::size_t i = 0; i + 1 < strip.size(); i += 2)
        sides.push_back(0.5f * (strip[i + 1] - strip[i]));
    return sides;
}

TEST(Ribbon, KeepsOneWidthAndOneSideWhereverTheLineRuns) {
    struct Case {
        std::string name;
        std::vector<glm::vec3> points;
    };
    const std::vector<Case> cases = {
        {"across the view", {{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {"folding back on itself",
         {{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, {1.5f, 0, 0}, {1.0f, 0, 0}, {2, 0, 0}}},
        {"bunched at its start", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0.2f, 0}, {2, 0.3f, 0}}},
        {"a tight spiral",
         {{0, 0, 0},
          {0.1f, 0.1f, 0},
          {0.2f, 0, 0},
          {0.1f, -0.1f, 0},
          {0, 0, 0},
          {0.1f, 0.1f, 0.05f}}},
    };
    RibbonWidth width;
    width.world = 0.04f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<glm::vec3> sides = Sides(c.points, width);
        ASSERT_EQ(sides.size(), c.points.size());
        for (std::size_t i = 0; i < sides.size(); ++i) {
            EXPECT_NEAR(glm::length(sides[i]), 0.02f, 1e-5f) << "point " << i;
            if (i > 0) {
                EXPECT_GE(glm::dot(sides[i], sides[i - 1]), -1e-6f)
                    << "the strip turns over between points " << i - 1 << " and " << i;
            }
        }
    }
}

TEST(Ribbon, AWidthInPixelsIsAsWideNearTheLensAsFarFromIt) {
    // A line from just in front of the lens out to 30 units: each half width, over the depth,
    // is the same number of pixels.
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 30; ++i)
        points.push_back(kEye + glm::vec3(0.3f, -0.2f, 0.5f + static_cast<float>(i)));
    RibbonWidth width;
    width.pixels = 4.0f;
    width.pixelsPerUnitAtOneUnit = 800.0f;
    const std::vector<glm::vec3> sides = Sides(points, width);
    ASSERT_EQ(sides.size(), points.size());
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const float depth = glm::dot(points[i] - kEye, kForward);
        EXPECT_NEAR(glm::length(sides[i]) / depth * width.pixelsPerUnitAtOneUnit, 2.0f, 1e-3f)
            << "point " << i;
    }
}

TEST(Ribbon, FewerThanTwoPointsDrawNothing) {
    for (const std::vector<glm::vec3>& points :
         {std::vector<glm::vec3>{}, std::vector<glm::vec3>{{1, 2, 3}}}) {
        std::vector<glm::vec3> strip{{9, 9, 9}};
        BuildRibbon(points, kEye, kForward, RibbonWidth{}, strip);
        EXPECT_TRUE(strip.empty());
    }
}

}  // namespace
}  // namespace tc::renderer
