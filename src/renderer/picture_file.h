#pragma once
// Picture files (PNG and the other formats stb_image reads) decoded the one way the window
// draws them, so that the content check passes exactly the files the window can show.

#include <memory>
#include <string>
#include <string_view>

namespace tc::renderer {

// Wider or taller than this is no interface picture: decoding one that claims 30000 x 30000
// would take gigabytes before drawing anything.
inline constexpr int kMaxPictureSide = 8192;

struct DecodedPicture {
    int width = 0;
    int height = 0;
    // RGBA, 4 bytes a pixel.
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, nullptr};
};

// Decodes `bytes`; returns "" on success, else what is wrong, in words (e.g. "not a picture
// the window can read (bad png sig)", "is 30000 x 30000 pixels, larger than ...").
std::string DecodePicture(std::string_view bytes, DecodedPicture& out);

}  // namespace tc::renderer
