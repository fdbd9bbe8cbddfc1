/*
 * Copies the back buffer into memory, turns the rows upright, makes them opaque and writes them as
 * a PNG. It needs a current GL context and must run after drawing but before the buffer swap,
 * which leaves the back buffer's contents undefined.
 */
#include "desktop/screenshot.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <stb/stb_image_write.h>

#include "renderer/gl.h"

namespace tc::desktop {

Result WriteScreenshot(const std::string& path, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0)
        return Result::Failed("the window has no area to take a picture of");
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; PNG rows top-down. Alpha is made opaque.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y) {
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(size.y - 1 - y) * row], row);
    }
    for (std::size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    // Cleared first so that an error left by some earlier call is not given as the reason; when it
    // stays 0, the message carries no reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(row)))
        return Result::Failed("cannot write the screenshot " + path +
                              (errno ? std::string(": ") + std::strerror(errno) : std::string()));
    return Result::Ok();
}

}  // namespace tc::desktop
