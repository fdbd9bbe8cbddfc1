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

class LineRenderer;

// Works out a line's points when they are first read instead of every frame (the rope: a
// headless run never reads them). See LineRenderer::DeferPoints.
class LinePointSource {
  public:
    // Writes every point of `points` (the line's positionCount() of them); the line no longer
    // waits for this source.
    virtual void FillLinePoints(std::span<glm::vec3> points) = 0;
    // The line no longer waits for this source (its points were replaced, or it is going) and
    // will not ask.
    virtual void LineForgot(LineRenderer& line) = 0;

  protected:
    ~LinePointSource() = default;
};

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
    // Every read of the points until the next change asks `source` for them first, once: the
    // points are those `source` would have set now. Any change to the points (or a call to
    // Settle) settles them first. The source must call Forget before it goes; the line tells
    // it when it stops waiting (FillLinePoints, LineForgot), so neither outlives the other's
    // pointer.
    void DeferPoints(LinePointSource& source);
    // Fills deferred points now.
    void Settle() const;
    // Settles deferred points from `source`, then forgets it.
    void Forget(const LinePointSource& source) {
        if (pending_ == &source)
            Settle();
    }
    // Grows with points at the origin or drops points from the end; a negative count is 0.
    void SetPositionCount(int count);
    // `index` must be in [0, positionCount()).
    void SetPosition(int index, const glm::vec3& world);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::span<const glm::vec3> world);
    // Valid until the point count changes.
    std::span<const glm::vec3> positions() const {
        Settle();
        return positions_;
    }

  private:
    // Mutable: deferred points are filled on a read.
    mutable std::vector<glm::vec3> positions_;
    mutable LinePointSource* pending_ = nullptr;
};

}  // namespace tc
