// The content checker on small content folders: a clean folder passes with exit code 0; each
// kind of broken content gives exit code 2 and a message naming the file, the JSON pointer and
// the problem; several faults are all listed, and one fault reached from several scenes once.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content_check.h"
#include "engine/services/temp_folder.h"
#include "test_names.h"

namespace tc::app {
namespace {

// The complete sound list for the clean folder. The SoundNotListed case repeats it without HitFish
// and expects exactly that name to be reported as played but not listed, so a name the checker
// asks for must stand here or the clean folder stops being clean, and with it the exact problem
// counts that the other tests rely on.
const char* kSounds = R"({
  "effects": [{"name": "Tap"}, {"name": "UpgradeBtn"}, {"name": "FireSpear"}, {"name": "HitFish"},
              {"name": "ReturnSpear"}, {"name": "bubbleStart"}, {"name": "animationDropFish"},
              {"name": "StartJumpInWater"}],
  "music": [{"name": "UpWater"}, {"name": "UnderWater"}]})";

// A start-up scene and one location that uses a prefab instance, a profile asset, a camera that
// follows one of its objects, two fish kinds with their table, and a room chain.
std::string Kind(const std::string& id, const std::string& normal = "prefabs/fish.json") {
    // The id goes between the quotes unescaped, so it must be text that needs no JSON escaping.
    // `normal` replaces the patternFish template alone; gold and diamond stay on
    // prefabs/fish.json. That is why pointing "cod" at prefabs/rock.json gives one problem, on
    // /patternFish, and not three.
    return R"({"type": "FishSO", "fishID": ")" + id + R"(", "earned": 5,
        "patternFish": {"prefab": ")" +
           normal + R"("},
        "patternFishGold": {"prefab": "prefabs/fish.json"},
        "patternFishDiamond": {"prefab": "prefabs/fish.json"}})";
}

// A location with the dive's components, every reference they need set and every component they
// look up in the scene there; `change` edits its objects first (by index, as listed here).
std::string DiveScene(const std::function<void(nlohmann::json& objects)>& change) {
    // The order here is part of the tests, because the expected messages hold these indexes. Ship
    // is object 2, Managers 4, Level 5, Spear 7 and Gun 8; within Managers, FishManager is
    // component 0, MoneyManager 1, UpgradeManager 2 and UIManager 3. Add new objects or components
    // at the end, or the pointers in kBroken shift. Gun is inactive, yet the cases that remove
    // some other component expect no complaint about a lacking HarpoonController, so a component
    // on an inactive object counts as present.
    nlohmann::json objects = nlohmann::json::parse(R"([
        {"name": "Look", "components": [
            {"type": "PostProcessVolume", "sharedProfile": {"asset": "profiles/up.json"}},
            {"type": "VirtualCamera"}]},
        {"name": "Spot"},
        {"name": "Ship", "components": [{"type": "Diver", "oneStPlayer": {"ref": "Spot"},
            "posJump": {"ref": "Spot"}, "posShip": {"ref": "Spot"}, "mainDiver": {"ref": "Spot"},
            "glide": {"ref": "Look"}, "fog": {"ref": "Spot"}, "island": {"ref": "Spot"},
            "fxUnderWater": {"ref": "Spot"}, "fxmainDiver": {"ref": "Spot"},
            "moodProfileUp": {"asset": "profiles/up.json"},
            "moodProfileDown": {"asset": "profiles/up.json"}, "moodVolume": {"ref": "Look"}}]},
        {"name": "Counter", "components": [{"type": "Text"}]},
        {"name": "Managers", "components": [
            {"type": "FishManager", "capacityFish": {"ref": "Counter"}, "spawnParent": {"ref": "Spot"}},
            {"type": "MoneyManager", "moneTxt": {"ref": "Counter"}},
            {"type": "UpgradeManager"},
            {"type": "UIManager", "patternFloatText": {"ref": "Counter"}, "canvas": {"ref": "Spot"},
             "depth": {"ref": "Counter"}, "startScreen": {"ref": "Spot"},
             "offineEarning": {"ref": "Spot"}, "moneyEarning": {"ref": "Counter"}}]},
        {"name": "Level", "components": [{"type": "LevelSetting",
            "settingLevelSO": {"asset": "levels/cove.json"},
            "fishSO": [{"asset": "fish/cod.json"}, {"asset": "fish/eel.json"}]}]},
        {"name": "Platform", "components": [{"type": "PlatformController"}]},
        {"name": "Spear", "components": [{"type": "Projectile"}, {"type": "GrappleEffect"}]},
        {"name": "Gun", "active": false, "components": [{"type": "HarpoonController",
            "projectile": {"ref": "Spear"}, "grappleEffect": {"ref": "Spear"},
            "diverHand": {"ref": "Spot"}, "fxIdle": {"ref": "Spot"}, "fxIdle2": {"ref": "Spot"},
            "fxSwiming": {"ref": "Spot"}, "camDiver": {"ref": "Look"}}]},
        {"name": "Spawner", "components": [{"type": "LevelSpawner",
            "patternRoom": [{"prefab": "prefabs/room.json"}],
            "patternBridge": [{"prefab": "prefabs/room.json"}]}]}])");
    // The objects are parsed afresh on each call, so an edit made for one case does not reach the
    // scene of another.
    change(objects);
    return nlohmann::json{{"objects", objects}}.dump();
}
// The dive scene without one field of a component (the first, unless told) of object `index`.
std::string DiveSceneWithout(std::size_t index, const char* field, std::size_t component = 0) {
    // Erasing by key does nothing when the component has no such field. A misspelt field name
    // would therefore leave the scene whole, and the case would show up as a wrong number of
    // problems, not as an error here.
    return DiveScene([&](nlohmann::json& o) { o[index]["components"][component].erase(field); });
}
// The dive scene without a component (the first, unless told) of object `index`.
std::string DiveSceneWithoutComponent(std::size_t index, std::size_t component = 0) {
    // Erasing by position moves the later components down by one, and the expected pointers use
    // the new numbers. Without MoneyManager, component 1 of Managers, UpgradeManager goes from 2
    // to 1 and UIManager from 3 to 2, as ManagersWithoutAMoneyManager expects. The object itself
    // stays, so the indexes of the other objects and the references to them by name still hold.
    return DiveScene([&](nlohmann::json& o) { o[index]["components"].erase(component); });
}

// Maps a path inside the content folder to the whole text of that file. Broken cases replace
// entire files, so several expected messages point into the Cove scene as written here: the panel
// instance is object 1 and Level is object 3. The scene holds no Diver and no managers, and so
// avoids the lookups between components that DiveScene has to satisfy.
std::map<std::string, std::string> CleanFolder() {
    // The fish ids in the level's table have to match the ids of the fish assets exactly,
    // including case: the TableNamesNoKind case differs from this folder's table in its fish names
    // by "Eel" for "eel" and is reported.
    return {
        {"scenes/Startup.json",
         R"({"objects": [{"name": "Loader",
             "components": [{"type": "LevelManager", "levelNames": ["Cove"]}]}]})"},
        {"scenes/Cove.json", R"({"objects": [
            {"name": "Look", "components": [
                {"type": "PostProcessVolume", "sharedProfile": {"asset": "profiles/up.json"}},
                {"type": "VirtualCamera", "follow": {"ref": "Panel"}}]},
            {"prefab": "prefabs/panel.json",
             "overrides": {"Label": {"Text": {"text": "Cove"}}}},
            {"name": "Button", "components": [{"type": "Image", "sprite": "btn"}]},
            {"name": "Level", "components": [{"type": "LevelSetting",
                "settingLevelSO": {"asset": "levels/cove.json"},
                "fishSO": [{"asset": "fish/cod.json"}, {"asset": "fish/eel.json"}]}]},
            {"name": "Spawner", "components": [{"type": "LevelSpawner",
                "patternRoom": [{"prefab": "prefabs/room.json"}],
                "patternBridge": [{"prefab": "prefabs/room.json"}]}]}]})"},
        {"prefabs/fish.json",
         R"({"name": "Fish", "tag": "Fish", "components": [{"type": "FishController"}]})"},
        {"prefabs/room.json", R"({"name": "Room"})"},
        {"fish/cod.json", Kind("cod")},
        {"fish/eel.json", Kind("eel")},
        {"levels/cove.json", R"({"type": "SettingLevelSO", "minusLvl": 0, "levelFish": [
            {"fishChances": [{"fishID": "cod", "chance": 70}, {"fishID": "eel", "chance": 30}]}]})"},
        {"prefabs/panel.json", R"({"name": "Panel", "components": [{"type": "RectTransform"}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": "hi"}]}]})"},
        {"profiles/up.json", R"({"type": "PostProcessProfile", "fogDensity": 0.01})"},
        {"sounds.json", kSounds},
        {"ui/btn.json", R"({"shape": "circle", "color": [1, 0.5, 0, 1]})"},
    };
}

// Folder calls this twice on the same folder, first with the clean files and then with the
// changes, so a later text replaces an earlier one. A null text deletes the file.
void Write(const TempFolder& dir, const std::map<std::string, std::optional<std::string>>& files) {
    for (const auto& [path, text] : files) {
        const std::filesystem::path full = dir / path;
        // Removing a path that does not exist is not an error for std::filesystem::remove, so a
        // change that deletes a file the clean folder never had passes unnoticed here.
        if (!text) {
            std::filesystem::remove(full);
            continue;
        }
        // Makes subfolders such as scenes/ on demand, including ones the clean folder lacks. For a
        // file at the top, such as sounds.json, the parent is the temp folder itself and nothing
        // needs to be made.
        std::filesystem::create_directories(full.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the checker opens the file. Opening also truncates, which is what lets a change
        // replace a longer clean file completely.
        std::ofstream(full) << *text;
    }
}

// The clean folder with `changes` over it (nullopt removes a file).
struct Folder {
    // The order of the two writes matters: with the changes written first, the clean files would
    // overwrite them and bring deleted files back, and a broken case would then find nothing
    // wrong.
    explicit Folder(const std::map<std::string, std::optional<std::string>>& changes = {}) {
        // The clean texts are copied into optional values so that both passes can go through the
        // same Write; none of them is null.
        std::map<std::string, std::optional<std::string>> clean;
        for (auto& [p, t] : CleanFolder())
            clean[p] = t;
        Write(dir, clean);
        Write(dir, changes);
    }
    // As a member it is constructed before the constructor body runs, so the folder is there when
    // the two Write calls need it.
    TempFolder dir;
};

// One problem per line, in the report's order; a report without problems gives an empty string. It
// serves both as the text shown when a check fails and as the text that some tests search.
std::string Joined(const ContentReport& r) {
    std::string s;
    for (auto& p : r.problems)
        s += p + "\n";
    return s;
}

// This is the baseline for the broken cases: they count problems exactly, so a complaint about the
// untouched folder would distort their numbers as well.
TEST(ContentCheck, ACleanFolderPasses) {
    Folder f;
    const ContentReport report = CheckContent(f.dir.path());
    EXPECT_TRUE(report.problems.empty()) << Joined(report);
    // The two scenes are Startup and Cove.
    EXPECT_EQ(report.scenes, 2);
    // The three prefabs are fish, room and panel. Panel's child Label is part of the same file and
    // adds nothing to the count.
    EXPECT_EQ(report.prefabs, 3);
    // The four assets are the two fish kinds, the level table and the profile. sounds.json and
    // ui/btn.json are in none of the three counts.
    EXPECT_EQ(report.assets, 4);
    EXPECT_EQ(RunContentCheck(f.dir.path()), 0);
}

// The start of a PNG file: its signature and a header chunk claiming `w` x `h` RGBA pixels, with
// no picture data after it.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    // PNG stores its integers with the most significant byte first, whatever the machine's own
    // order. For example, 30000 is 0x7530 and becomes the bytes 00 00 75 30.
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF),
                           char(v & 0xFF)};
    };
    // The lengths 8 and 5 are given explicitly; for the second string this is essential, since it
    // contains zero bytes and would otherwise end after two characters. The 13 is the size of the
    // header data: 4 bytes of width, 4 of height and the 5 that follow, which say 8 bits per
    // channel, RGBA and no interlacing. The last four bytes fill the place of the chunk's checksum
    // with zeros. The result is 33 bytes long, whatever size it claims.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

// Prefabs m1 .. m6, each holding ten instances of the next: m1 alone would be 111111 objects.
std::map<std::string, std::optional<std::string>> MultiplyingPrefabs() {
    // The total for m1 is 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111. For m2 it is 11111, below
    // the limit of 20000 named in the expected message, so m1 is the one prefab that goes over and
    // a single problem is expected. No scene uses these prefabs, so the checker has to find this
    // from the prefab files themselves.
    std::map<std::string, std::optional<std::string>> files;
    // Stops at 5 because the body refers to prefab n + 1: m5 holds ten instances of m6, which is
    // written separately below.
    for (int n = 1; n <= 5; ++n) {
        std::string children;
        for (int k = 0; k < 10; ++k)
            children += std::string(k ? ", " : "") + R"({"prefab": "prefabs/m)" +
                        std::to_string(n + 1) + R"(.json"})";
        // Each file stays small, just ten short references; the size comes from the nesting alone,
        // so a limit on file size would not catch it.
        files["prefabs/m" + std::to_string(n) + ".json"] =
            R"({"name": "M", "children": [)" + children + "]}";
    }
    // The leaf ends the chain. Without it m5 would refer to a file that does not exist, and the
    // case would meet a missing file as well.
    files["prefabs/m6.json"] = R"({"name": "Leaf"})";
    return files;
}

// One row of the table: the edits made to the clean folder and the problems they must cause. The
// number of problems expected is one plus the size of `more`, so a row also claims that nothing
// else is reported.
struct BrokenCase {
    const char* name;
    std::map<std::string, std::optional<std::string>> changes;
    // Being only a start, it may leave out the tail of a message, as DuplicateFishId does by
    // stopping after the pointer.
    const char* message;                 // the start of the first problem expected
    // The default lets a row with a single problem leave this out. The order has to match the
    // report's order, because the entries are compared by position.
    std::vector<std::string> more = {};  // the starts of the further ones, in order
};

// GoogleTest finds this overload through the namespace of BrokenCase and uses it when it prints a
// parameter. Without it, a failure would show the struct as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// The rows are built before main runs, and the DiveScene calls among them parse JSON then, so a
// syntax error in that scene throws and ends the program before any test starts. A file can be
// checked although no scene uses it, as the ui/photo.png rows show. TableTooLarge puts 5 << 20 =
// 5242880 spaces before valid JSON: leading spaces are legal there, so the size, above 4194304
// bytes, is what gets reported.
const BrokenCase kBroken[] = {
    {"UnknownComponent",
     {{"scenes/Cove.json",
       R"({"objects": [{"name": "Look", "components": [{"type": "Sparkle"}]}]})"}},
     "scenes/Cove.json at /objects/0/components/0/type: unknown component type \"Sparkle\""},
    {"UnknownField",
     {{"prefabs/panel.json", R"({"name": "Panel",
         "children": [{"name": "Label", "components": [{"type": "Text", "txt": "hi"}]}]})"}},
     "prefabs/panel.json at /children/0/components/0/txt: unknown field \"txt\" of Text"},
    {"WrongType",
     {{"profiles/up.json", R"({"type": "PostProcessProfile", "fogDensity": "thick"})"}},
     "profiles/up.json at /fogDensity: wrong value type"},
    {"DanglingReference",
     {{"scenes/Cove.json", R"({"objects": [{"name": "Look",
         "components": [{"type": "VirtualCamera", "follow": {"ref": "Panel/Nose"}}]}]})"}},
     "scenes/Cove.json at /objects/0/components/0/follow/ref: dangling reference \"Panel/Nose\""},
    {"CameraOnItsOwnPath",
     {{"scenes/Cove.json", R"({"objects": [{"name": "Glide", "components": [
         {"type": "VirtualCamera", "path": {"ref": "Glide"}},
         {"type": "DollyPath", "waypoints": [[0, 0, 0], [0, 0, 10]]}]}]})"}},
     "scenes/Cove.json at /objects/0/components/0/path: the path lies on the camera's own "
     "object"},
    {"CameraAboveItsPath",
     {{"scenes/Cove.json", R"({"objects": [{"name": "Glide",
         "components": [{"type": "VirtualCamera", "path": {"ref": "Glide/Track"}}],
         "children": [{"name": "Track",
             "components": [{"type": "DollyPath", "waypoints": [[0, 0, 0], [0, 0, 10]]}]}]}]})"}},
     "scenes/Cove.json at /objects/0/components/0/path: the path lies on the camera's own "
     "object"},
    {"MissingAsset",
     {{"profiles/up.json", std::nullopt}},
     "scenes/Cove.json at /objects/0/components/0/sharedProfile/asset: missing asset file "
     "\"profiles/up.json\""},
    {"BadOverridePath",
     {{"scenes/Cove.json", R"({"objects": [{"prefab": "prefabs/panel.json",
         "overrides": {"Lable": {"Text": {"text": "Cove"}}}}]})"}},
     "scenes/Cove.json at /objects/0/overrides/Lable: bad override path \"Lable\""},
    {"SceneNameWithAPath",
     {{"scenes/Startup.json", R"({"objects": [{"name": "Loader",
         "components": [{"type": "LevelManager", "levelNames": ["scenes/Cove"]}]}]})"}},
     "scenes/Startup.json at /objects/0/components/0/levelNames/0: \"scenes/Cove\" is not a scene "
     "name"},
    {"LocationWithoutScene",
     {{"scenes/Startup.json", R"({"objects": [{"name": "Loader",
         "components": [{"type": "LevelManager", "levelNames": ["Cove", "Reef"]}]}]})"}},
     "scenes/Startup.json at /objects/0/components/0/levelNames/1: no scene file "
     "\"scenes/Reef.json\""},
    {"SoundNotListed",
     {{"sounds.json", R"({"effects": [{"name": "Tap"}, {"name": "UpgradeBtn"},
         {"name": "FireSpear"}, {"name": "ReturnSpear"}, {"name": "bubbleStart"},
         {"name": "animationDropFish"}, {"name": "StartJumpInWater"}],
         "music": [{"name": "UpWater"}, {"name": "UnderWater"}]})"}},
     "sounds.json at /effects: \"HitFish\" is played by the game but not listed"},
    {"DuplicateFishId",
     {{"fish/eel.json", Kind("cod")}},
     "scenes/Cove.json at /objects/3/components/0/fishSO/1"},
    {"TableNamesNoKind",
     {{"levels/cove.json", R"({"type": "SettingLevelSO", "levelFish": [
         {"fishChances": [{"fishID": "cod", "chance": 70}, {"fishID": "Eel", "chance": 30}]}]})"}},
     "scenes/Cove.json at /objects/3/components/0"},
    {"EmptyTable",
     {{"levels/cove.json", R"({"type": "SettingLevelSO", "levelFish": []})"}},
     "levels/cove.json at /levelFish: "},
    {"EmptyTemplateList",
     {{"scenes/Cove.json",
       R"({"objects": [{"name": "Spawner", "components": [{"type": "LevelSpawner",
         "patternRoom": [], "patternBridge": [{"prefab": "prefabs/room.json"}]}]}]})"}},
     "scenes/Cove.json at /objects/0/components/0/patternRoom: no room templates"},
    {"FishTemplateWithoutFishController",
     {{"prefabs/rock.json", R"({"name": "Rock"})"},
      {"fish/cod.json", Kind("cod", "prefabs/rock.json")}},
     "fish/cod.json at /patternFish: the patternFish template of \"cod\" has no FishController"},
    {"MissingPicture",
     {{"prefabs/panel.json",
       R"({"name": "Panel", "components": [{"type": "Image", "sprite": "btn_gone"}],
         "children": [{"name": "Label", "components": [{"type": "Text"}]}]})"}},
     "scenes/Cove.json at /objects/1/sprite: missing picture \"btn_gone\": no ui/btn_gone.json or "
     "ui/btn_gone.png (shown by \"Panel\")"},
    {"BrokenPicture",
     {{"ui/btn.json", R"({"shape": "star", "color": [1, 1, 1, 1]})"}},
     "ui/btn.json at /shape: expected one of rect, roundedRect, circle"},
    {"NoSoundList", {{"sounds.json", std::nullopt}}, "sounds.json at the top level: missing"},
    // A game component without a reference it needs: the file, the field and the object.
    {"DiverWithoutItsLandingPoint",
     {{"scenes/Cove.json", DiveSceneWithout(2, "posJump")}},
     "scenes/Cove.json at /objects/2/components/0/posJump: Diver needs a reference here "
     "(Ref<Transform>) and none is set (on \"Ship\")"},
    {"HarpoonWithoutItsCamera",
     {{"scenes/Cove.json", DiveSceneWithout(8, "camDiver")}},
     "scenes/Cove.json at /objects/8/components/0/camDiver: HarpoonController needs a "
     "reference here (Ref<VirtualCamera>) and none is set (on \"Gun\")"},
    {"FishManagerWithoutItsSpawnParent",
     {{"scenes/Cove.json", DiveSceneWithout(4, "spawnParent")}},
     "scenes/Cove.json at /objects/4/components/0/spawnParent: FishManager needs a reference "
     "here (Ref<GameObject>) and none is set (on \"Managers\")"},
    // A game component that finds another by type in its scene, in a scene without one: every
    // component that looks it up is named.
    {"DiverWithoutAFishManager",
     {{"scenes/Cove.json", DiveSceneWithoutComponent(4)}},
     "scenes/Cove.json at /objects/2/components/0: Diver needs one FishManager in the scene and "
     "there is none (on \"Ship\")",
     {"scenes/Cove.json at /objects/4/components/1: UpgradeManager needs one FishManager in the "
      "scene and there is none (on \"Managers\")",
      "scenes/Cove.json at /objects/7/components/0: Projectile needs one FishManager in the "
      "scene and there is none (on \"Spear\")"}},
    {"ManagersWithoutAnUpgradeManager",
     {{"scenes/Cove.json", DiveSceneWithoutComponent(4, 2)}},
     "scenes/Cove.json at /objects/4/components/0: FishManager needs one UpgradeManager in the "
     "scene and there is none (on \"Managers\")",
     {"scenes/Cove.json at /objects/4/components/1: MoneyManager needs one UpgradeManager in the "
      "scene and there is none (on \"Managers\")",
      "scenes/Cove.json at /objects/4/components/2: UIManager needs one UpgradeManager in the "
      "scene and there is none (on \"Managers\")"}},
    {"ManagersWithoutAMoneyManager",
     {{"scenes/Cove.json", DiveSceneWithoutComponent(4, 1)}},
     "scenes/Cove.json at /objects/4/components/0: FishManager needs one MoneyManager in the "
     "scene and there is none (on \"Managers\")",
     {"scenes/Cove.json at /objects/4/components/1: UpgradeManager needs one MoneyManager in the "
      "scene and there is none (on \"Managers\")",
      "scenes/Cove.json at /objects/4/components/2: UIManager needs one MoneyManager in the "
      "scene and there is none (on \"Managers\")"}},
    {"DiveWithoutAUIManager",
     {{"scenes/Cove.json", DiveSceneWithoutComponent(4, 3)}},
     "scenes/Cove.json at /objects/2/components/0: Diver needs one UIManager in the scene and "
     "there is none (on \"Ship\")",
     {"scenes/Cove.json at /objects/8/components/0: HarpoonController needs one UIManager in the "
      "scene and there is none (on \"Gun\")"}},
    {"HarpoonWithoutADiver",
     {{"scenes/Cove.json", DiveSceneWithoutComponent(2)}},
     "scenes/Cove.json at /objects/4/components/0: FishManager needs one Diver in the scene and "
     "there is none (on \"Managers\")",
     {"scenes/Cove.json at /objects/8/components/0: HarpoonController needs one Diver in the "
      "scene and there is none (on \"Gun\")"}},
    {"SpearWithoutAHarpoon",
     {{"scenes/Cove.json", DiveSceneWithoutComponent(8)}},
     "scenes/Cove.json at /objects/4/components/0: FishManager needs one HarpoonController in "
     "the scene and there is none (on \"Managers\")",
     {"scenes/Cove.json at /objects/7/components/0: Projectile needs one HarpoonController in "
      "the scene and there is none (on \"Spear\")"}},
    {"FishManagerWithoutALevelSetting",
     {{"scenes/Cove.json", DiveSceneWithoutComponent(5)}},
     "scenes/Cove.json at /objects/4/components/0: FishManager needs one LevelSetting in the "
     "scene and there is none (on \"Managers\")"},
    {"MoneyManagerWithoutItsText",
     {{"scenes/Cove.json", DiveSceneWithout(4, "moneTxt", 1)}},
     "scenes/Cove.json at /objects/4/components/1/moneTxt: MoneyManager needs a reference here"},
    {"LevelSettingWithoutItsTable",
     {{"scenes/Cove.json", R"({"objects": [{"name": "Level", "components": [
         {"type": "LevelSetting", "fishSO": [{"asset": "fish/cod.json"}]}]}]})"}},
     "scenes/Cove.json at /objects/0/components/0/settingLevelSO: LevelSetting needs a "
     "reference here"},
    {"SyntaxError",
     {{"scenes/Cove.json", "{\"objects\": [\n  {\"name\": \"Look\",, }\n]}"}},
     "scenes/Cove.json at line 2"},
    {"PictureFileThatIsText",
     {{"ui/photo.png", "just some text"}},
     "ui/photo.png at the top level: not a picture the window can read"},
    {"PictureFileCutShort",
     {{"ui/photo.png", PngHeader(2, 2)}},
     "ui/photo.png at the top level: not a picture the window can read"},
    {"PictureFileOfAbsurdSize",
     {{"ui/photo.png", PngHeader(30000, 30000)}},
     "ui/photo.png at the top level: not a picture the window can read"},
    {"PictureFileLargerThanAnyInterface",
     {{"ui/photo.png", PngHeader(10000, 9000)}},
     "ui/photo.png at the top level: is 10000 x 9000 pixels, larger than"},
    {"TableTooLarge",
     {{"levels/cove.json", std::string(5 << 20, ' ') + R"({"type": "SettingLevelSO"})"}},
     "levels/cove.json at the top level: asset file is larger than 4194304 bytes"},
    {"RepeatedKey",
     {{"profiles/up.json", R"({"type": "PostProcessProfile", "fogDensity": 0.1,
         "fogDensity": 0.2})"}},
     "profiles/up.json at the top level: the key \"fogDensity\" appears more than once"},
    {"PrefabsThatMultiply", MultiplyingPrefabs(),
     "prefabs/m6.json at the top level: prefabs/m1.json would build more than 20000 objects"},
};

// Holds no state of its own: each row builds its folder inside the test body, so no row sees the
// files of another.
class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// Runs once for each row of kBroken. The report is checked for its exact content, and the exit
// code is then taken from a separate RunContentCheck call on the same folder.
TEST_P(BrokenContent, IsReportedWithFileAndPointerAndExitCodeTwo) {
    const BrokenCase& c = GetParam();
    Folder f(c.changes);
    const ContentReport report = CheckContent(f.dir.path());
    // This must stop the test on failure, because the lines below index the report by position and
    // would read past its end if it were too short. Being exact, it also catches additional
    // problems that a single fault sets off.
    ASSERT_EQ(report.problems.size(), 1u + c.more.size()) << Joined(report);
    // rfind with position 0 can match only at the very start, so the result is 0 when the problem
    // begins with the expected text and npos otherwise.
    EXPECT_EQ(report.problems[0].rfind(c.message, 0), 0u) << report.problems[0];
    // The further problems start at index 1 of the report, hence the i + 1.
    for (std::size_t i = 0; i < c.more.size(); ++i)
        EXPECT_EQ(report.problems[i + 1].rfind(c.more[i], 0), 0u) << report.problems[i + 1];
    EXPECT_EQ(RunContentCheck(f.dir.path()), 2);
}

// Connects the table to the test; without it the body above has no parameters to run with. A new
// row in kBroken becomes a test of its own with no change here.
INSTANTIATE_TEST_SUITE_P(Content, BrokenContent, ::testing::ValuesIn(kBroken),
                         tc::test::CaseName());

// Three faults in three separate files, each reached differently: the profile is used by the Cove
// scene, the unused prefab by nothing, and the location name stands in the start-up scene. One
// fault must not keep the checker from going on to the others.
TEST(ContentCheck, ListsEveryProblemNotOnlyTheFirst) {
    Folder f({{"profiles/up.json", R"({"type": "PostProcessProfile", "fogDensity": "thick"})"},
              {"prefabs/unused.json", R"({"name": "U", "components": [{"type": "Nope"}]})"},
              {"scenes/Startup.json", R"({"objects": [{"name": "Loader",
                  "components": [{"type": "LevelManager", "levelNames": ["Cove", "a/b"]}]}]})"}});
    const ContentReport report = CheckContent(f.dir.path());
    const std::string all = Joined(report);
    EXPECT_EQ(report.problems.size(), 3u) << all;
    // The texts are searched anywhere in the joined report, so this test does not fix the order of
    // the problems. Together with the count of three, it still leaves no room for an unexpected
    // one.
    for (const char* expected : {"profiles/up.json at /fogDensity",
                                 "prefabs/unused.json at "
                                 "/components/0/type",
                                 "levelNames/1: \"a/b\""})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in:\n" << all;
}

// Several faults within one scene file, spread over two components of one object and an override
// on a prefab instance, so the check has to carry on after a bad field inside the same scene.
TEST(ContentCheck, ListsEveryBadFieldOfOneScene) {
    // The camera has two bad fields, a reference to an object that is not there and a priority of
    // the wrong type, yet the total below is three. One problem is therefore expected for that
    // component, next to one for the missing profile and one for the override.
    Folder f(std::map<std::string, std::optional<std::string>>{{"scenes/Cove.json", R"({"objects": [
        {"name": "Look", "components": [
            {"type": "PostProcessVolume", "sharedProfile": {"asset": "profiles/none.json"}},
            {"type": "VirtualCamera", "follow": {"ref": "Nowhere"}, "priority": "high"}]},
        {"prefab": "prefabs/panel.json", "overrides": {"Label": {"Text": {"fontSize": "big"}}}}]})"}});
    const ContentReport report = CheckContent(f.dir.path());
    const std::string all = Joined(report);
    EXPECT_EQ(report.problems.size(), 3u) << all;
    // The text for the camera ends at components/1/, which leaves open which of its two fields is
    // named.
    for (const char* expected :
         {"scenes/Cove.json at /objects/0/components/0/sharedProfile/asset: missing asset file",
          "scenes/Cove.json at /objects/0/components/1/",
          "scenes/Cove.json at /objects/1/overrides/Label/Text/fontSize: wrong value type"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in:\n" << all;
}

// The faulty panel is used by both Bay and Cove and is a prefab file in its own right. The problem
// has to be given at its place in the prefab file, not at the scenes that use it, and once in all.
TEST(ContentCheck, OneFaultInASharedPrefabIsListedOnce) {
    // Cove's override gives the same Label a proper text, but that does not hide the number 3 in
    // the prefab file: the fault is still reported there.
    Folder f({{"scenes/Bay.json", R"({"objects": [{"prefab": "prefabs/panel.json"}]})"},
              {"prefabs/panel.json", R"({"name": "Panel", "children": [{"name": "Label",
                  "components": [{"type": "Text", "text": 3}]}]})"}});
    const ContentReport report = CheckContent(f.dir.path());
    ASSERT_EQ(report.problems.size(), 1u) << Joined(report);
    EXPECT_EQ(report.problems[0].rfind("prefabs/panel.json at /children/0/components/0/text", 0),
              0u)
        << report.problems[0];
}

// A wrong folder path must come back as an ordinary problem in the report, not as an exception or
// as an empty and so seemingly good result.
TEST(ContentCheck, AFolderThatIsNotThereIsAProblem) {
    TempFolder dir;
    // The temp folder exists but "missing" is never created inside it, so the path is certain not
    // to be there.
    const ContentReport report = CheckContent(dir / "missing");
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("not a content folder"), std::string::npos);
}

}  // namespace
}  // namespace tc::app

namespace tc::app {
namespace {

// Runs `check` in a child process, as the unprivileged account when the tests run as root (so
// that file modes bite), and with no room for one more open file when `noMoreFiles`; true when
// the child says the check held. The child's own words go to stderr.
bool InChild(const std::function<bool()>& check, bool noMoreFiles) {
    // The child gets its own copy of the process, so the changed account and the lowered file
    // limit end with it and the parent goes on to the next case unaffected.
    const pid_t pid = ::fork();
    // The child must leave through _exit: returning would have it carry on with the rest of the
    // test program, and a normal exit would run the parent's exit handlers and flush copied output
    // buffers a second time.
    if (pid == 0) {
        // Root may read files whatever their mode, so a file with mode 0 would not be refused.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            // The group has to change before the user, since after setuid the process no longer
            // has the right to change its group. If the switch fails, exit code 3 makes InChild
            // return false, so the case fails instead of running with the wrong rights.
            if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                ::_exit(3);
        }
        // Comes after the account switch, because looking up the account may itself need to open
        // files.
        if (noMoreFiles) {
            // The lowest free descriptor is the number of the next file: allow none above.
            const int next = ::dup(0);
            ::close(next);
            // The limit is one above the highest descriptor number allowed. With 0, 1 and 2 open,
            // dup returns 3; a limit of 3 then permits 0 to 2, all in use, so the next open fails
            // with "Too many open files".
            const rlimit limit{rlim_t(next), rlim_t(next)};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal, such as a crash inside the checker, has not exited normally and
    // counts as a failed check, like the exit codes 1 and 3.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Files the checker cannot read, or must not: each is named with the real reason, never taken
// for a missing file, never followed out of the folder, never skipped without a word.
TEST(ContentCheck, FilesThatCannotOrMustNotBeReadAreNamedWithTheRealReason) {
    // The target of the link cases. Its up.json has a text where fogDensity needs a number, so a
    // checker that followed the link would be likely to quote "outside" in its report, which the
    // check below looks for. The folder is opened to mode 0755 so that the child's account can
    // reach it; otherwise the link could fail for lack of permission and not for leading out of
    // the content folder.
    TempFolder outside;
    std::ofstream(outside / "up.json")
        << R"({"type": "PostProcessProfile", "fogDensity": "outside"})";
    std::filesystem::create_directories(outside / "levels");
    std::ofstream(outside / "levels/cove.json") << R"({"type": "SettingLevelSO"})";
    ::chmod(outside.path().c_str(), 0755);

    // The cases live inside the test because two of them capture `outside` by reference and need
    // it to exist while they run.
    const struct Case {
        const char* name;
        // Receives the path of a fresh clean folder and damages it before the child starts, still
        // with the rights of the test program itself.
        std::function<void(const std::string& dir)> spoil;
        // Looked for anywhere in the report, unlike the starts in BrokenCase, so "/fish: cannot
        // read this folder" matches whatever path stands before it.
        const char* expected;
        // Set by the last case alone, whose folder is left intact: the fault there lies in the
        // process's limit, not in the content.
        bool noMoreFiles = false;
    } cases[] = {
        {"a file nobody may read",
         [](const std::string& dir) { ::chmod((dir + "/profiles/up.json").c_str(), 0); },
         "profiles/up.json at the top level: asset file cannot be read: Permission denied"},
        {"a folder nobody may read",
         [](const std::string& dir) { ::chmod((dir + "/fish").c_str(), 0); },
         "/fish: cannot read this folder: Permission denied"},
        {"a link to a file outside",
         [&](const std::string& dir) {
             // The real file has to go first, because creating a link fails when the name is
             // already taken.
             std::filesystem::remove(dir + "/profiles/up.json");
             std::filesystem::create_symlink(outside / "up.json", dir + "/profiles/up.json");
         },
         "profiles/up.json at the top level: asset file is a symbolic link that leads out of the "
         "content folder"},
        {"a link to a folder outside",
         [&](const std::string& dir) {
             // remove_all is needed here because the folder still holds cove.json, and a plain
             // remove refuses a folder that is not empty.
             std::filesystem::remove_all(dir + "/levels");
             std::filesystem::create_directory_symlink(outside / "levels", dir + "/levels");
         },
         "levels/cove.json at the top level: asset file is a symbolic link that leads out of the "
         "content folder"},
        {"too many open files", [](const std::string&) {}, "Too many open files", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers test whether memory is readable through a pipe of their own, which
        // needs free descriptors: with none left they report faults that are not there.
        if (c.noMoreFiles)
            continue;
#endif
        // A new folder for each case, so a mode or a link left by one case cannot affect the next.
        Folder f;
        // Lets the child's account enter the folder and its subfolders, so that the damage made by
        // the case is the one obstacle left. The empty string stands for the top folder. This must
        // come before spoil, or it would undo the mode 0 that one case sets on /fish.
        for (const char* dir : {"", "/scenes", "/prefabs", "/fish", "/levels", "/profiles", "/ui"})
            ::chmod((f.dir.path() + dir).c_str(), 0755);
        c.spoil(f.dir.path());
        const std::string expected = c.expected;
        // A failed expectation recorded in the child would be lost with it, so the lambda returns
        // a bool, which reaches the parent as the exit code.
        EXPECT_TRUE(InChild(
            [&] {
                const ContentReport report = CheckContent(f.dir.path());
                const std::string all = Joined(report);
                // Besides the real reason being named, two things must not appear: the word
                // "missing", which would mean an unreadable file was taken for an absent one, and
                // the quoted value "outside", which would mean the linked file had been read.
                const bool told = all.find(expected) != std::string::npos &&
                                  all.find("missing") == std::string::npos &&
                                  all.find("\"outside\"") == std::string::npos;
                // Written to stderr, which is unbuffered, so the text is out before _exit ends the
                // child without flushing.
                if (!told)
                    std::fprintf(stderr, "%s", all.c_str());
                return told;
            },
            c.noMoreFiles));
    }
}

}  // namespace
}  // namespace tc::app
