// A light group is a union whose lights shine only on its own objects. Each object keeps the list of the group lights
// that reach it, those of the innermost group first.
#include <algorithm>
#include <span>

#include "base/messages.h"
#include "geometry/object.h"
#include "geometry/scene_calls.h"
#include "scene/light_source.h"

namespace corvel {

namespace {

void Assign_Light_Group_Lights(SceneObject& object, std::span<LightSource* const> lights) {
    object.light_list.insert(object.light_list.end(), lights.begin(), lights.end());
    if (!object.type.has(ObjectType::Compound)) return;
    for (const ObjectPtr& child : Children_Of(object)) Assign_Light_Group_Lights(*child, lights);
}

}  // namespace

void Setup_Light_Group(SceneObject& group) {
    const ObjectList& members = Children_Of(group);
    Array<LightSource*> lights;
    for (const ObjectPtr& member : members) {
        if (member->type.has(ObjectType::GroupedLight)) lights.push_back(static_cast<LightSource*>(member.get()));
    }
    std::ranges::reverse(lights);  // into the order of the scene

    if (lights.empty()) {
        Report_Warning(0, "No light source(s) found in light group.");
    } else if (lights.size() == members.size()) {
        Report_Warning(0, "No object(s) found in light group.");
    } else {
        Assign_Light_Group_Lights(group, lights);
    }
}

}  // namespace corvel
