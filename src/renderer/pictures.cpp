/*
 * Resolves a picture name to a generated description or a GL texture and keeps the outcome, good
 * or bad, for the library's lifetime. Get checks the name, then tries the description, then the
 * picture file; failures go through Fail, which counts and logs them.
 */
#include "renderer/pictures.h"

#include "engine/content/content_error.h"
#include "engine/content/content_files.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "renderer/gl.h"
#include "renderer/picture_file.h"

namespace tc::renderer {

namespace {

// Runs before any path is built: with dots and slashes refused, a name cannot climb out of its
// folder. An empty name fails too.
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
    // No mipmaps are uploaded, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Keeps filtering at the border from blending in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

PictureLibrary::PictureLibrary(std::shared_ptr<const ContentFiles> files, Log* log)
    : files_(std::move(files)), log_(log) {}

PictureLibrary::~PictureLibrary() {
    for (auto& [name, picture] : cache_) {
        // Needs the GL context still current if any texture was loaded.
        if (picture.texture)
            glDeleteTextures(1, &picture.texture);
    }
}

// Counts the error even when there is no log.
void PictureLibrary::Fail(const std::string& problem, const GameObject* user) {
    ++errors_;
    if (log_)
        log_->Error("broken content: " + problem, user);
}

const Picture& PictureLibrary::Get(const std::string& name, const GameObject* user) {
    auto found = cache_.find(name);
    if (found != cache_.end())
        return found->second;
    // The entry is made before loading, so a failed name is also found next time and is neither
    // read nor logged again. Map nodes do not move, so returned references stay valid as names are
    // added.
    Picture& picture = cache_[name];
    if (!IsPlainName(name)) {
        picture.missing = true;
        Fail("picture name \"" + OnOneLine(name) + "\" is not a plain name ([A-Za-z0-9_-]+)", user);
        return picture;
    }
    const std::string description = "ui/" + name + ".json";
    const ContentRead text = files_->ReadFile(description, kMaxPictureDescriptionBytes);
    if (text.kind == ContentRead::Kind::Failed) {
        picture.missing = true;
        Fail(description + ": " + text.error, user);
        return picture;
    }
    // A description that exists settles the matter: a broken one marks the picture missing and
    // does not fall back to the picture file.
    if (text.kind == ContentRead::Kind::Ok) {
        GeneratedPicture generated;
        std::string pointer;
        if (std::string problem = ParseGeneratedPicture(text.text, generated, pointer);
            problem.empty()) {
            picture.generated = generated;
        } else {
            picture.missing = true;
            Fail(ContentError::At(description, pointer, problem).Message(), user);
        }
        return picture;
    }
    const std::string file = "ui/" + name + ".png";
    const ContentRead bytes = files_->ReadFile(file, kMaxPictureFileBytes);
    DecodedPicture decoded;
    const std::string problem = bytes.kind == ContentRead::Kind::Ok
                                    ? DecodePicture(bytes.text, decoded)
                                : bytes.kind == ContentRead::Kind::Failed ? bytes.error
                                                                          : std::string();
    // A file that is not there leaves `problem` empty, so it has to be tested for separately.
    if (bytes.kind == ContentRead::Kind::Missing || !problem.empty()) {
        picture.missing = true;
        Fail(bytes.kind == ContentRead::Kind::Missing
                 ? "missing picture \"" + name + "\" (neither " + description + " nor " + file +
                       " in the content folder)"
                 : file + ": " + problem,
             user);
        return picture;
    }
    picture.texture = MakeTexture(decoded.rgba.get(), decoded.width, decoded.height);
    return picture;
}

}  // namespace tc::renderer
