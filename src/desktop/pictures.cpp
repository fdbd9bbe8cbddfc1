/*
 * Turns a picture name into a cached Picture: Get checks the name, tries a JSON description, then
 * a PNG, and keeps the outcome, failures included. The parsing helpers return a problem as text,
 * with an empty string for success, and Get hands problems to Fail to be counted and logged. The
 * destructor deletes textures through GL, so the library has to be destroyed while the context
 * still exists.
 */
#include "desktop/pictures.h"

#include <fstream>
#include <sstream>

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "desktop/gl.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace tc::desktop {

namespace {

// Compares against ASCII ranges, so the locale plays no part. Dots and slashes fail: "../a" is
// refused at its first character.
bool IsPlainName(std::string_view name) {
    if (name.empty())
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// False means the file could not be opened, and out is then untouched. An empty file succeeds with
// empty text, which the JSON parser afterwards rejects.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// The key must exist, since at() throws otherwise; the caller passes keys it has just met.
// Components are stored as they are read, so a bad third one leaves the first two changed in out.
std::string ReadColor(const nlohmann::json& j, const char* key, glm::vec4& out) {
    const auto& v = j.at(key);
    if (!v.is_array() || v.size() != 4)
        return std::string("at /") + key + ": expected [r, g, b, a]";
    for (std::size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number())
            return std::string("at /") + key + "/" + std::to_string(i) + ": expected a number";
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return {};
}

std::string ReadNumber(const nlohmann::json& j, const char* key, float lo, float hi, float& out) {
    const auto& v = j.at(key);
    if (!v.is_number())
        return std::string("at /") + key + ": expected a number";
    const float f = v.get<float>();
    // Both ends are allowed: a radius of 0.5 passes, 0.51 does not. The negated form also turns
    // away NaN.
    if (!(f >= lo && f <= hi))
        return std::string("at /") + key + ": must be from " + std::to_string(lo) + " to " +
               std::to_string(hi);
    out = f;
    return {};
}

}  // namespace

std::string ParseGeneratedPicture(std::string_view jsonText, GeneratedPicture& out) {
    // The false switches exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded())
        return "not valid JSON";
    if (!j.is_object())
        return "the top level must be an object";
    // Filled aside and copied to out only at the end, so a problem leaves out as it was. Absent
    // keys keep their defaults: {} gives a white rounded rectangle.
    GeneratedPicture p;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        std::string problem;
        if (key == "shape") {
            // A value that is not a string becomes empty and ends in the same error as an unknown
            // shape.
            const std::string shape = it->is_string() ? it->get<std::string>() : "";
            if (shape == "rect")
                p.shape = GeneratedPicture::Shape::Rect;
            else if (shape == "roundedRect")
                p.shape = GeneratedPicture::Shape::RoundedRect;
            else if (shape == "circle")
                p.shape = GeneratedPicture::Shape::Circle;
            else
                problem = "at /shape: expected \"rect\", \"roundedRect\" or \"circle\"";
        } else if (key == "color") {
            problem = ReadColor(j, "color", p.color);
        } else if (key == "borderColor") {
            problem = ReadColor(j, "borderColor", p.borderColor);
        } else if (key == "radius") {
            problem = ReadNumber(j, "radius", 0.0f, 0.5f, p.radius);
        } else if (key == "border") {
            problem = ReadNumber(j, "border", 0.0f, 200.0f, p.border);
        } else if (key == "shade") {
            problem = ReadNumber(j, "shade", 0.0f, 1.0f, p.shade);
        } else {
            problem = "at /" + OnOneLine(key) +
                      ": unknown field (known: shape, color, radius, border, borderColor, shade)";
        }
        // The first problem ends the reading. The library iterates keys in sorted order, so that
        // is the alphabetically first bad key, not the first in the file.
        if (!problem.empty())
            return problem;
    }
    out = p;
    return {};
}

PictureLibrary::~PictureLibrary() {
    for (auto& [name, picture] : cache_)
        if (picture.texture)
            glDeleteTextures(1, &picture.texture);
}

void PictureLibrary::Fail(const std::string& problem, const GameObject* user) {
    // Counted even when there is no log to write to.
    ++errors_;
    if (log_)
        log_->Error("broken content: " + problem, user);
}

const Picture& PictureLibrary::Get(const std::string& name, const GameObject* user) {
    auto found = cache_.find(name);
    // Failures are found here too, which is why a bad name is reported once, with the first object
    // that asked for it.
    if (found != cache_.end())
        return found->second;
    // Stored before loading, so each return below hands out the cached entry. A std::map never
    // moves its entries, so the reference survives later insertions.
    Picture& picture = cache_[name];
    if (!IsPlainName(name)) {
        picture.missing = true;
        Fail("picture name \"" + OnOneLine(name) + "\" is not a plain name ([A-Za-z0-9_-]+)", user);
        return picture;
    }
    const std::string base = contentDir_ + "/ui/" + name;
    std::string text;
    // The description wins when both files exist, and a broken one does not fall back to the PNG.
    if (ReadFile(base + ".json", text)) {
        GeneratedPicture generated;
        std::string problem = ParseGeneratedPicture(text, generated);
        if (problem.empty()) {
            picture.generated = generated;
        } else {
            picture.missing = true;
            Fail("ui/" + name + ".json " + problem, user);
        }
        return picture;
    }
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, matching the upload format below; channels
    // receives the file's own count.
    unsigned char* pixels = stbi_load((base + ".png").c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        picture.missing = true;
        Fail("missing picture \"" + name + "\" (neither ui/" + name + ".png nor ui/" + name +
                 ".json in the content folder)",
             user);
        return picture;
    }
    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are uploaded, and GL's default minifying filter would need them for the texture
    // to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace tc::desktop
