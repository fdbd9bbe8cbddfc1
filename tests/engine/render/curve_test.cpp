// Keyframed curves: Hermite segments, clamping, and their file form.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/reflect/reflection_json.h"
#include "platform/curve.h"

namespace tc {
namespace {

// Keys are written as time, value, in tangent, out tangent. The expected values are worked out by
// hand: for "flat quarter" the time is 1/4 of the way, 3 * 0.0625 - 2 * 0.015625 = 0.15625, and
// times 10 that is 1.5625.
TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutside) {
    const AnimationCurve empty;
    const AnimationCurve single({{2.0f, 7.0f, 5.0f, 5.0f}});
    // Slope 2 on both keys: the cubic must collapse to the straight line 1 + 2 (t - 1).
    const AnimationCurve line({{1.0f, 1.0f, 2.0f, 2.0f}, {3.0f, 5.0f, 2.0f, 2.0f}});
    // Flat tangents: smoothstep from 0 to 10 over [0, 4].
    const AnimationCurve flat({{0.0f, 0.0f, 0.0f, 0.0f}, {4.0f, 10.0f, 0.0f, 0.0f}});
    // Slopes scale with the segment length: out 1 at (0, 0), in 1 at (2, 0) gives
    // h10 * 2 + h11 * 2 at the middle = 0.25 - 0.25 = 0; at a quarter 2 * (0.140625 - 0.046875).
    const AnimationCurve bump({{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f, 0.0f}});
    // Three keys, the middle one a peak; keys given out of order are sorted.
    const AnimationCurve peak(
        {{2.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // An infinite out tangent turns the segment into a step: the value stays 1 until time 1, then
    // is 3. Put through the cubic it would give infinity or NaN, so Evaluate has to treat it
    // apart.
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 3.0f, 0.0f, 0.0f}});

    const struct {
        const char* name;
        const AnimationCurve& curve;
        float t;
        float value;
    } table[] = {
        {"empty is 0", empty, 0.0f, 0.0f},
        {"empty is 0 anywhere", empty, -13.0f, 0.0f},
        {"one key is constant before", single, -5.0f, 7.0f},
        {"one key is constant after", single, 50.0f, 7.0f},
        {"line at first key", line, 1.0f, 1.0f},
        {"line inside", line, 1.5f, 2.0f},
        {"line middle", line, 2.0f, 3.0f},
        {"line near end", line, 2.9f, 4.8f},
        {"line at last key", line, 3.0f, 5.0f},
        {"clamped before the first key", line, 0.0f, 1.0f},
        {"clamped after the last key", line, 9.0f, 5.0f},
        {"flat quarter", flat, 1.0f, 1.5625f},
        {"flat middle", flat, 2.0f, 5.0f},
        {"flat three quarters", flat, 3.0f, 8.4375f},
        {"tangents scale with span, middle", bump, 1.0f, 0.0f},
        {"tangents scale with span, quarter", bump, 0.5f, 0.1875f},
        {"sorted peak", peak, 1.0f, 1.0f},
        {"sorted peak, falling side", peak, 1.5f, 0.5f},
        {"sorted peak, end", peak, 2.0f, 0.0f},
        {"infinite tangent steps", step, 0.99f, 1.0f},
        {"step reaches the next key", step, 1.0f, 3.0f},
    };
    for (const auto& t : table)
        EXPECT_NEAR(t.curve.Evaluate(t.t), t.value, 1e-5f) << t.name;
    // NaN compares as neither before nor after a key, yet the result must still be a number: here
    // the first key's value, 1.
    EXPECT_EQ(line.Evaluate(std::nanf("")), 1.0f);
}

TEST(AnimationCurve, KeysAtTheSameTimeJumpWithoutDividingByZero) {
    // The second and third keys share time 1, so the segment between them has length 0, and the
    // share (t - start) / length would be 0 / 0.
    const AnimationCurve jump({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}});
    EXPECT_NEAR(jump.Evaluate(0.999f), 0.0f, 1e-4f);
    // At the shared time the later of the two keys counts, so the result is 5 and not 0.
    EXPECT_EQ(jump.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(jump.Evaluate(1.5f), 5.0f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    // A straight line from (0, 0) to (2, 2), which has the value 1 at time 1 until a key of value
    // 5 is put there.
    AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f);
    c.AddKey({1.0f, 5.0f});
    ASSERT_EQ(c.length(), 3);
    // Simply appended, the new key would sit at index 2, behind the one at time 2.
    EXPECT_EQ(c.keys()[1].time, 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

// A record holding a curve, read the way scene files are read.
struct Shaped {
    float speed = 0.0f;
    AnimationCurve shape;
    // These names are the JSON fields, and "shape" is also the first part of the places that
    // BrokenCurvesNameTheWrongPlace expects.
    static void Reflect(Reflector& r) {
        r.Field("speed", &Shaped::speed);
        r.Field("shape", &Shaped::shape);
    }
};

// JsonFieldReader needs a source for references. Shaped has no field that refers to an object,
// prefab or asset, so lookups that find nothing are enough.
class NoReferences final : public ReferenceSource {
  public:
    ResultOf<GameObject*> FindObject(std::string_view) override {
        return ResultOf<GameObject*>::Failed("no objects here");
    }
    GameObject* LoadPrefab(std::string_view, ContentError&) override { return nullptr; }
    std::shared_ptr<const Asset> LoadAsset(std::string_view, ContentError&) override {
        return nullptr;
    }
};

TEST(CurveFile, ReadsEveryAcceptedForm) {
    // The texts below leave out the first key's tangents in three forms, which must then read as
    // 0. The last two forms list the key at time 2 first, so they match only if reading sorts the
    // keys.
    const AnimationCurve expected({{0.0f, 1.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.5f, -0.5f}});
    const char* forms[] = {
        R"([[0, 1], [2, 3, 0.5, -0.5]])",
        R"({"keys": [[0, 1, 0, 0], [2, 3, 0.5, -0.5]]})",
        R"([{"time": 2, "value": 3, "inTangent": 0.5, "outTangent": -0.5}, {"time": 0, "value": 1}])",
        R"({"keys": [[2, 3, 0.5, -0.5], {"value": 1, "time": 0}]})",
    };
    for (const char* text : forms) {
        SCOPED_TRACE(text);
        NoReferences refs;
        JsonFieldReader reader("test.json", refs);
        Shaped record;
        const Json file = {{"speed", 2}, {"shape", Json::parse(text)}};
        ASSERT_TRUE(reader.ReadValue(detail::Describe<Shaped>(), &record, file, ""))
            << reader.error().Message();
        EXPECT_EQ(record.shape, expected);
    }

    // What is written reads back the same.
    Shaped original;
    original.shape = expected;
    const Json written = JsonFieldWriter().WriteValue(detail::Describe<Shaped>(), &original);
    // Of the two accepted layouts the writer uses the object with "keys", not the bare list.
    EXPECT_TRUE(written["shape"].contains("keys"));
    Shaped back;
    NoReferences refs;
    JsonFieldReader reader("test.json", refs);
    ASSERT_TRUE(reader.ReadValue(detail::Describe<Shaped>(), &back, written, ""));
    EXPECT_EQ(back.shape, expected);
}

// The expected place is as deep as the fault can be pinned down. In [[0, 1], [2]] the second key
// as a whole is too short, giving /shape/1; in [[0, "one"]] a single element has the wrong type,
// giving /shape/0/1. A missing field is reported at its key, an unknown one under its own name.
// 1e300 is valid JSON but exceeds the largest float, about 3.4e38.
TEST(CurveFile, BrokenCurvesNameTheWrongPlace) {
    const struct {
        const char* text;
        const char* pointer;
    } table[] = {
        {R"(5)", "/shape"},
        {R"("linear")", "/shape"},
        {R"({"points": []})", "/shape/points"},
        {R"({})", "/shape"},
        {R"({"keys": 3})", "/shape/keys"},
        {R"([[0, 1], [2]])", "/shape/1"},
        {R"([[0, 1, 2]])", "/shape/0"},
        {R"([[0, "one"]])", "/shape/0/1"},
        {R"({"keys": [[0, 0], [1, 1, null, 0]]})", "/shape/keys/1/2"},
        {R"([{"time": 0}])", "/shape/0"},
        {R"([{"time": 0, "value": 1, "slope": 2}])", "/shape/0/slope"},
        {R"([{"time": 0, "value": true}])", "/shape/0/value"},
        {R"([[1e300, 0]])", "/shape/0/0"},
        {R"(["key"])", "/shape/0"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.text);
        NoReferences refs;
        JsonFieldReader reader("scenes/Dive.json", refs);
        Shaped record;
        // Differs from what the texts describe, so a partly read curve would show up in the last
        // check.
        record.shape = AnimationCurve::Constant(4.0f);
        const Json file = {{"shape", Json::parse(t.text)}};
        EXPECT_FALSE(reader.ReadValue(detail::Describe<Shaped>(), &record, file, ""));
        EXPECT_EQ(reader.error().file, "scenes/Dive.json");
        EXPECT_EQ(reader.error().pointer, t.pointer);
        EXPECT_FALSE(reader.error().problem.empty());
        // A broken curve leaves the one that was there.
        EXPECT_EQ(record.shape, AnimationCurve::Constant(4.0f));
    }
}

}  // namespace
}  // namespace tc
