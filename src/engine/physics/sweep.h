#pragma once
// Overlap of two shapes over one step of motion, exactly.
//
// Shape `a` is held where it stands now; shape `b` stands now where it is given and moved there
// in a straight line by `motionOfB` relative to `a` (b's own motion minus a's), keeping its
// orientation. The test says whether the two overlapped at any moment of that motion, ends
// included. A sphere swept this way is a capsule, a capsule's segment sweeps a parallelogram, and
// two boxes are tested with separating axes whose overlap intervals are intersected in time.

#include <glm/glm.hpp>

#include "engine/physics/collision_shapes.h"

namespace tc::collision {

bool SweptOverlap(const Shape& a, const Shape& b, const glm::vec3& motionOfB);

}  // namespace tc::collision
