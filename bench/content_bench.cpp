// Cost of Instantiate for a fish-sized template (the spawner makes dozens per room change) and
// of loading a scene file of many objects.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/content_files.h"
#include "engine/content/content_loader.h"
#include "engine/world/engine_world.h"
#include "platform/reflect.h"

namespace {

// Holds one field of each kind the loader has to fill: numbers, text, a list of vectors and
// references to a transform and an object. It overrides no frame hook, so ticking the world runs
// no code of its own.
class BenchSwimmer final : public tc::Component {
  public:
    TC_COMPONENT(BenchSwimmer)
    float speed = 1.0f;
    std::int32_t multipleCoin = 1;
    std::string idFish;
    std::vector<glm::vec3> targets;
    tc::Ref<tc::Transform> body;
    tc::Ref<tc::GameObject> self;
    // The names given here are the JSON keys used in the texts below, so renaming one means
    // changing kFish and the scene text too. Neither text sets multipleCoin.
    static void Reflect(tc::Reflector& r) {
        r.Field("speed", &BenchSwimmer::speed)
            .Field("multipleCoin", &BenchSwimmer::multipleCoin)
            .Field("idFish", &BenchSwimmer::idFish)
            .Field("targets", &BenchSwimmer::targets)
            .Field("body", &BenchSwimmer::body)
            .Field("self", &BenchSwimmer::self);
    }
};
TC_REGISTER_COMPONENT(BenchSwimmer);

// Both references point inside the template itself, at its root and at the child Body. One copy is
// three objects deep: Fish, Body, Tail.
const char* kFish = R"({"name": "Fish", "tag": "Fish",
  "components": [{"type": "BenchSwimmer", "speed": 2.5, "idFish": "tuna",
                  "targets": [[0, 0, 1], [1, 0, 0], [0, 1, 0]],
                  "body": {"ref": "Fish/Body"}, "self": {"ref": "Fish"}}],
  "children": [{"name": "Body", "children": [{"name": "Tail"}]}]})";

// The prefab is parsed once, before the loop, so the time covers copying and destroying but no
// JSON.
void BM_InstantiateFish(benchmark::State& state) {
    tc::EngineWorld world;
    auto files = std::make_shared<tc::MemoryContentFiles>();
    files->Add("prefabs/fish.json", kFish);
    tc::ContentLoader loader(world, files);
    const tc::ResultOf<tc::GameObject*> fish = loader.LoadPrefab("prefabs/fish.json");
    if (!fish) {
        state.SkipWithError(fish.error.c_str());
        return;
    }
    int made = 0;
    for (auto _ : state) {
        tc::GameObject& copy = world.Instantiate(*fish.value);
        benchmark::DoNotOptimize(&copy);
        world.Destroy(copy);
        // The count goes up before the test, so the first tick follows the 256th copy. The tick is
        // timed too, its cost spread over 256 copies.
        if (++made % 256 == 0)
            world.Tick(0.02f);  // let the destroys and their memory go
    }
}
BENCHMARK(BM_InstantiateFish);

// The text is built once, outside the time. World and loader are new in each iteration, so objects
// don't pile up, and their set-up and teardown count in the result.
void BM_LoadScene(benchmark::State& state) {
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < state.range(0); ++i) {
        if (i)
            scene += ",";
        // The index makes each root name unique (F0, F1, ...), so each "self" reference names its
        // own object.
        scene += R"({"name": "F)" + std::to_string(i) +
                 R"(", "components": [{"type": "BenchSwimmer", "idFish": "cod",
                     "targets": [[0, 0, 1]], "self": {"ref": "F)" +
                 std::to_string(i) + R"("}}], "children": [{"name": "Body"}]})";
    }
    scene += "]}";
    auto files = std::make_shared<tc::MemoryContentFiles>();
    files->Add("scenes/many.json", scene);
    for (auto _ : state) {
        tc::EngineWorld world;
        tc::ContentLoader loader(world, files);
        if (const auto loaded = loader.LoadScene("scenes/many.json"); !loaded)
            state.SkipWithError(loaded.error.c_str());
    }
    // One item is a root with its Body child: 10 iterations at 300 count as 3,000 items, which
    // makes the sizes comparable per object.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000);

}  // namespace
