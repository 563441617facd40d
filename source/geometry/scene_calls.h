// What the geometry needs from the scene, which lies above it. scene/light_group.cpp supplies it.
#pragma once

namespace corvel {

struct SceneObject;

// Hands a light group's lights to its objects. A copied group needs it again.
void Setup_Light_Group(SceneObject& group);

}  // namespace corvel
