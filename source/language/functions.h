// Reads user functions from the scene and compiles them. The word `function` has been read by the caller.
#pragma once

#include <string>

#include "function/function.h"

namespace corvel {

// An optional parameter list and a braced body of any kind. `name` is the identifier being declared, or empty. The
// result is a vector function when its signature's return size is not 0.
FunctionID Read_Declared_Function(const std::string& name);

// A braced expression in x, y and z.
FunctionID Read_Function_Block();

// The same without braces; it ends before a comma or a closing brace.
FunctionID Read_Function_Inline();

}  // namespace corvel
