#pragma once
// The peer of a routine resume: one virtual call per item, defined in another translation unit
// so the compiler cannot see through it.

#include <memory>

namespace bench {

class Stepper {
  public:
    virtual ~Stepper() = default;
    virtual void Step() = 0;
};

std::unique_ptr<Stepper> MakeStepper(int& counter);

}  // namespace bench
