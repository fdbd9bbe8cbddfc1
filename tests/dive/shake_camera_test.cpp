// The camera shake holds its amplitude for its whole time, stops at once and restarts on a
// second call.

#include <gtest/gtest.h>

#include <vector>

#include "dive/shake_camera.h"
#include "dive_world_fixture.h"
#include "platform/virtual_camera.h"

namespace dive_test {
namespace {

class ShakeTest : public DiveWorld {
  protected:
    ShakeTest() {
        tc::GameObject& obj = world.CreateGameObject("Glide");
        glide = &obj.AddComponent<tc::VirtualCamera>();
        shake = &obj.AddComponent<ShakeCamera>();
    }
    tc::VirtualCamera* glide = nullptr;
    ShakeCamera* shake = nullptr;
};

TEST_F(ShakeTest, TheLastCreatedRegistersAndFindsItsVirtualCamera) {
    EXPECT_EQ(ShakeCamera::Instance.Get(), shake);
    EXPECT_EQ(shake->glideVirtualCamera.Get(), glide);
    ShakeCamera& second = world.CreateGameObject("Other").AddComponent<ShakeCamera>();
    EXPECT_EQ(ShakeCamera::Instance.Get(), &second);
    EXPECT_FALSE(second.glideVirtualCamera);
    second.CameraShake(0.3f, 0.5f);  // no camera on its object: nothing to shake, no crash
    world.Tick(0.1f);
}

TEST_F(ShakeTest, TheAmplitudeHoldsForTheTimeThenDropsToZeroAtOnce) {
    struct Step {
        float at;  // seconds since the first call, frames of 0.1 s
        float gain;
    };
    // Shakes of 0.45 s (so that no frame ends on the boundary): a second call at 0.3 s restarts
    // the time, and the shake ends in the frame to 0.8 s instead of that to 0.5 s.
    const std::vector<Step> steps = {{0.1f, 0.3f}, {0.2f, 0.3f}, {0.3f, 0.7f},
                                     {0.4f, 0.7f}, {0.5f, 0.7f}, {0.6f, 0.7f},
                                     {0.7f, 0.7f}, {0.8f, 0.0f}, {0.9f, 0.0f}};
    world.Tick(0.1f);
    shake->CameraShake(0.3f, 0.45f);
    for (const Step& s : steps) {
        world.Tick(0.1f);
        if (s.at > 0.25f && s.at < 0.35f)
            shake->CameraShake(0.7f, 0.45f);
        EXPECT_FLOAT_EQ(glide->noise.amplitudeGain, s.gain) << "at " << s.at;
    }
}

}  // namespace
}  // namespace dive_test
