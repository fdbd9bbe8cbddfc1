/*
 * Supplies the stepper that adds one to the caller's counter, which must outlive it: only its
 * address is kept.
 */
#include "virtual_step.h"

namespace bench {
namespace {

class Counting final : public Stepper {
  public:
    explicit Counting(int& counter) : counter_(&counter) {}
    void Step() override { ++*counter_; }

  private:
    int* counter_;
};

}  // namespace

std::unique_ptr<Stepper> MakeStepper(int& counter) {
    return std::make_unique<Counting>(counter);
}

}  // namespace bench
