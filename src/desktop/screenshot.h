#pragma once
// Writes what the current GL framebuffer holds as a PNG.

#include <string>

#include <glm/glm.hpp>

#include "platform/result.h"

namespace tc::desktop {

// Reads `size` pixels of the back buffer; fails when the file cannot be written.
Result WriteScreenshot(const std::string& path, glm::ivec2 size);

}  // namespace tc::desktop
