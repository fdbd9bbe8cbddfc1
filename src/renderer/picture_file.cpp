/*
 * Turns the bytes of a picture file into RGBA pixels through stb_image, reading the header before
 * it decodes.
 */
#include "renderer/picture_file.h"

#include <stb/stb_image.h>

#include <climits>

namespace tc::renderer {

// `out` is written only after every check has passed, so a failure leaves it as it was.
std::string DecodePicture(std::string_view bytes, DecodedPicture& out) {
    // stb_image takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return "is too large to be a picture";
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header first: the size it claims decides whether decoding is worth the memory.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels))
        return std::string("not a picture the window can read (") + stbi_failure_reason() + ")";
    if (w > kMaxPictureSide || h > kMaxPictureSide)
        return "is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, larger than the " +
               std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) +
               " an interface picture may be";
    // The final 4 forces RGBA whatever the file holds; `channels` receives the file's own count.
    // At the size limit this is 256 MiB.
    unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels)
        return std::string("not a picture the window can read (") + stbi_failure_reason() + ")";
    out.width = w;
    out.height = h;
    // stb_image allocated the pixels, so its own function has to free them.
    out.rgba = std::unique_ptr<unsigned char, void (*)(void*)>(pixels, &stbi_image_free);
    return {};
}

}  // namespace tc::renderer
