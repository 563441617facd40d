// The modifiers with which every object statement ends: transformations, surfaces, bounds, clips and flags.
#pragma once

#include "geometry/object.h"

namespace corvel {

// Reads the modifiers and the statement's closing brace.
void Parse_Object_Modifiers(SceneObject& object);

inline ObjectPtr With_Modifiers(ObjectPtr object) {
    Parse_Object_Modifiers(*object);
    return object;
}

// A run of `pigment`, `normal` and `finish` blocks, which changes the top layer of a texture or starts a new one.
void Parse_Layer_Items(Shared<Texture>& texture);

// Sets or clears a flag in the shapes below a CSG object, passing over every child that has the `skip` flag.
void Set_Flag_In_CSG_Children(SceneObject& csg, ObjectFlag flag, bool on, ObjectFlag skip);

}  // namespace corvel
