#include "desktop/screenshot.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <stb/stb_image_write.h>

#include "renderer/gl.h"

namespace tc::desktop {

bool WriteScreenshot(const std::string& path, glm::ivec2 size, std::string& error) {
    if (size.x <= 0 || size.y <= 0) {
        error = "the window has no area to take a picture of";
        return false;
    }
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
    errno = 0;
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot write the screenshot " + path +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace tc::desktop
