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
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/looks.h"
#include "renderer/shader_program.h"

namespace tc {
class EngineWorld;
class Log;
}  // namespace tc

namespace tc::renderer {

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

    // Needs a current GL 3.3 context; false with `error` set when the shaders fail.
    bool Init(std::string& error);
    // Draws into the current viewport (its pixel size is `viewport`).
    void Draw(EngineWorld& world, glm::ivec2 viewport);
    const DrawStats& stats() const { return stats_; }

  private:
    struct Key {
        std::string shape;
        MeshParams params;
        bool operator<(const Key& o) const;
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
    void DrawBatches(bool seeThrough);
    void DrawLines(EngineWorld& world, const glm::vec3& cameraPosition);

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
