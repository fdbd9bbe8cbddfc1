// Per-frame costs of the look: the rope samples five curves and two noise values per point
// (100 points a frame), the dive camera evaluates its path once a frame, the brain blends shots.

#include <vector>

#include <benchmark/benchmark.h>

#include "platform/camera_blend.h"
#include "platform/curve.h"
#include "platform/dolly_path.h"
#include "platform/noise.h"

namespace {

// Times curve, noise, path and camera blender calls, each in a benchmark of its own with no state
// shared between them. The curve, noise and path evaluations advance their argument on each pass
// so that calls do not repeat one point, while the path build and the blender get the same input
// every time.
void BM_CurveEvaluate(benchmark::State& state) {
    std::vector<tc::Keyframe> keys;
    for (int i = 0; i < state.range(0); ++i)
        keys.push_back({static_cast<float>(i), static_cast<float>(i % 3), 0.5f, -0.5f});
    const tc::AnimationCurve curve(keys);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 0.37f;
        if (t > static_cast<float>(state.range(0)))
            t = 0.0f;
    }
}
BENCHMARK(BM_CurveEvaluate)->Arg(2)->Arg(8)->Arg(64);

void BM_Perlin(benchmark::State& state) {
    float k = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tc::Perlin(0.0f, k));
        k += 0.0025f;
    }
}
BENCHMARK(BM_Perlin);

void BM_PathEvaluate(benchmark::State& state) {
    // Built once outside the loop, so only evaluation is timed; BM_PathBuild times the
    // construction.
    const tc::CatmullRomPath path({{0, 10, 0}, {2, 8, 3}, {3, 2, 6}, {3, -4, 9}, {2, -6, 12}});
    float u = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.EvaluatePosition(u));
        u += 0.011f;
        // Steps of 0.011 give 91 samples from 0 to 0.99 before the next, 1.001, goes back to the
        // start.
        if (u > 1.0f)
            u = 0.0f;
    }
}
BENCHMARK(BM_PathEvaluate);

void BM_PathBuild(benchmark::State& state) {
    const std::vector<glm::vec3> points = {{0, 10, 0}, {2, 8, 3}, {3, 2, 6}, {3, -4, 9}};
    // The path is a temporary, so each pass pays for destroying it as well as building it.
    for (auto _ : state)
        benchmark::DoNotOptimize(tc::CatmullRomPath(points));
}
BENCHMARK(BM_PathBuild);

void BM_BlenderUpdate(benchmark::State& state) {
    std::vector<tc::CameraShot> shots = {
        {1, "ship", 10, {}}, {2, "glide", 20, {}}, {3, "diver", 15, {}}, {4, "fx", 5, {}}};
    const std::vector<tc::CameraBlendOverride> rules = {{"ship", "glide", 0.5f}};
    // One blender serves all passes, so whatever it keeps between updates carries over.
    tc::CameraBlender blender;
    for (auto _ : state)
        benchmark::DoNotOptimize(blender.Update(0.016f, shots, 2.0f, rules));
}
BENCHMARK(BM_BlenderUpdate);

}  // namespace
