// Turns an object keyword into an object. Every shape has a reader and a row in the table of object_statements.cpp; a
// shape's reader starts inside its braces and leaves the closing one to the modifiers.
#pragma once

#include "geometry/object.h"
#include "language/statements/object_modifiers.h"

namespace corvel {

// Null, with the token pushed back, when no object comes next.
ObjectPtr Dispatch_Object_Statement();

// The same where an object must come.
ObjectPtr Expect_Object();

// A statement that begins with an object identifier is a modified copy of that object, whatever its keyword says.
// Called after the opening brace; reads to the closing one, or gives null and reads nothing.
ObjectPtr Parse_Shape_Object_Identifier();

// The objects of `bounded_by`, `clipped_by` or an object pattern, and the transformations after them. No object at
// all is an error: the one given, or one that names the object expected.
ObjectList Parse_Object_List(const char* if_none = nullptr);

}  // namespace corvel
