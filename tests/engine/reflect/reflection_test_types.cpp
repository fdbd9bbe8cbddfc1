/*
 * Holds the static lists the test components write to and registers the test types with the
 * reflection system. Each list is created on first use and lasts for the whole process, so entries
 * carry over between tests until something clears them.
 */
#include "reflection_test_types.h"

namespace tc::test {

std::vector<Ref<Component>>& RtMadeComponents() {
    static std::vector<Ref<Component>> made;
    return made;
}

// Compares each pair once, skips null entries and reports the first repeated id. An empty string
// means the table is valid.
std::string RtKindTable::ValidateContent() const {
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t j = i + 1; j < kinds.size(); ++j)
            if (kinds[i] && kinds[j] && kinds[i]->fishID == kinds[j]->fishID)
                return "fish id \"" + kinds[i]->fishID + "\" occurs twice in kinds";
    return {};
}

std::vector<std::string>& RtLifecycle::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void RtLifecycle::Awake() {
    Journal().push_back(gameObject().name + ".Awake partner=" +
                        (partner ? partner->gameObject().name : std::string("none")));
}

void RtLifecycle::OnEnable() {
    Journal().push_back(gameObject().name + ".OnEnable");
}

TC_REGISTER_COMPONENT(RtTarget);
TC_REGISTER_COMPONENT(RtEverything);
TC_REGISTER_COMPONENT(RtLifecycle);
TC_REGISTER_COMPONENT(RtNeedsPartner);
TC_REGISTER_COMPONENT(RtLooksUpPartner);
TC_REGISTER_ASSET(RtFishKind);
TC_REGISTER_ASSET(RtKindTable);

}  // namespace tc::test
