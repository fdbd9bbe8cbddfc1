#include "desktop/pictures.h"

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "desktop/gl.h"
#include "engine/content/content_files.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace tc::desktop {

namespace {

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

unsigned MakeTexture(const unsigned char* rgba, int w, int h) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

std::string ReadColor(const nlohmann::json& v, const std::string& key, glm::vec4& out) {
    if (!v.is_array() || v.size() != 4)
        return "at /" + key + ": expected [r, g, b, a]";
    for (std::size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number())
            return "at /" + key + "/" + std::to_string(i) + ": expected a number";
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return {};
}

// A limit as a designer writes it: "0.5", "200".
std::string LimitText(float v) {
    std::string t = std::to_string(v);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.')
        t.pop_back();
    return t;
}

std::string ReadNumber(const nlohmann::json& v, const std::string& key, float lo, float hi,
                       float& out) {
    if (!v.is_number())
        return "at /" + key + ": expected a number";
    const double f = v.get<double>();
    if (!(f >= lo && f <= hi))
        return "at /" + key + ": must be from " + LimitText(lo) + " to " + LimitText(hi);
    out = static_cast<float>(f);
    return {};
}

}  // namespace

std::string ParseGeneratedPicture(std::string_view jsonText, GeneratedPicture& out) {
    const nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded())
        return "not valid JSON";
    if (!j.is_object())
        return "the top level must be an object";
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
                problem = "at /shape: expected \"rect\", \"roundedRect\" or \"circle\"";
        } else if (key == "color") {
            problem = ReadColor(*it, key, p.color);
        } else if (key == "borderColor") {
            problem = ReadColor(*it, key, p.borderColor);
        } else if (key == "radius") {
            problem = ReadNumber(*it, key, 0.0f, 0.5f, p.radius);
        } else if (key == "border") {
            problem = ReadNumber(*it, key, 0.0f, 200.0f, p.border);
        } else if (key == "shade") {
            problem = ReadNumber(*it, key, 0.0f, 1.0f, p.shade);
        } else {
            problem = "at /" + OnOneLine(key) +
                      ": unknown field (known: shape, color, radius, border, borderColor, shade)";
        }
        if (!problem.empty())
            return problem;
    }
    out = p;
    return {};
}

PictureLibrary::PictureLibrary(std::shared_ptr<const ContentFiles> files, Log* log)
    : files_(std::move(files)), log_(log) {}

PictureLibrary::~PictureLibrary() {
    for (auto& [name, picture] : cache_) {
        if (picture.texture)
            glDeleteTextures(1, &picture.texture);
    }
}

void PictureLibrary::Fail(const std::string& problem, const GameObject* user) {
    ++errors_;
    if (log_)
        log_->Error("broken content: " + problem, user);
}

const Picture& PictureLibrary::Get(const std::string& name, const GameObject* user) {
    auto found = cache_.find(name);
    if (found != cache_.end())
        return found->second;
    Picture& picture = cache_[name];
    if (!IsPlainName(name)) {
        picture.missing = true;
        Fail("picture name \"" + OnOneLine(name) + "\" is not a plain name ([A-Za-z0-9_-]+)", user);
        return picture;
    }
    const std::string description = "ui/" + name + ".json";
    if (const std::optional<std::string> text = files_->Read(description)) {
        GeneratedPicture generated;
        if (std::string problem = ParseGeneratedPicture(*text, generated); problem.empty()) {
            picture.generated = generated;
        } else {
            picture.missing = true;
            Fail(description + " " + problem, user);
        }
        return picture;
    }
    const std::string file = "ui/" + name + ".png";
    const std::optional<std::string> bytes = files_->Read(file);
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels =
        bytes ? stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                                      static_cast<int>(bytes->size()), &w, &h, &channels, 4)
              : nullptr;
    if (!pixels) {
        picture.missing = true;
        Fail(bytes ? file + ": not a picture stb_image can read (" + stbi_failure_reason() + ")"
                   : "missing picture \"" + name + "\" (neither " + description + " nor " + file +
                         " in the content folder)",
             user);
        return picture;
    }
    picture.texture = MakeTexture(pixels, w, h);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace tc::desktop
