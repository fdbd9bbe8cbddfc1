#pragma once
// Draws the 3D world from the looks-as-data components: every active MeshRenderer through the
// main camera (as the camera brain left it), lit by the location's Light, fogged and tinted by
// the active post-processing profile; each LineRenderer as a ribbon turned to the camera; the
// profile's vignette last.
//
// Meshes are generated once per distinct (shape, params) and kept; each frame the objects that
// share one are drawn by a single instanced call (opaque ones first, see-through ones after).

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/looks.h"
#include "platform/result.h"
#include "renderer/shader_program.h"

namespace tc {
class Camera;
struct CameraView;
class EngineWorld;
class Log;
}  // namespace tc

namespace tc::renderer {

// The triangle strip of a line drawn as a ribbon turned to the camera: two vertices per point,
// half the width to either side. The sides keep one orientation along the whole line, so a line
// that folds back on itself stays a thin line instead of a twisted band. With
// `pixelsPerUnitAtOneUnit` above 0 the width is in pixels (that many pixels per world unit at
// one unit in front of the lens), so the ribbon is equally wide near and far.
struct RibbonWidth {
    float world = 0.05f;
    float pixels = 0.0f;
    float pixelsPerUnitAtOneUnit = 0.0f;
};
void BuildRibbon(std::span<const glm::vec3> points, const glm::vec3& cameraPosition,
                 const glm::vec3& cameraForward, const RibbonWidth& width,
                 std::vector<glm::vec3>& strip);

struct DrawStats {
    int drawCalls = 0;
    int instances = 0;
    int meshesBuilt = 0;  // distinct meshes generated so far
};

class WorldRenderer {
  public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Needs a current GL 3.3 context; fails when the shaders do.
    Result Init();
    // Draws into the current viewport (its pixel size is `viewport`).
    void Draw(EngineWorld& world, glm::ivec2 viewport);
    const DrawStats& stats() const { return stats_; }

    // What the active post-processing profile asks of a frame (fog, tint, vignette).
    struct Look;

  private:
    struct Key {
        std::string shape;
        MeshParams params;
        // The shape first, then the parameters' own defaulted order. (Written out because the
        // browser build's C++ library has no <=> for std::string yet.)
        bool operator<(const Key& o) const {
            if (shape != o.shape)
                return shape < o.shape;
            return (params <=> o.params) < 0;
        }
    };
    struct GpuMesh;
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec2 extra;  // emission, sway phase
    };
    struct Batch {
        GpuMesh* mesh = nullptr;
        glm::vec3 sway{0.0f};
        std::vector<Instance> opaque;
        std::vector<Instance> seeThrough;
    };

    GpuMesh& MeshFor(const Key& key);
    // The steps of Draw, in order.
    void ClearToBackground(const Camera* camera, const Look& look);
    void SortIntoBatches(EngineWorld& world);
    void DrawMeshes(EngineWorld& world, const Look& look, const glm::mat4& viewProj,
                    const glm::vec3& cameraPosition);
    void DrawVignette(const Look& look);
    void DrawBatches(bool seeThrough);
    void DrawLines(EngineWorld& world, const CameraView& view);

    ShaderProgram meshProgram_;
    ShaderProgram lineProgram_;
    ShaderProgram vignetteProgram_;
    std::map<Key, std::unique_ptr<GpuMesh>> meshes_;
    std::map<Key, Batch> batches_;
    unsigned lineVao_ = 0, lineVbo_ = 0, emptyVao_ = 0;
    std::vector<glm::vec3> ribbon_;
    DrawStats stats_;
};

}  // namespace tc::renderer
