/*
 * Turns the JSON text of a generated picture into a GeneratedPicture, or into a message and a
 * pointer to the bad member. ParseGeneratedPicture walks the members and hands colours and numbers
 * to small readers, which return an empty string when the value is good. The first problem ends
 * the walk, and the caller's picture is replaced only after every member has passed.
 */
#include "engine/ui/picture_description.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace tc {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxLabel = 16;  // a word on a button, not a paragraph

// A failure at a later element leaves the earlier ones already written to `out`. The caller passes
// a field of its local picture, which is dropped on failure.
std::string ReadColor(const Json& v, glm::vec4& out) {
    if (!v.is_array() || v.size() != 4)
        return "expected an array of 4 numbers [r, g, b, a]";
    for (std::size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number())
            return "expected an array of 4 numbers [r, g, b, a]";
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return {};
}

// A limit as a designer writes it: "0.5", "200".
std::string LimitText(float v) {
    // std::to_string writes six decimals: "0.500000" is cut to "0.5", and "200.000000" to "200."
    // and then "200". The decimal point stops the trimming before it reaches the zeros of the
    // whole part.
    std::string t = std::to_string(v);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.')
        t.pop_back();
    return t;
}

std::string ReadNumber(const Json& v, float lo, float hi, float& out) {
    if (!v.is_number())
        return "expected a number";
    // The range is checked in double, before narrowing: 0.500000001 is refused for a limit of 0.5,
    // though as a float it would round to exactly 0.5.
    const double f = v.get<double>();
    if (!(f >= lo && f <= hi))
        return "must be from " + LimitText(lo) + " to " + LimitText(hi);
    out = static_cast<float>(f);
    return {};
}

}  // namespace

std::string ParseGeneratedPicture(std::string_view jsonText, GeneratedPicture& out,
                                  std::string& pointer) {
    pointer.clear();
    // With exceptions turned off, malformed text gives a discarded value, which is not an object.
    // Syntax errors and other top-level types therefore share one message, with the pointer left
    // empty.
    const Json j = Json::parse(jsonText, nullptr, false);
    if (!j.is_object())
        return "a picture file holds {\"shape\": ..., \"color\": [r, g, b, a], ...}";
    // Starts from the struct's defaults, so a member absent from the file keeps its default value.
    GeneratedPicture p;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        std::string problem;
        if (key == "shape") {
            const std::string shape = it->is_string() ? it->get<std::string>() : "";
            if (shape == "rect")
                p.shape = GeneratedPicture::Shape::Rect;
            else if (shape == "roundedRect")
                p.shape = GeneratedPicture::Shape::RoundedRect;
            else if (shape == "circle")
                p.shape = GeneratedPicture::Shape::Circle;
            else
                problem = "expected one of rect, roundedRect, circle";
        } else if (key == "color") {
            problem = ReadColor(*it, p.color);
        } else if (key == "borderColor") {
            problem = ReadColor(*it, p.borderColor);
        } else if (key == "radius") {
            problem = ReadNumber(*it, 0.0f, 0.5f, p.radius);
        } else if (key == "border") {
            problem = ReadNumber(*it, 0.0f, 200.0f, p.border);
        } else if (key == "shade") {
            problem = ReadNumber(*it, 0.0f, 1.0f, p.shade);
        } else if (key == "label") {
            // The type is tested first because get<std::string>() throws on any other type.
            if (!it->is_string() || it->get<std::string>().size() > kMaxLabel)
                problem = "expected a text of at most " + std::to_string(kMaxLabel) + " characters";
            else
                p.label = it->get<std::string>();
        } else if (key == "labelColor") {
            problem = ReadColor(*it, p.labelColor);
        } else {
            problem =
                "unknown field \"" + OnOneLine(key) +
                "\" (known: shape, color, radius, border, borderColor, shade, label, labelColor)";
        }
        // nlohmann::json keeps object members sorted by name, so with several bad members the one
        // reported is first by name, not by place in the file: "border" comes before "shape".
        if (!problem.empty()) {
            // The member's name as a JSON pointer token ('~' and '/' escaped).
            std::string token;
            // Escaping one character at a time keeps an added '~' from being escaped again:
            // "a/b~c" becomes "a~1b~0c".
            for (char c : key)
                token += c == '~'   ? std::string("~0")
                         : c == '/' ? std::string("~1")
                                    : std::string(1, c);
            pointer = "/" + OnOneLine(token);
            return problem;
        }
    }
    out = p;
    return {};
}

}  // namespace tc
