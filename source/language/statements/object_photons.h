// The `photons` block of objects and light groups, and how its flags pass from a CSG object to its members.
#pragma once

#include "geometry/object.h"

namespace corvel {

// Starts after the keyword.
void Parse_Object_Photons(SceneObject& object);

// Each sets one flag of an on/off pair and clears the other.
void Set_Photon_Reflection(SceneObject& object, bool on);
void Set_Photon_Refraction(SceneObject& object, bool on);

void Inherit_Photon_Flags(SceneObject& child, const SceneObject& parent);

}  // namespace corvel
