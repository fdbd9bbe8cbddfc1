#pragma once
// An interface picture drawn from a few numbers instead of pixels: a data asset in the content
// folder's ui/ folder, named after the sprite ("btn_upgrade_on" -> ui/btn_upgrade_on.json):
//
//   {"type": "UiPicture", "shape": "RoundedRect", "color": [r, g, b, a], "radius": 0.25,
//    "border": 6, "borderColor": [r, g, b, a], "shade": 0.2}
//
// The desktop renderer draws it crisp at any size, tinted by the Image's colour. A sprite may
// instead be a picture file, ui/<name>.png.

#include <string>

#include <glm/glm.hpp>

#include "platform/reflect.h"

namespace tc {

enum class PictureShape { Rect, RoundedRect, Circle };
TC_ENUM(PictureShape, Rect, RoundedRect, Circle);

class UiPicture : public Asset {
  public:
    TC_ASSET(UiPicture)
    ~UiPicture() override;

    PictureShape shape = PictureShape::RoundedRect;
    glm::vec4 color{1.0f};
    float radius = 0.25f;  // corner radius as a share of the shorter side, 0 to 0.5
    float border = 0.0f;   // border width in reference pixels, 0 to 200
    glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    float shade = 0.0f;  // how much darker the lower half is, 0 to 1

    static void Reflect(Reflector& r) {
        r.Field("shape", &UiPicture::shape);
        r.Field("color", &UiPicture::color);
        r.Field("radius", &UiPicture::radius);
        r.Field("border", &UiPicture::border);
        r.Field("borderColor", &UiPicture::borderColor);
        r.Field("shade", &UiPicture::shade);
    }
    std::string ValidateContent() const;

    // The content path of the picture description for a sprite name.
    static std::string PathFor(const std::string& sprite) { return "ui/" + sprite + ".json"; }
};

}  // namespace tc
