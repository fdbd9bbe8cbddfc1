// Ref identity: two Refs are equal when they name the same target, alive or not, and never when
// a new object happens to sit at the address a destroyed one had (the allocator hands freed
// memory straight back, so lists of Refs meet this in play).

#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "platform/ref.h"

namespace tc {
namespace {

struct Thing : Object {};
struct Part : Thing {};

// Objects made and unmade in one buffer, so a later object reuses an earlier one's address
// for certain.
class Slot {
  public:
    Thing& Make() {
        Drop();
        thing_ = new (storage_) Part();
        return *thing_;
    }
    void Drop() {
        if (thing_)
            thing_->~Thing();
        thing_ = nullptr;
    }
    ~Slot() { Drop(); }

  private:
    alignas(Part) unsigned char storage_[sizeof(Part)];
    Thing* thing_ = nullptr;
};

struct IdentityCase {
    const char* name;
    // Builds two Refs in the given slots; returns whether they should compare equal.
    std::function<bool(Slot&, Slot&, Ref<Thing>&, Ref<Thing>&)> build;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.name;
}

class RefIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(RefIdentity, EqualExactlyForTheSameTarget) {
    Slot one, two;
    Ref<Thing> a, b;
    const bool same = GetParam().build(one, two, a, b);
    EXPECT_EQ(a == b, same);
    EXPECT_EQ(b == a, same);
}

const IdentityCase kIdentityCases[] = {
    {"BothEmpty", [](Slot&, Slot&, Ref<Thing>&, Ref<Thing>&) { return true; }},
    {"SameLiveTarget",
     [](Slot& s, Slot&, Ref<Thing>& a, Ref<Thing>& b) {
         a = &s.Make();
         b = a;
         return true;
     }},
    {"SameTargetAfterItDied",
     [](Slot& s, Slot&, Ref<Thing>& a, Ref<Thing>& b) {
         a = &s.Make();
         b = a;
         s.Drop();
         return true;
     }},
    {"ThroughABaseClassRef",
     [](Slot& s, Slot&, Ref<Thing>& a, Ref<Thing>& b) {
         Ref<Part> part(static_cast<Part*>(&s.Make()));
         a = part;
         b = Ref<Thing>(part.Get());
         return true;
     }},
    {"TwoLiveTargets",
     [](Slot& s, Slot& t, Ref<Thing>& a, Ref<Thing>& b) {
         a = &s.Make();
         b = &t.Make();
         return false;
     }},
    {"LiveAndEmpty",
     [](Slot& s, Slot&, Ref<Thing>& a, Ref<Thing>&) {
         a = &s.Make();
         return false;
     }},
    {"DeadTargetAndANewOneAtItsAddress",
     [](Slot& s, Slot&, Ref<Thing>& a, Ref<Thing>& b) {
         a = &s.Make();
         Thing& later = s.Make();  // same storage: same address
         b = &later;
         return false;
     }},
};

INSTANTIATE_TEST_SUITE_P(Engine, RefIdentity, ::testing::ValuesIn(kIdentityCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tc
