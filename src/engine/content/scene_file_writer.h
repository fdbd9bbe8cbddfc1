#pragma once
// Objects back to the scene-file form (for the inspector and for tests): every member is
// written, defaults included, in the order the loader documents.

#include <vector>

#include "engine/reflect/reflection_json.h"

namespace tc {

Json ObjectToJson(const GameObject& obj, const JsonFieldWriter& writer);
// {"objects": [...]} of these top-level objects.
Json SceneToJson(const std::vector<GameObject*>& roots, const JsonFieldWriter& writer);

}  // namespace tc
