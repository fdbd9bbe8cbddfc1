/*
 * Fits a rectangle of fixed shape into the drawable and maps window points into it, turning y from
 * downwards to upwards.
 */
#include "renderer/game_screen.h"

#include <algorithm>
#include <cmath>

namespace tc::renderer {

GameScreen GameScreen::Fit(glm::ivec2 drawable, float aspect) {
    GameScreen s;
    if (drawable.x <= 0 || drawable.y <= 0 || aspect <= 0.0f)
        return s;
    const float w = static_cast<float>(drawable.x), h = static_cast<float>(drawable.y);
    // Too wide, so the height decides: 1920x1080 at 9:16 gives 607.5, rounded to 608, and an x
    // origin of (1920 - 608) / 2 = 656.
    if (w / h > aspect) {
        s.size = {std::max(1, static_cast<int>(std::lround(h * aspect))), drawable.y};
    } else {
        s.size = {drawable.x, std::max(1, static_cast<int>(std::lround(w / aspect)))};
    }
    s.size = glm::min(s.size, drawable);
    s.origin = (drawable - s.size) / 2;
    return s;
}

glm::vec2 GameScreen::FromWindow(glm::vec2 windowPoint, glm::vec2 pixelsPerPoint,
                                 glm::ivec2 drawable) const {
    const glm::vec2 pixel = windowPoint * pixelsPerPoint;
    const float fromBottom = static_cast<float>(drawable.y) - pixel.y;
    return {pixel.x - static_cast<float>(origin.x), fromBottom - static_cast<float>(origin.y)};
}

}  // namespace tc::renderer
