/*
 * Runs the shipped scenes in an engine world whose log, clock, random source and sound are set up
 * by the test, on top of the save-store fixture. SetUp connects the services, then the engine
 * systems, then the scene source that reads the content folder. A test then calls Launch, or runs
 * Init and loads a scene by itself. From there the game advances through Frames, while TextOf and
 * TapOn look objects up by their path.
 */
#pragma once
// The shipped content folder loaded the way the game loads it, in a world with recording services,
// a manual clock and a simulated finger, on a save store in memory.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/save_store_fixture.h"
#include "engine/content/content_files.h"
#include "engine/content/scene_file_source.h"
#include "engine/services/manual_clock.h"
#include "engine/services/recording_analytics.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/services/shared_random.h"
#include "engine/ui/simulated_input.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "engine/world/services_fixture.h"
#include "platform/ui.h"

// Saved times in the tests are measured against this: a gameTime of 18:20:00 on the same day means
// ten minutes away.
inline const tc::LocalDateTime kNow{2026, 12, 22, 18, 30, 0};

class ShippedContentTest : public SaveStoreTest {
  protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        world.UseServices(
            tc_test::RecordingServices({.log = worldLog,
                                        .clock = clock,
                                        .random = std::make_shared<tc::SharedRandom>(1),
                                        .sound = sound}));
        input = tc::InstallEngineSystems(world, 1).input;
        world.SetSceneSource(std::make_shared<tc::FileSceneSource>(
            std::make_shared<tc::DiskContentFiles>(TIDECATCH_CONTENT_DIR)));
    }

    // A test that needs its own save must put it in prefs before this call, because Init loads the
    // record before the scene is built. The three frames give Startup time to hand over to the
    // first location.
    void Launch() {
        Data_LoaderController::Init();
        world.LoadScene("Startup");
        Frames(3);
    }
    void Frames(int n) {
        // A fixed step of 1/60 second, so 60 calls make one second of game time whatever the
        // machine's speed.
        for (int i = 0; i < n; ++i)
            world.Tick(1.0f / 60.0f);
    }
    tc::GameObject& Object(const std::string& path) {
        std::vector<tc::GameObject*> roots;
        world.ForEachObject([&](tc::GameObject& o) {
            if (!o.transform().parent())
                roots.push_back(&o);
            return true;
        });
        const tc::ResultOf<tc::GameObject*> found = tc::FindObjectByPath(roots, path);
        EXPECT_TRUE(found) << path << ": " << found.error;
        return *found.value;
    }
    std::string TextOf(const std::string& path) {
        return Object(path).GetComponent<tc::Text>()->text;
    }
    // A finger press and release at the middle of the object's rectangle on the screen.
    void TapOn(const std::string& path) {
        // The middle is half the sum of the corners: (100, 200) and (300, 260) give a tap at (200,
        // 230).
        tc::Rect r = Object(path).GetComponent<tc::RectTransform>()->screenRect();
        input->Tap((r.min + r.max) * 0.5f);
        Frames(2);
    }

    tc::EngineWorld world;
    std::shared_ptr<tc::CapturingLog> worldLog = std::make_shared<tc::CapturingLog>();
    std::shared_ptr<tc::RecordingSound> sound = std::make_shared<tc::RecordingSound>();
    std::shared_ptr<tc::ManualClock> clock = std::make_shared<tc::ManualClock>(kNow);
    std::shared_ptr<tc::SimulatedInput> input;
};
