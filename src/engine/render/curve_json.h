#pragma once
// Curves in scene and asset files.
//
// Accepted forms (tangents default to 0 when a key gives only time and value):
//   [[0, 0], [1, 2, 0.5, 0.5]]                       bare list of keys
//   {"keys": [[0, 0, 0, 0], ...]}                     wrapped list
//   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]   keys as objects
// Written back as {"keys": [[t, v, inT, outT], ...]}.
//
// A malformed curve throws CurveFormatError whose message names the key that is wrong and
// what was expected; the scene loader adds the file and the JSON pointer of the field.

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/curve.h"

namespace tc {

class CurveFormatError : public std::runtime_error {
public:
    // `where` is a JSON pointer relative to the curve value, e.g. "/keys/2/1".
    CurveFormatError(std::string where, const std::string& what)
        : std::runtime_error(what), where_(std::move(where)) {}
    const std::string& where() const { return where_; }

private:
    std::string where_;
};

AnimationCurve CurveFromJson(const nlohmann::json& j);
nlohmann::json CurveToJson(const AnimationCurve& curve);

// nlohmann's hooks, so `j.get<AnimationCurve>()` and `json j = curve` work.
inline void from_json(const nlohmann::json& j, AnimationCurve& curve) { curve = CurveFromJson(j); }
inline void to_json(nlohmann::json& j, const AnimationCurve& curve) { j = CurveToJson(curve); }

}  // namespace tc
