// The file form of curves (described in platform/curve.h).

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "platform/curve.h"

namespace tc {
namespace {

using Json = nlohmann::ordered_json;

// Reads one number of a key into `out`; returns the problem or "".
std::string Number(const Json& j, const char* name, float& out) {
    if (!j.is_number())
        return std::string("curve key ") + name + " must be a number, got " + j.type_name();
    // Read as a double so that a value such as 1e39 is still visible as too big; converting it to
    // float first would lose that.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
        return std::string("curve key ") + name + " is out of range for a float";
    out = static_cast<float>(v);
    return {};
}

// On entry `where` points at the key itself. It is extended only when a single entry or field is
// at fault, so a wrong entry count or a missing field is reported at the key.
std::string ReadKey(const Json& j, Keyframe& k, std::string& where) {
    // Both tables share one order, which is also the order of the array form: entry 2 is named
    // "inTangent" and lands in k.inTangent.
    static const char* const kNames[] = {"time", "value", "inTangent", "outTangent"};
    float* const slots[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
    if (j.is_array()) {
        // Tangents come as a pair or not at all, so three entries are refused. With two, the
        // tangents keep the values Keyframe starts with.
        if (j.size() != 2 && j.size() != 4)
            return "curve key must be [time, value] or [time, value, inTangent, outTangent], got " +
                   std::to_string(j.size()) + " entries";
        for (std::size_t i = 0; i < j.size(); ++i)
            if (std::string problem = Number(j[i], kNames[i], *slots[i]); !problem.empty()) {
                where = PointerTo(where, i);
                return problem;
            }
        return {};
    }
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            int slot = -1;
            for (int i = 0; i < 4; ++i)
                if (it.key() == kNames[i])
                    slot = i;
            if (slot < 0) {
                where = PointerTo(where, it.key());
                return "unknown curve key field \"" + it.key() +
                       "\" (expected time, value, inTangent, outTangent)";
            }
            if (std::string problem = Number(*it, kNames[slot], *slots[slot]); !problem.empty()) {
                where = PointerTo(where, it.key());
                return problem;
            }
        }
        // Tested after the loop, so the fields may come in any order; the tangents may be left out
        // singly here, unlike in the array form.
        if (!j.contains("time") || !j.contains("value"))
            return "curve key needs both \"time\" and \"value\"";
        return {};
    }
    return std::string("curve key must be an array or an object, got ") + j.type_name();
}

}  // namespace

// Returns the problem, or an empty string on success, with `where` then empty too. `out` is
// written only after every key has been read, so a failed read leaves the old curve whole.
std::string AnimationCurve::ReadJson(AnimationCurve& out, const Json& j, std::string& where) {
    where.clear();
    // Points at the bare value or at its "keys" member, so one loop below serves both forms.
    const Json* list = &j;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "keys") {
                where = PointerTo("", it.key());
                return "unknown curve field \"" + it.key() + "\" (expected keys)";
            }
        if (!j.contains("keys"))
            return "a curve object needs a \"keys\" list";
        list = &j["keys"];
        where = "/keys";
    }
    if (!list->is_array())
        return std::string("a curve must be a list of keys, got ") + list->type_name();

    std::vector<Keyframe> keys(list->size());
    // Kept apart because `where` is rewritten for each key and ReadKey may extend it; building on
    // `where` itself would pile up the indices of earlier keys.
    const std::string base = where;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        where = PointerTo(base, i);
        if (std::string problem = ReadKey((*list)[i], keys[i], where); !problem.empty())
            return problem;
    }
    where.clear();
    out.SetKeys(std::move(keys));
    return {};
}

void AnimationCurve::WriteJson(const AnimationCurve& curve, Json& out) {
    Json keys = Json::array();
    // Writes four numbers for each key, zero tangents included, which ReadKey accepts as its long
    // array form.
    for (const Keyframe& k : curve.keys())
        keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    out = Json{{"keys", std::move(keys)}};
}

}  // namespace tc
