#include "engine/render/curve_json.h"

#include <cmath>

namespace tc {
namespace {

float Number(const nlohmann::json& j, const std::string& where, const char* name) {
    if (!j.is_number())
        throw CurveFormatError(where, std::string("curve key ") + name + " must be a number, got " +
                                          j.type_name());
    const double v = j.get<double>();
    if (!std::isfinite(v))
        throw CurveFormatError(where, std::string("curve key ") + name + " is not finite");
    return static_cast<float>(v);
}

Keyframe KeyFromJson(const nlohmann::json& j, const std::string& where) {
    Keyframe k;
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4)
            throw CurveFormatError(where, "curve key must be [time, value] or [time, value, "
                                          "inTangent, outTangent], got " +
                                              std::to_string(j.size()) + " entries");
        k.time = Number(j[0], where + "/0", "time");
        k.value = Number(j[1], where + "/1", "value");
        if (j.size() == 4) {
            k.inTangent = Number(j[2], where + "/2", "inTangent");
            k.outTangent = Number(j[3], where + "/3", "outTangent");
        }
        return k;
    }
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string at = where + "/" + key;
            if (key == "time")
                k.time = Number(*it, at, "time");
            else if (key == "value")
                k.value = Number(*it, at, "value");
            else if (key == "inTangent")
                k.inTangent = Number(*it, at, "inTangent");
            else if (key == "outTangent")
                k.outTangent = Number(*it, at, "outTangent");
            else
                throw CurveFormatError(at, "unknown curve key field \"" + key +
                                               "\" (expected time, value, inTangent, outTangent)");
        }
        if (!j.contains("time") || !j.contains("value"))
            throw CurveFormatError(where, "curve key needs both \"time\" and \"value\"");
        return k;
    }
    throw CurveFormatError(where, std::string("curve key must be an array or an object, got ") +
                                      j.type_name());
}

}  // namespace

AnimationCurve CurveFromJson(const nlohmann::json& j) {
    const nlohmann::json* list = &j;
    std::string prefix;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "keys")
                throw CurveFormatError("/" + it.key(),
                                       "unknown curve field \"" + it.key() + "\" (expected keys)");
        if (!j.contains("keys")) throw CurveFormatError("", "curve object needs a \"keys\" list");
        list = &j["keys"];
        prefix = "/keys";
    }
    if (!list->is_array())
        throw CurveFormatError(prefix, std::string("curve must be a list of keys, got ") +
                                           list->type_name());
    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i)
        keys.push_back(KeyFromJson((*list)[i], prefix + "/" + std::to_string(i)));
    return AnimationCurve(std::move(keys));
}

nlohmann::json CurveToJson(const AnimationCurve& curve) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : curve.keys())
        keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return {{"keys", std::move(keys)}};
}

}  // namespace tc
