// Scene, prefab and asset files, loaded the way the game loads them: through ContentLoader into a
// world with the engine's systems and recording services, the game's components and the
// reflection test types (a component with a field of every kind, assets with invariants).
//
// Input: the text of scenes/fuzz.json, optionally followed by more content files, each after a
// line "--- <content path>":
//
//   {"objects": [{"components": [{"type": "RtEverything", "kind": {"asset": "fish/a.json"}}]}]}
//   --- fish/a.json
//   {"type": "RtFishKind", "fishID": "a"}
//
// The well-formed files the scene-file tests refer to (fish/tuna.json, fish/cod.json,
// levels/table.json, prefabs/fish.json) are there unless the input replaces them.
//
// Rules checked on every input:
//  - a load that fails says why in one line that begins with the name of a content file, and
//    leaves nothing behind: no scene object, no component of the reflection test types, no
//    prefab or asset in the loader's caches;
//  - loading the same scene again in the same world gives the same outcome (the loader's caches
//    keep nothing of a failed load);
//  - read on past problems (the content checker's way), a failing scene still fails, first with
//    the same message, and lists only such one-line, file-naming messages;
//  - a scene that loads runs: a few frames with a tap in the middle of the screen (scene loads
//    it asks for come from the same files);
//  - a scene that loads is written back (SceneToJson), and that text loads in a fresh world and
//    writes back the same (numbers to a small tolerance: rotations go through a quaternion).

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/engine/reflect/reflection_test_types.h"
#include "core/data_loader_controller.h"
#include "engine/content/content_files.h"
#include "engine/content/content_loader.h"
#include "engine/content/scene_file_source.h"
#include "engine/content/scene_file_writer.h"
#include "engine/services/capturing_log.h"
#include "engine/services/manual_clock.h"
#include "engine/services/memory_prefs.h"
#include "engine/services/recording_analytics.h"
#include "engine/services/recording_haptics.h"
#include "engine/services/recording_sound.h"
#include "engine/services/shared_random.h"
#include "engine/ui/simulated_input.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "fuzz_support.h"

namespace {

using fuzz::Fail;
using fuzz::Printable;
using tc::Json;

constexpr std::string_view kScenePath = "scenes/fuzz.json";
constexpr std::string_view kAgainPath = "scenes/again.json";

struct File {
    std::string path, text;
};

std::vector<File> BaseFiles() {
    return {
        {"fish/tuna.json", R"({"type": "RtFishKind", "fishID": "tuna", "earned": 7,
                               "pattern": {"prefab": "prefabs/fish.json"}})"},
        {"fish/cod.json", R"({"type": "RtFishKind", "fishID": "cod", "earned": 3})"},
        {"levels/table.json", R"({"type": "RtKindTable", "kinds": [{"asset": "fish/tuna.json"}]})"},
        {"prefabs/fish.json", R"({"name": "Fish", "tag": "Fish",
                                  "components": [{"type": "RtTarget", "label": "fish"}],
                                  "children": [{"name": "Body"}]})"},
    };
}

// The base files, then the input's files; a later file of the same path replaces an earlier one.
std::vector<File> FilesOf(std::string_view input) {
    std::vector<File> files = BaseFiles();
    File current{std::string(kScenePath), {}};
    auto finish = [&] {
        auto same = [&](const File& f) { return f.path == current.path; };
        files.erase(std::remove_if(files.begin(), files.end(), same), files.end());
        files.push_back(current);
    };
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? input.size() : end + 1;
        const std::string_view line = input.substr(start, next - start);
        if (line.substr(0, 4) == "--- ") {
            finish();
            std::string_view path = line.substr(4);
            if (!path.empty() && path.back() == '\n') {
                path.remove_suffix(1);
            }
            current = File{std::string(path), {}};
        } else {
            current.text += line;
        }
        start = next;
    }
    finish();
    return files;
}

// A world as the game's headless runner sets one up, with services that only record.
struct FuzzWorld {
    explicit FuzzWorld(const std::vector<File>& contents) {
        auto memory = std::make_shared<tc::MemoryContentFiles>();
        for (const File& f : contents) {
            memory->Add(f.path, f.text);
        }
        files = memory;
        world.UseServices(
            {.log = log,
             .clock = std::make_shared<tc::ManualClock>(tc::LocalDateTime{2026, 3, 7, 9, 5, 0}),
             .random = std::make_shared<tc::SharedRandom>(1),
             .sound = std::make_shared<tc::RecordingSound>(),
             .haptics = std::make_shared<tc::RecordingHaptics>(),
             .analyticsEvents = std::make_shared<tc::RecordingAnalyticsEvents>(),
             .analyticsProgression = std::make_shared<tc::RecordingAnalyticsProgression>()});
        input = tc::InstallEngineSystems(world, 1).input;
        world.SetSceneSource(std::make_shared<tc::FileSceneSource>(files));
        loader = std::make_unique<tc::ContentLoader>(world, files);
    }
    int LiveObjects() const {
        int n = 0;
        world.ForEachObject([&](tc::GameObject&) {
            ++n;
            return true;
        });
        return n;
    }

    std::shared_ptr<tc::CapturingLog> log = std::make_shared<tc::CapturingLog>();
    tc::EngineWorld world;
    std::shared_ptr<tc::MemoryContentFiles> files;
    std::shared_ptr<tc::SimulatedInput> input;
    std::unique_ptr<tc::ContentLoader> loader;
};

// The game's managers read and write the save store when they wake; each run gets a fresh one.
struct FreshSaveStore {
    FreshSaveStore() {
        Forget();
        Data_LoaderController::SetPreferences(&prefs);
        Data_LoaderController::SetLog(&log);
        Data_LoaderController::Init();
    }
    ~FreshSaveStore() {
        Data_LoaderController::SetPreferences(nullptr);
        Data_LoaderController::SetLog(nullptr);
        Forget();
    }
    static void Forget() {
        Data_LoaderController::stringsDict = {};
        Data_LoaderController::integersDict = {};
        Data_LoaderController::floatsDict = {};
        Data_LoaderController::doubleDict = {};
    }
    tc::MemoryPrefs prefs;
    tc::CapturingLog log;
};

void ForgetTestTypeJournals() {
    tc::test::RtMadeComponents().clear();
    tc::test::RtLifecycle::Journal().clear();
}

void CheckFailure(const FuzzWorld& w, const std::vector<File>& files, const std::string& error,
                  std::string_view input) {
    const std::string context =
        " (error: " + Printable(error) + "; input " + Printable(input) + ")";
    if (error.empty()) {
        Fail("a failed load gave no message" + context);
    }
    if (error.find_first_of("\n\r") != std::string::npos) {
        Fail("the message of a failed load is more than one line" + context);
    }
    bool namesAFile = false;
    for (const File& f : files) {
        namesAFile = namesAFile || error.rfind(f.path + " at ", 0) == 0;
    }
    if (!namesAFile) {
        Fail("the message of a failed load does not begin with a file name" + context);
    }
    if (const int left = w.LiveObjects(); left != 0) {
        Fail("a failed load left " + std::to_string(left) + " objects in the world" + context);
    }
    for (const tc::Ref<tc::Component>& made : tc::test::RtMadeComponents()) {
        if (made) {
            Fail("a failed load left a " + std::string(made->TypeName()) + " behind" + context);
        }
    }
    for (const File& f : files) {
        if (w.loader->CachedPrefab(f.path) || w.loader->CachedAsset(f.path)) {
            Fail("a failed load left " + f.path + " in the caches" + context);
        }
    }
}

// Equal, with numbers to a relative tolerance; `at` is the JSON pointer of the first difference.
bool Near(const Json& a, const Json& b, std::string& at) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        const double scale = std::max({1.0, std::fabs(x), std::fabs(y)});
        return std::fabs(x - y) <= 1e-3 * scale;
    }
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_object()) {
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key() || !Near(ia.value(), ib.value(), at)) {
                at = tc::PointerTo("", ia.key()) + at;
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Near(a[i], b[i], at)) {
                at = tc::PointerTo("", i) + at;
                return false;
            }
        }
        return true;
    }
    return a == b;
}

void CheckRoundTrip(const std::vector<File>& files, const std::string& written,
                    std::string_view input) {
    std::vector<File> again = files;
    again.push_back({std::string(kAgainPath), written});
    ForgetTestTypeJournals();
    FreshSaveStore store;
    FuzzWorld w(again);
    const auto loaded = w.loader->LoadScene(kAgainPath);
    if (!loaded) {
        Fail("the written scene does not load again: " + Printable(loaded.error) + "; written " +
             Printable(written) + "; input " + Printable(input));
    }
    const Json first = Json::parse(written);
    const Json second = tc::SceneToJson(loaded.value, w.loader->Writer());
    std::string at;
    if (!Near(first, second, at)) {
        Fail("the written scene writes back otherwise at " + at + ": first " + Printable(written) +
             ", then " + Printable(second.dump()) + "; input " + Printable(input));
    }
}

// The content checker's way of reading a scene that fails: it lists every problem, the first of
// them the one the game reports, each a line of its own that names its file, and it leaves
// nothing behind either.
void CheckKeepGoing(const std::vector<File>& files, const std::string& error,
                    std::string_view input) {
    ForgetTestTypeJournals();
    FreshSaveStore store;
    FuzzWorld w(files);
    w.loader->SetKeepGoing(true);
    const std::string first = w.loader->LoadScene(kScenePath).error;
    if (first.empty()) {
        Fail("a scene that failed to load (" + Printable(error) +
             ") loads when read on past problems; input " + Printable(input));
    }
    if (first != error) {
        Fail("read on past problems, the first problem is " + Printable(first) + ", not " +
             Printable(error) + "; input " + Printable(input));
    }
    if (w.loader->lastErrors().empty()) {
        Fail("read on past problems, a failed load lists no problem; input " + Printable(input));
    }
    for (const tc::ContentError& e : w.loader->lastErrors()) {
        CheckFailure(w, files, e.Message(), input);
    }
}

void Run(std::string_view input) {
    const std::vector<File> files = FilesOf(input);
    std::string written;
    {
        ForgetTestTypeJournals();
        FreshSaveStore store;
        FuzzWorld w(files);
        const auto loaded = w.loader->LoadScene(kScenePath);
        const std::string& error = loaded.error;
        if (!loaded) {
            CheckFailure(w, files, error, input);
            // Nothing of the failed load lingers in the loader either: the same load fails the
            // same way.
            const std::string again = w.loader->LoadScene(kScenePath).error;
            if (again.empty()) {
                Fail("a scene that failed to load (" + Printable(error) +
                     ") loads the second time; input " + Printable(input));
            }
            if (again != error) {
                Fail("a scene that failed to load with " + Printable(error) +
                     " fails the second time with " + Printable(again) + "; input " +
                     Printable(input));
            }
            CheckFailure(w, files, again, input);
            CheckKeepGoing(files, error, input);
            ForgetTestTypeJournals();
            return;
        }
        written = tc::SceneToJson(loaded.value, w.loader->Writer()).dump();
        // Loading it again, with its prefabs and assets now cached, works as well.
        const std::string again = w.loader->LoadScene(kScenePath).error;
        if (!again.empty()) {
            Fail("a scene that loaded fails the second time: " + Printable(again) + "; input " +
                 Printable(input));
        }
        w.input->Tap({540.0f, 960.0f});
        for (int frame = 0; frame < 6; ++frame) {
            w.world.Tick(1.0f / 30.0f);
        }
    }
    // In a world of its own, so that no singleton of the first one is still registered.
    CheckRoundTrip(files, written, input);
    ForgetTestTypeJournals();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
