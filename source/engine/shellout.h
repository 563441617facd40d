// The external commands that run around a scene, around each frame and when a run ends early.
#pragma once

#include "base/shellout_point.h"

namespace corvel {

// Expands and runs the point's command, if it has one. When the command fails its return action is carried out, or
// returned if it is the caller's to take; otherwise the result is Ignore.
ShelloutAction Run_Shellout(ShelloutPoint point);

}  // namespace corvel
