// The economy as a level designer writes it: a start-up scene with the loader and a location
// scene whose shop buttons are wired to the purchases by name, loaded from scene files.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data_loader_controller.h"
#include "engine/content/content_files.h"
#include "engine/content/scene_file_source.h"
#include "engine/services/capturing_log.h"
#include "engine/services/manual_clock.h"
#include "engine/services/memory_prefs.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "engine/world/services_fixture.h"
#include "platform/ui.h"
#include "progression/level_manager.h"
#include "progression/money_manager.h"
#include "progression/upgrade_manager.h"

namespace {

// Builds scene files as JSON text, puts them in an in-memory file store and plays one location
// purchase through them by clicking a button. Location() assembles a location from ShopButton()
// and Item(), which must agree on object names, since the shop's fields find the button's children
// by path. SetUp writes a saved game before the data loader reads it, and the test then drives
// frames and looks at texts, sound and the saved record. The loader from the start-up scene picks
// the location from the saved index.
const char* kStartup = R"({"objects": [
  {"name": "Levels", "components": [{"type": "LevelManager", "levelNames": ["Reef", "Wreck"]}]}
]})";

// One shop button: the price and value texts, the background, and the click wiring.
std::string ShopButton(const std::string& name, const std::string& operation) {
    // The click is wired by names alone: target object, component type and operation. The
    // arguments go into the JSON unescaped, so they must not contain quotes or backslashes.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Button", "onClick": [
        {"target": {"ref": "Managers"}, "component": "UpgradeManager", "operation": ")" +
           operation + R"("}]}],
      "children": [{"name": "Price", "components": [{"type": "Text"}]},
                   {"name": "Value", "components": [{"type": "Text"}]},
                   {"name": "Background", "components": [{"type": "Image"}]}]})";
}

std::string Item(const std::string& button) {
    // Item("Depth") gives references to "Depth/Price", "Depth/Value" and "Depth/Background". The
    // keys must match the field names of ItemUpgrade letter for letter, "paremtr" included.
    return R"({"price": {"ref": ")" + button + R"(/Price"}, "paremtr": {"ref": ")" + button +
           R"(/Value"}, "backgroundBtn": {"ref": ")" + button + R"(/Background"}})";
}

std::string Location() {
    // Managers comes first yet refers to objects listed further down, so its references can only
    // be resolved once the whole scene exists. Offline starts inactive, which keeps the window
    // hidden until there is something to offer.
    return R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "EventManager"},
    {"type": "UpgradeManager", "activeBtn": "on", "disableBtn": "off",
     "upgradeDepth": )" +
           Item("Depth") + R"(, "upgradeCapacity": )" + Item("Capacity") +
           R"(, "upgradeEarning": )" + Item("Earning") + R"(, "newLocation": )" +
           Item("NewLocation") + R"(},
    {"type": "MoneyManager", "moneTxt": {"ref": "MoneyPanel/Money"}},
    {"type": "FishManager", "capacityFish": {"ref": "Counter"}},
    {"type": "UIManager", "offineEarning": {"ref": "Offline"}, "moneyEarning": {"ref": "Offline/Amount"}}]},
  {"name": "MoneyPanel", "children": [{"name": "Money", "components": [{"type": "Text"}]}]},
  {"name": "Counter", "components": [{"type": "Text"}]},
  {"name": "Offline", "active": false, "children": [{"name": "Amount", "components": [{"type": "Text"}]}]},
  )" + ShopButton("Depth", "UpgradeDepth") +
           ",\n" + ShopButton("Capacity", "UpgradeCapacity") + ",\n" +
           ShopButton("Earning", "UpgradeEarning") + ",\n" +
           ShopButton("NewLocation", "UpgradeLocation") + R"(
]})";
}

class EconomySceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.UseServices(tc_test::RecordingServices({.log = log, .sound = sound}));
        tc::InstallEngineSystems(world, 7);
        world.SetLaunchFocus(false);
        files->Add("scenes/Startup.json", kStartup);
        files->Add("scenes/Reef.json", Location());
        // Both locations share one text, so any difference on screen after the purchase comes from
        // the saved game and not from the scene file.
        files->Add("scenes/Wreck.json", Location());
        world.SetSceneSource(std::make_shared<tc::FileSceneSource>(files));
        Data_LoaderController::SetPreferences(&prefs);
        Data_LoaderController::SetLog(log.get());
        // Entries are written key&value. Depth level 12 is deep enough for the first new location
        // to show a price, and 7000 covers that price. The record must be in place before Init()
        // below.
        prefs.SetString("SaveData", R"({"s":"","i":"levelDepth&12","f":"money&7000","d":""})");
        // These dictionaries are static and would carry values over from an earlier test in the
        // same process.
        Data_LoaderController::stringsDict = {};
        Data_LoaderController::integersDict = {};
        Data_LoaderController::floatsDict = {};
        Data_LoaderController::doubleDict = {};
        Data_LoaderController::Init();
    }
    void TearDown() override {
        // The data loader holds plain pointers to this fixture's members, so they are taken back
        // before the members are destroyed.
        Data_LoaderController::SetPreferences(nullptr);
        Data_LoaderController::SetLog(nullptr);
    }
    // The text of a shop button's child ("Price" or "Value").
    const tc::Text& TextAt(const std::string& button, const std::string& child) const {
        // Looks at direct children only. The named child must carry a Text, as Price and Value do
        // and Background does not.
        for (tc::Transform* t : world.FindObjectByName(button)->transform().children())
            if (t->gameObject().name == child)
                return *t->gameObject().GetComponent<tc::Text>();
        // ADD_FAILURE marks the test as failed but lets it run on, so a reference still has to be
        // returned; the static object outlives the call.
        ADD_FAILURE() << "no " << button << "/" << child;
        static const tc::Text none;
        return none;
    }

    tc::EngineWorld world;
    std::shared_ptr<tc::MemoryContentFiles> files = std::make_shared<tc::MemoryContentFiles>();
    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    std::shared_ptr<tc::RecordingSound> sound = std::make_shared<tc::RecordingSound>();
    tc::MemoryPrefs prefs;
};

TEST_F(EconomySceneFileTest, TheLocationButtonBuysTheNextSceneFromTheStartUpScene) {
    world.LoadScene("Startup");
    // Enough frames for the start-up scene, for the load its loader asks for, and for the first
    // frame of Reef, which fills in the texts.
    for (int frame = 0; frame < 3; ++frame)
        world.Tick(1.0f / 60.0f);
    // Stops here on failure, because the lines below dereference objects that exist only in a
    // location scene.
    ASSERT_EQ(world.ActiveSceneName(), "Reef") << world.LastSceneError();
    EXPECT_EQ(TextAt("Depth", "Value").text, "130 M");
    EXPECT_EQ(TextAt("NewLocation", "Value").text, "$6661");
    EXPECT_EQ(world.FindObjectByName("Money")->GetComponent<tc::Text>()->text, "$7000");

    world.FindObjectByName("NewLocation")->GetComponent<tc::Button>()->Click();
    // The first frame ends with the load of Wreck; the second starts its objects, so the texts
    // read below belong to the new scene.
    world.Tick(1.0f / 60.0f);
    world.Tick(1.0f / 60.0f);

    EXPECT_EQ(world.ActiveSceneName(), "Wreck");
    EXPECT_EQ(sound->Effects(), std::vector<std::string>{"UpgradeBtn"});
    // The depth of 130 M is still short of 320, so the button now names a depth instead of a
    // price.
    EXPECT_EQ(TextAt("NewLocation", "Value").text, "unlock at 320m");
    // The price behind "$6661" has a fraction: 7000 less the price leaves 338.6621, shown rounded
    // as $339 but stored unrounded.
    EXPECT_EQ(world.FindObjectByName("Money")->GetComponent<tc::Text>()->text, "$339");
    // The purchase adds levelLocation and currentLevel and changes money, while levelDepth keeps
    // its 12. Index 1 is Wreck, counting from zero in the loader's list.
    EXPECT_EQ(
        prefs.GetString("SaveData"),
        R"({"s":"","i":"levelDepth&12|levelLocation&2|currentLevel&1","f":"money&338.6621","d":""})");
}

}  // namespace
