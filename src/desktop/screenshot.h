#pragma once
// Writes what the current GL framebuffer holds as a PNG.

#include <string>

#include <glm/glm.hpp>

namespace tc::desktop {

// Reads `size` pixels of the back buffer; false with `error` set when the file cannot be written.
bool WriteScreenshot(const std::string& path, glm::ivec2 size, std::string& error);

}  // namespace tc::desktop
