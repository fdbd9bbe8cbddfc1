// Implements platform/line.h.

#include <algorithm>

#include "platform/line.h"

namespace tc {

TC_REGISTER_COMPONENT(LineRenderer);

// A source that still owes points is told that this line is going, so it need not keep hold of it.
LineRenderer::~LineRenderer() {
    if (pending_)
        pending_->LineForgot(*this);
}

void LineRenderer::DeferPoints(LinePointSource& source) {
    if (pending_ && pending_ != &source)
        pending_->LineForgot(*this);  // the new source writes every point
    pending_ = &source;
}

// Fetches owed points on first need. pending_ is cleared before the fill, so a call back into this
// line finds nothing pending and does not start a second fill.
void LineRenderer::Settle() const {
    if (LinePointSource* source = pending_) {
        pending_ = nullptr;
        source->FillLinePoints(positions_);
    }
}

void LineRenderer::SetPositionCount(int count) {
    // Settling first keeps a late fill from undoing the new count. Points added by growth start at
    // the origin, and a negative count empties the line.
    Settle();
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& world) {
    TC_ASSERT(index >= 0 && index < positionCount(),
              "LineRenderer::SetPosition index out of range: call SetPositionCount first");
    // The owed points must be in place first, or their later fill would write over this one.
    Settle();
    positions_[static_cast<std::size_t>(index)] = world;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    TC_ASSERT(index >= 0 && index < positionCount(),
              "LineRenderer::GetPosition index out of range: check positionCount()");
    Settle();
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const glm::vec3> world) {
    if (LinePointSource* source = pending_) {  // every point is replaced
        // No Settle here: the source is dismissed without filling, since its points would be
        // thrown away at once.
        pending_ = nullptr;
        source->LineForgot(*this);
    }
    positions_.assign(world.begin(), world.end());
}

}  // namespace tc
