// The thread on which the engine runs, with the arguments in `render` (rendering/render_state.h).
#pragma once

#include "platform/process.h"

namespace corvel::gui {

// Null if it cannot be started.
UniqueHandle StartRenderThread();

// The last resort of a program that is quitting.
void KillRenderThread(HANDLE thread);

// Whether a render was killed or has suffered a processor exception.
bool IsEngineDamaged();

}  // namespace corvel::gui
