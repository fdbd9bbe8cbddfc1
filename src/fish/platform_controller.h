#pragma once
// The room platform: carries the room chain and the fish. Put back at the world origin at each
// dive start, and glided 60 units towards -z over 2 s at each room change.

#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/tween.h"

class PlatformController : public tc::Component {
  public:
    TC_COMPONENT(PlatformController)

    static constexpr float kRoomStep = 60.0f;
    static constexpr float kMoveSeconds = 2.0f;

    // World position (0, 0, 0) at once; a move still running is killed first, so it cannot
    // drag the next dive's chain away.
    void ReturnToZeroCoordinate();
    // World z from its current value to 60 less over 2 s (the tween library's default ease).
    void MoveToNextRoom();

    static void Reflect(tc::Reflector& r) {
        r.Operation("ReturnToZeroCoordinate", &PlatformController::ReturnToZeroCoordinate);
        r.Operation("MoveToNextRoom", &PlatformController::MoveToNextRoom);
    }

  private:
    tc::Tween move_;
};
