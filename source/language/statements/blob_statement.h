// The `blob` statement and its components.
#pragma once

#include "geometry/object.h"

namespace corvel {

ObjectPtr Parse_Blob_Statement();

}  // namespace corvel
