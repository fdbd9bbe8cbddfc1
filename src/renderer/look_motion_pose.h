#pragma once
// Where a LookMotion moves what it carries in the picture at a moment of game time: a matrix
// put in front of an object's own model matrix (the motion of every LookMotion on the object and
// above it, each about its own object's frame), and the size factor of an interface element.

#include <glm/glm.hpp>

namespace tc {
class GameObject;
class Transform;
}  // namespace tc

namespace tc::renderer {

// Identity when neither the object nor anything above it moves.
glm::mat4 MotionOf(Transform& t, float time);
// 1 when the object has no pulsing LookMotion.
float PulseOf(GameObject& obj, float time);

}  // namespace tc::renderer
