#pragma once
// Names of the tween enums as designer fields use them ("ease": "OutQuad").

#include "platform/reflect.h"
#include "platform/tween.h"

namespace tc {
TC_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine,
        InOutSine, InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack);
TC_ENUM(Axis, X, Y, Z);
}  // namespace tc
