#pragma once
// A polyline drawn in world space (the harpoon's rope). Data only: the game sets the points,
// the desktop renderer draws a ribbon through them. The line is drawn while the component is
// enabled and its object active.

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

class LineRenderer : public Component {
  public:
    TC_COMPONENT(LineRenderer)
    ~LineRenderer() override;

    float width = 0.05f;  // world units
    // When above 0, the line is drawn this many pixels wide on the interface's 1920-pixel-high
    // reference screen (scaled with the picture) wherever it runs, instead of `width` world
    // units: a line that starts at the lens then keeps one width out to its far end.
    float screenWidth = 0.0f;
    glm::vec4 color{1.0f};

    static void Reflect(Reflector& r) {
        r.Field("positions", &LineRenderer::positions_);
        r.Field("width", &LineRenderer::width);
        r.Field("screenWidth", &LineRenderer::screenWidth);
        r.Field("color", &LineRenderer::color);
    }

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin or drops points from the end; a negative count is 0.
    void SetPositionCount(int count);
    // `index` must be in [0, positionCount()).
    void SetPosition(int index, const glm::vec3& world);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::span<const glm::vec3> world);
    // Valid until the point count changes.
    std::span<const glm::vec3> positions() const { return positions_; }

  private:
    std::vector<glm::vec3> positions_;
};

}  // namespace tc
