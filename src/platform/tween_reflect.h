#pragma once
// Names of the tween enums as designer fields use them ("ease": "OutQuad").

#include "platform/reflect.h"
#include "platform/tween.h"

namespace tc {
// Through one more macro, so that the list is expanded before TC_ENUM spells its names.
#define TC_ENUM_OF_LIST(Type, ...) TC_ENUM(Type, __VA_ARGS__)
TC_ENUM_OF_LIST(Ease, TC_EASE_NAMES);
#undef TC_ENUM_OF_LIST
TC_ENUM(Axis, X, Y, Z);
}  // namespace tc
