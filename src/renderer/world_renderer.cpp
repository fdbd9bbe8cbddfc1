/*
 * Draws a frame of the world in a fixed order: background, opaque meshes, see-through meshes,
 * camera-facing ribbons, vignette. Mesh renderers are gathered into batches by shape and
 * parameters, so that each batch needs one instance upload and at most two draw calls. Generated
 * meshes are cached for the renderer's life, and batches point into that cache. Init must succeed
 * before the first Draw, with a GL context current for both and for destruction. The passes lean
 * on GL state left by the ones before, so their order matters beyond what ends up on top.
 */
#include "renderer/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/world/engine_state.h"
#include "engine/world/engine_world.h"
#include "platform/camera.h"
#include "platform/line.h"
#include "platform/post_process.h"
#include "renderer/gl.h"
#include "renderer/look_motion_pose.h"
#include "renderer/mesh_data.h"
#include "renderer/shaders.h"

namespace tc::renderer {

struct WorldRenderer::GpuMesh {
    // These names are owned: a copied GpuMesh would delete them twice, so the cache holds it by
    // unique_ptr and others get a reference or pointer. Names still 0 are ignored by the deletes.
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    bool doubleSided = false;
    ~GpuMesh() {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        glDeleteBuffers(1, &instances);
        glDeleteVertexArrays(1, &vao);
    }
};

namespace {

// Slots 3 to 8 must agree with the layout locations of iModel0 to iExtra in kMeshVertex; 0 to 2
// are per vertex.
constexpr GLuint kInstanceFirstAttribute = 3;

// Per instance: the model matrix, the colour, (emission, sway phase); packed, as the
// attribute pointers below read them.
constexpr GLsizei kInstanceStride = sizeof(glm::mat4) + sizeof(glm::vec4) + sizeof(glm::vec2);

// Points the per-instance attributes at `offset` bytes into the bound instance buffer.
void PointInstances(std::size_t offset) {
    // The bound vertex array records these pointers together with the buffer bound to
    // GL_ARRAY_BUFFER, so the caller binds both first.
    constexpr GLsizei stride = kInstanceStride;
    // A matrix takes four vec4 slots, one per column, at bytes 0, 16, 32 and 48. The colour
    // follows at 64 and the extra pair at 80, for a stride of 88.
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kInstanceFirstAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + sizeof(glm::mat4)));
    glVertexAttribPointer(
        8, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const void*>(offset + sizeof(glm::mat4) + sizeof(glm::vec4)));
}

}  // namespace

// What the active post-processing profile asks of the frame.
struct WorldRenderer::Look {
    // The defaults change nothing, which is what a world without an active profile gets: density 0
    // makes the shader's fog factor exp(0) = 1, tint weight 0 keeps the colour, and vignette 0
    // skips that pass.
    glm::vec4 fogColor{0.0f};
    float fogDensity = 0.0f;
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 0.0f};
    float vignette = 0.0f;
};

namespace {

using Look = WorldRenderer::Look;

Look LookOf(const World& world) {
    Look look;
    if (const PostProcessProfile* p = PostProcessVolume::ActiveProfile(world)) {
        look.fogColor = p->fogColor;
        look.fogDensity = p->fogDensity;
        look.tint = p->tintColor;
        look.vignette = p->vignetteIntensity;
    }
    return look;
}

void SetLookUniforms(const ShaderProgram& program, const Look& look, const glm::mat4& viewProj,
                     const glm::vec3& cameraPosition) {
    // glUniform* writes to the program in use, so `program` must already be current. The mesh and
    // line shaders share these uniform names.
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
    glUniform4fv(program.Uniform("uFogColor"), 1, glm::value_ptr(look.fogColor));
    glUniform1f(program.Uniform("uFogDensity"), look.fogDensity);
    glUniform4fv(program.Uniform("uTint"), 1, glm::value_ptr(look.tint));
}

}  // namespace

WorldRenderer::WorldRenderer() = default;

WorldRenderer::~WorldRenderer() {
    // Runs the GpuMesh destructors. The context must stay current past this body too, as the
    // ShaderProgram members delete their programs after it.
    meshes_.clear();
    if (lineVbo_)
        glDeleteBuffers(1, &lineVbo_);
    if (lineVao_)
        glDeleteVertexArrays(1, &lineVao_);
    if (emptyVao_)
        glDeleteVertexArrays(1, &emptyVao_);
}

Result WorldRenderer::Init() {
    // The programs come first, so a shader failure returns before any buffer or vertex array is
    // made.
    if (Result built = meshProgram_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
        !built)
        return built;
    if (Result built = lineProgram_.Build("line", shaders::kLineVertex, shaders::kLineFragment);
        !built)
        return built;
    if (Result built = vignetteProgram_.Build("vignette", shaders::kVignetteVertex,
                                              shaders::kVignetteFragment);
        !built)
        return built;
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    // Recorded once in lineVao_. DrawLines later gives the same buffer new storage, which leaves
    // this pointer valid.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    // Core profile refuses to draw without a vertex array bound, even for the vignette, whose
    // corners come from gl_VertexID alone.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);
    return Result::Ok();
}

// The returned reference stays good while the cache grows, because the map holds pointers and the
// GpuMesh itself never moves. Batches depend on this.
WorldRenderer::GpuMesh& WorldRenderer::MeshFor(const Key& key) {
    auto found = meshes_.find(key);
    if (found != meshes_.end())
        return *found->second;
    const MeshData data = GenerateMesh(key.shape, key.params);
    auto mesh = std::make_unique<GpuMesh>();
    mesh->indexCount = static_cast<GLsizei>(data.indices.size());
    mesh->doubleSided = data.doubleSided;
    glGenVertexArrays(1, &mesh->vao);
    glBindVertexArray(mesh->vao);
    glGenBuffers(1, &mesh->vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, sway)));
    glGenBuffers(1, &mesh->indices);
    // The element buffer binding belongs to the vertex array, so it is made while that is bound
    // and needs no repeat when drawing.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh->instances);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->instances);
    for (GLuint a = kInstanceFirstAttribute; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        // Divisor 1 steps these attributes once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
    // The instance buffer has no storage yet; DrawBatches fills it and sets the pointers again
    // before each draw.
    PointInstances(0);
    glBindVertexArray(0);
    ++stats_.meshesBuilt;
    return *meshes_.emplace(key, std::move(mesh)).first->second;
}

void WorldRenderer::Draw(EngineWorld& world, glm::ivec2 viewport) {
    // These two describe a single frame, while meshesBuilt keeps adding up.
    stats_.drawCalls = 0;
    stats_.instances = 0;
    const Look look = LookOf(world);
    const Camera* camera = world.cameras().main();
    // Comes before the early return, so a world without a camera still gets a cleared picture.
    ClearToBackground(camera, look);
    if (!camera || viewport.x <= 0 || viewport.y <= 0)
        return;

    CameraView view = camera->view();
    // Set before anything is derived from the view: DrawLines also takes the height for its pixel
    // widths from here.
    view.screenSize = glm::vec2(viewport);
    const glm::mat4 viewProj = view.ProjectionMatrix() * view.ViewMatrix();

    SortIntoBatches(world);
    DrawMeshes(world, look, viewProj, view.position);

    glUseProgram(lineProgram_.id());
    SetLookUniforms(lineProgram_, look, viewProj, view.position);
    DrawLines(world, view);

    DrawVignette(look);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void WorldRenderer::ClearToBackground(const Camera* camera, const Look& look) {
    glm::vec4 background = camera ? camera->backgroundColor : glm::vec4(0.05f, 0.1f, 0.2f, 1.0f);
    // With fog on, the background takes the fog's colour, so distant meshes fade into it instead
    // of standing out as silhouettes.
    if (look.fogDensity > 0.0f)
        background = look.fogColor;
    // The clear does not pass through the shaders, so their tint formula is repeated here: 0.4
    // with tint 0.5 at weight 0.5 becomes 0.3.
    background = glm::mix(background, background * look.tint, look.tint.w);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WorldRenderer::SortIntoBatches(EngineWorld& world) {
    // Only the lists are emptied. The entries keep their mesh pointer and allocated memory for the
    // next frame; a batch whose objects are gone stays empty and is skipped when drawing.
    for (auto& [key, batch] : batches_) {
        batch.opaque.clear();
        batch.seeThrough.clear();
    }
    Key key;
    world.ForEachObjectOfType<MeshRenderer>(false, [&](MeshRenderer& r) {
        // An unknown mesh name is drawn as a box.
        key.shape = MeshRenderer::IsKnownMesh(r.mesh) ? r.mesh : "box";
        key.params = r.params;
        Batch& batch = batches_[key];
        // The pointer is kept in the batch, so the mesh cache is searched only when a key first
        // turns up.
        if (!batch.mesh)
            batch.mesh = &MeshFor(key);
        // Taken from params, which are part of the key, so one uniform can serve the whole batch.
        batch.sway = {r.params.sway, r.params.swaySpeed, r.params.waves};
        // Each object swings in its own phase, fixed for its life (a school does not beat in
        // step), taken from its place in the creation order so that a run draws the same
        // pictures every time.
        const auto id = static_cast<std::uint32_t>(EngineState::Of(r).creationIndex);
        // The product wraps at 32 bits and its upper 24 are kept, which a float holds exactly;
        // dividing by 2^24 gives 0 up to but not including 1, then a full turn in radians.
        // Neighbouring numbers land far apart: 1 gives about 0.618, or 3.88 radians, and 2 gives
        // about 0.236, or 1.48.
        const float phase = static_cast<float>((id * 2654435761u) >> 8) / 16777216.0f * 6.2831853f;
        // The motion stands on the left, so it acts in world space, after the object's own
        // placement.
        Instance inst{MotionOf(r.transform(), world.time()) * r.transform().localToWorldMatrix(),
                      r.color,
                      {r.emission, phase}};
        (r.color.w < 0.999f ? batch.seeThrough : batch.opaque).push_back(inst);
        return true;
    });
}

void WorldRenderer::DrawMeshes(EngineWorld& world, const Look& look, const glm::mat4& viewProj,
                               const glm::vec3& cameraPosition) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);  // see platform/camera.h: our counter-clockwise faces come out clockwise
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    glUseProgram(meshProgram_.id());
    SetLookUniforms(meshProgram_, look, viewProj, cameraPosition);
    glUniform1f(meshProgram_.Uniform("uTime"), world.time());
    const Light* light = Light::ActiveLight(world);
    // The shader takes this as a unit vector along the light's travel and negates it itself.
    // Without a light a slanting one from above stands in.
    const glm::vec3 lightDir =
        light ? glm::normalize(light->direction()) : glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    const glm::vec3 lightColor =
        light ? glm::vec3(light->color) * light->intensity : glm::vec3(1.0f);
    const glm::vec3 ambient = light ? glm::vec3(light->ambient) : glm::vec3(0.3f);
    glUniform3fv(meshProgram_.Uniform("uLightDirection"), 1, glm::value_ptr(lightDir));
    glUniform3fv(meshProgram_.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(meshProgram_.Uniform("uAmbient"), 1, glm::value_ptr(ambient));

    // Opaque instances go first, to fill the depth buffer. This call also uploads the see-through
    // ones, so the two calls cannot be swapped.
    DrawBatches(false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the opaque depth but write none, so they do
    // not cut holes in each other.
    glDepthMask(GL_FALSE);
    DrawBatches(true);
    // Needed beyond the ribbons: glClear obeys the depth mask, so leaving it off would keep the
    // next frame's depth from being cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void WorldRenderer::DrawVignette(const Look& look) {
    if (look.vignette <= 0.0f)
        return;
    // The triangle must cover everything whatever its depth. It also needs culling off, as
    // DrawLines leaves it: with GL_CW as front it is a back face and would vanish.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(vignetteProgram_.id());
    glUniform1f(vignetteProgram_.Uniform("uIntensity"), look.vignette);
    glBindVertexArray(emptyVao_);
    // The shader makes corners (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
    // viewport without a seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDisable(GL_BLEND);
}

void WorldRenderer::DrawBatches(bool seeThrough) {
    static_assert(sizeof(Instance) == kInstanceStride,
                  "instances are uploaded as they lie in memory: no padding between them");
    for (auto& [key, batch] : batches_) {
        // One upload per mesh and frame holds both lists; the see-through pass reads the tail.
        if (!seeThrough) {
            const std::size_t total = batch.opaque.size() + batch.seeThrough.size();
            if (total == 0)
                continue;
            glBindBuffer(GL_ARRAY_BUFFER, batch.mesh->instances);
            // Null data asks for new storage, so the driver need not wait for draws still reading
            // the old contents. With 3 opaque and 2 see-through instances this is 440 bytes, and
            // the tail begins at 264.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Instance)),
                         nullptr, GL_STREAM_DRAW);
            // An empty upload is an error in WebGL2 (and pointless anywhere).
            if (!batch.opaque.empty()) {
                glBufferSubData(GL_ARRAY_BUFFER, 0,
                                static_cast<GLsizeiptr>(batch.opaque.size() * sizeof(Instance)),
                                batch.opaque.data());
            }
            if (!batch.seeThrough.empty()) {
                glBufferSubData(GL_ARRAY_BUFFER,
                                static_cast<GLintptr>(batch.opaque.size() * sizeof(Instance)),
                                static_cast<GLsizeiptr>(batch.seeThrough.size() * sizeof(Instance)),
                                batch.seeThrough.data());
            }
        }
        const std::vector<Instance>& list = seeThrough ? batch.seeThrough : batch.opaque;
        if (list.empty())
            continue;
        glBindVertexArray(batch.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, batch.mesh->instances);
        // GL 3.3 and WebGL2 have no base instance for a draw, so the attribute pointers are moved
        // to the start of the tail instead.
        PointInstances(seeThrough ? batch.opaque.size() * sizeof(Instance) : 0);
        // Both sides stay visible here, and the fragment shader turns the normal round for back
        // faces.
        if (batch.mesh->doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        glUniform3fv(meshProgram_.Uniform("uSway"), 1, glm::value_ptr(batch.sway));
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(list.size()));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(list.size());
    }
}

void BuildRibbon(std::span<const glm::vec3> points, const glm::vec3& cameraPosition,
                 const glm::vec3& cameraForward, const RibbonWidth& width,
                 std::vector<glm::vec3>& strip) {
    // The result is a triangle strip with two vertices per point, or empty when there are too few
    // points for a stretch.
    strip.clear();
    if (points.size() < 2)
        return;
    glm::vec3 lastAlong(0.0f);
    // Points on top of each other (a rope that has not reached out yet) take the direction of
    // the nearest stretch that has one: the first such stretch for those at the start.
    for (std::size_t i = 1; i < points.size() && glm::dot(lastAlong, lastAlong) < 1e-12f; ++i)
        lastAlong = points[i] - points[i - 1];
    // A vector square to both the ribbon's direction and the line to the camera makes the flat
    // side face the viewer.
    glm::vec3 lastSide = glm::cross(lastAlong, cameraPosition - points.front());
    if (glm::dot(lastSide, lastSide) < 1e-12f)  // all on one spot, or pointing at the lens
        lastSide = glm::cross(cameraForward, glm::vec3(0.0f, 1.0f, 0.0f));
    // Looking straight up or down makes the previous cross product vanish too, so a fixed axis
    // ends the chain; normalizing a zero vector would give NaN.
    if (glm::dot(lastSide, lastSide) < 1e-12f)
        lastSide = glm::vec3(1.0f, 0.0f, 0.0f);
    lastSide = glm::normalize(lastSide);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3& p = points[i];
        // Inner points use the line between their neighbours, which evens out corners: for (0,0),
        // (1,0), (1,1) the middle one gets (1,1). End points use their single stretch.
        glm::vec3 along = points[i + 1 < points.size() ? i + 1 : i] - points[i > 0 ? i - 1 : i];
        // Happens for stacked points and also where the path returns exactly onto itself, making
        // both neighbours equal.
        if (glm::dot(along, along) < 1e-12f)
            along = lastAlong;
        lastAlong = along;
        const glm::vec3 toCamera = cameraPosition - p;
        glm::vec3 side = glm::cross(along, toCamera);
        const float len = glm::length(side);
        // The length nears zero when the stretch points at the lens; the last usable side then
        // carries on.
        if (len > 1e-6f) {
            side /= len;
            // A fold turns the direction of travel about; the side stays on the same hand, so
            // the strip never crosses itself.
            if (glm::dot(side, lastSide) < 0.0f)
                side = -side;
            lastSide = side;
        } else {
            side = lastSide;
        }
        float half = width.world * 0.5f;
        if (width.pixels > 0.0f && width.pixelsPerUnitAtOneUnit > 0.0f) {
            // Perspective shrinks by depth along the view direction, not by distance, so depth is
            // measured that way. The lower bound keeps points at or behind the lens from getting a
            // zero or negative width. For 4 pixels at depth 10 with 500 pixels per unit, half is
            // 0.5 * 4 * 10 / 500 = 0.04.
            const float depth = std::max(glm::dot(p - cameraPosition, cameraForward), 1e-3f);
            half = 0.5f * width.pixels * depth / width.pixelsPerUnitAtOneUnit;
        }
        strip.push_back(p - side * half);
        strip.push_back(p + side * half);
    }
}

void WorldRenderer::DrawLines(EngineWorld& world, const CameraView& view) {
    // A ribbon's winding depends on how it runs across the screen, so culling would drop some of
    // them.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // Pixels per world unit at one unit in front of the lens, for widths given in pixels.
    const float pixelsPerUnit =
        view.screenSize.y / (2.0f * std::tan(glm::radians(view.fieldOfView) * 0.5f));
    // Keeps a pixel width in proportion to the picture: at twice the reference height it covers
    // twice the pixels.
    const float referenceScale = view.screenSize.y / kFallbackScreenSize.y;
    world.ForEachObjectOfType<LineRenderer>(false, [&](LineRenderer& line) {
        RibbonWidth width;
        width.world = line.width;
        width.pixels = line.screenWidth * referenceScale;
        width.pixelsPerUnitAtOneUnit = pixelsPerUnit;
        // ribbon_ is reused from line to line, so its memory is allocated anew only when a longer
        // one comes.
        BuildRibbon(line.positions(), view.position, view.forward(), width, ribbon_);
        if (ribbon_.empty())
            return true;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbon_.size() * sizeof(glm::vec3)),
                     ribbon_.data(), GL_STREAM_DRAW);
        const bool seeThrough = line.color.w < 0.999f;
        if (seeThrough) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glUniform4fv(lineProgram_.Uniform("uColor"), 1, glm::value_ptr(line.color));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(ribbon_.size()));
        // Switched off after each line, so an opaque one following a see-through one is not
        // blended.
        glDisable(GL_BLEND);
        ++stats_.drawCalls;
        return true;
    });
}

}  // namespace tc::renderer
