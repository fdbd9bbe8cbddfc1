#pragma once
// Keyframed curves of one float, as the designer draws them (rope shape, animation clips).
//
// Between two keys the curve is a cubic Hermite segment through both values, leaving the
// first key with its outTangent and arriving at the second with its inTangent (slopes in
// value per unit of time). Outside the key range the curve holds the first or the last value;
// a curve with one key is that constant, and an empty curve is 0 everywhere. A non-finite
// tangent on either side makes the segment a step that holds the left key's value.
//
// In scene and asset files a curve is a list of keys, either bare or as {"keys": [...]}; each key
// is [time, value] (flat tangents), [time, value, inTangent, outTangent], or an object with
// those names ("time" and "value" required):
//   "shape": [[0, 0], [0.5, 1, 0, 0], [1, 0]]
//   "shape": {"keys": [{"time": 0, "value": 0, "outTangent": 2}, [1, 1, 0, 0]]}
// Keys may come in any order. Curves are written back as {"keys": [[t, v, inT, outT], ...]}.

#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tc {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(keys); }
    explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    // A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, smooth in between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value) { return AnimationCurve({{0.0f, value}}); }

    float Evaluate(float time) const;

    // Keys are kept in time order; keys with equal times keep the order they were given in.
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    void AddKey(const Keyframe& key);
    bool empty() const { return keys_.empty(); }
    int length() const { return static_cast<int>(keys_.size()); }

    bool operator==(const AnimationCurve& other) const;

    // The file form above, for the scene and asset loader. ReadJson returns "" or the problem,
    // with `where` set to the JSON pointer of the bad part, relative to the curve.
    static std::string ReadJson(AnimationCurve& out, const nlohmann::ordered_json& j,
                                std::string& where);
    static void WriteJson(const AnimationCurve& curve, nlohmann::ordered_json& out);

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace tc
