#include "engine/tween/eases.h"

#include <cstdint>

#include "platform/tween_reflect.h"

namespace tc {

// The names are the reflected enum's (platform/tween_reflect.h), made from TC_EASE_NAMES.
std::string_view EaseName(Ease ease) {
    for (const EnumValue& v : TcEnumValues(static_cast<Ease*>(nullptr)))
        if (v.value == static_cast<std::int64_t>(ease))
            return v.name;
    return "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const EnumValue& v : TcEnumValues(static_cast<Ease*>(nullptr)))
        if (v.name == name)
            return static_cast<Ease>(v.value);
    return std::nullopt;
}

}  // namespace tc
