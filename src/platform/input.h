#pragma once
// The pointer (a mouse button or a finger). Screen points are in window pixels with the origin
// at the bottom-left corner, y up.

#include <glm/glm.hpp>

namespace tc {

// The keys the game and its scene tools ask about.
enum class KeyCode { Space };

class Input {
  public:
    virtual ~Input() = default;
    // The primary button went down in this frame.
    virtual bool GetMouseButtonDown(int button = 0) const = 0;
    // The primary button is held.
    virtual bool GetMouseButton(int button = 0) const = 0;
    // The primary button went up in this frame.
    virtual bool GetMouseButtonUp(int button = 0) const = 0;
    virtual glm::vec2 mousePosition() const = 0;
    // The key went down in this frame. Only scene tools use keys, so a front end without a
    // keyboard may leave this as it is.
    virtual bool GetKeyDown(KeyCode /*key*/) const { return false; }
    // Window size in pixels.
    virtual glm::vec2 screenSize() const = 0;
};

}  // namespace tc
