// The lifecycle calls of copies made by Instantiate: an active copy wakes inside the call, an
// inactive one when it is first activated, and a destroyed copy's Refs stay good until the
// end of its frame.

#include <gtest/gtest.h>

#include <functional>

#include "engine/world/world_fixture.h"

namespace tc::test {
namespace {

// Made by the registry's factory (Instantiate copies through it), so it writes to a shared
// journal under its object's name.
class CopyProbe final : public Component {
  public:
    TC_COMPONENT(CopyProbe)
    static void Reflect(Reflector&) {}
    // One static journal serves the whole test binary, so entries from a previous case stay in it
    // until the test body clears it.
    static Journal& Log() {
        static Journal journal;
        return journal;
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // A copy keeps its template's name, so the entries of a copy of "t" read "t.Awake" and not a
    // name of their own.
    void Note(const char* call) { Log().push_back(gameObject().name + "." + call); }
};

// A template "t" with a CopyProbe and a child "c" with one.
struct Templates {
    // Members are initialised in declaration order, so the world has to come before the two
    // references made from it.
    EngineWorld world;
    GameObject& root = world.CreateTemplateObject("t");
    GameObject& child = world.CreateGameObject("c", &root.transform());
    // The templates get probes too, yet these write nothing: the expected lists hold one set of
    // "t" and "c" calls, those of the copy.
    Templates() {
        root.AddComponent<CopyProbe>();
        child.AddComponent<CopyProbe>();
    }
    void Frame() {
        CopyProbe::Log().push_back("--");
        world.Tick(0.01f);
    }
    void Note(const char* what) { CopyProbe::Log().push_back(what); }
};

struct InstantiateCase {
    const char* name;
    std::function<void(Templates&)> run;
    Journal expected;
};

void PrintTo(const InstantiateCase& c, std::ostream* os) {
    *os << c.name;
}

class InstantiateLifecycle : public ::testing::TestWithParam<InstantiateCase> {};

TEST_P(InstantiateLifecycle, CallsInOrder) {
    CopyProbe::Log().clear();
    {
        // The inner scope destroys the world before the comparison, so the calls of the teardown
        // are checked too. They follow "end", which is written while the world still stands.
        Templates t;
        GetParam().run(t);
        t.Note("end");
    }
    EXPECT_EQ(CopyProbe::Log(), GetParam().expected);
}

const InstantiateCase kInstantiateCases[] = {
    {"ActiveCopyWakesInsideTheCall",
     [](Templates& t) {
         t.world.Instantiate(t.root);
         t.Note("made");
         t.Frame();
     },
     {"t.Awake", "c.Awake", "t.OnEnable", "c.OnEnable", "made", "--", "t.Start", "c.Start", "end",
      "t.OnDisable", "c.OnDisable", "t.OnDestroy", "c.OnDestroy"}},

    {"InactiveCopyWakesWhenFirstActivated",
     [](Templates& t) {
         // The copy takes over the template's active flag, so switching off the template first is
         // what yields an inactive copy.
         t.root.SetActive(false);
         GameObject& copy = t.world.Instantiate(t.root);
         t.Frame();
         t.Note("activate");
         // Awake and OnEnable run for parent and child inside this call, while Start waits for the
         // next Tick.
         copy.SetActive(true);
         t.Frame();
     },
     {"--", "activate", "t.Awake", "c.Awake", "t.OnEnable", "c.OnEnable", "--", "t.Start",
      "c.Start", "end", "t.OnDisable", "c.OnDisable", "t.OnDestroy", "c.OnDestroy"}},

    {"InactiveChildOfAnActiveCopyWaits",
     [](Templates& t) {
         // The copied "c" is inactive in itself, so it gets no call at all, not even OnDestroy at
         // teardown, because it never woke.
         t.child.SetActive(false);
         t.world.Instantiate(t.root);
         t.Frame();
     },
     {"t.Awake", "t.OnEnable", "--", "t.Start", "end", "t.OnDisable", "t.OnDestroy"}},

    {"InactiveCopyDestroyedBeforeActivationGetsNoCall",
     [](Templates& t) {
         t.root.SetActive(false);
         t.world.Destroy(t.world.Instantiate(t.root));
         t.Frame();
     },
     {"--", "end"}},

    {"DestroyedCopyIsThereUntilTheEndOfItsFrame",
     [](Templates& t) {
         Ref<GameObject> copy = &t.world.Instantiate(t.root);
         // Child 0 of the copy is the copied "c", so this Ref watches a component one level below
         // the object being destroyed.
         Ref<CopyProbe> part =
             copy->transform().GetChild(0)->gameObject().GetComponent<CopyProbe>();
         // The object still takes part in the coming frame: both Starts run after "--", and the
         // disable and destroy calls follow them.
         t.world.Destroy(*copy);
         t.Note(copy && part ? "alive after Destroy" : "gone at once");
         t.Frame();
         // With || a single surviving Ref is enough to fail, whereas the check before the frame
         // uses && because both must still be good.
         t.Note(copy || part ? "still alive" : "gone after the frame");
     },
     {"t.Awake", "c.Awake", "t.OnEnable", "c.OnEnable", "alive after Destroy", "--", "t.Start",
      "c.Start", "t.OnDisable", "c.OnDisable", "t.OnDestroy", "c.OnDestroy", "gone after the frame",
      "end"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, InstantiateLifecycle, ::testing::ValuesIn(kInstantiateCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tc::test

TC_REGISTER_COMPONENT(tc::test::CopyProbe);
