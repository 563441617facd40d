// Keeps a scene from reading and writing where the user has not allowed it to.
#pragma once

#include <string>

#include "logic/path_policy.h"

namespace corvel::gui {

// Once, at start-up.
void LoadIoRestrictions();

// On the render thread. Asks the user about a folder that is not yet permitted; a grant lasts until the program ends.
bool IsPathPermitted(const std::string& path, Access access);

}  // namespace corvel::gui
