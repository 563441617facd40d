// The statements that can be given a name: objects, textures, maps, functions and the rest.
#pragma once

#include <cstddef>
#include <string_view>

#include "language/value.h"

namespace corvel {

// Reads the statement that starts at the next token; not set, with the token pushed back, if none does. `name` is the
// identifier being declared, if there is one, and `condition_depth` the depth at which its declaration began.
Value Read_Declared_Record(std::string_view name, std::size_t condition_depth);

}  // namespace corvel
