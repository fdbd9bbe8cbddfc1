#pragma once
// Where the game's 9:16 screen sits in the window: the largest rectangle of that shape centred
// in the drawable area, bars left and right or above and below. And the pointer's way from
// window coordinates into the game screen's pixels.

#include <glm/glm.hpp>

namespace tc::renderer {

inline constexpr float kScreenAspect = 9.0f / 16.0f;  // width / height

struct GameScreen {
    // In drawable pixels, GL convention: origin at the bottom-left corner.
    glm::ivec2 origin{0};
    glm::ivec2 size{0};

    // The letterboxed screen for a drawable area of `drawable` pixels.
    static GameScreen Fit(glm::ivec2 drawable, float aspect = kScreenAspect);

    // A window point (SDL's window coordinates: origin top-left, y down) in the game screen's
    // pixels (origin bottom-left, y up). `pixelsPerPoint` is drawable pixels per window
    // coordinate (above 1 on high-DPI screens). Points in the bars fall outside [0, size).
    glm::vec2 FromWindow(glm::vec2 windowPoint, glm::vec2 pixelsPerPoint,
                         glm::ivec2 drawable) const;
};

}  // namespace tc::renderer
