// The thread on which the engine runs, with the arguments in `render` (rendering/render_state.h).
#pragma once

#include "platform/process.h"

namespace corvel::gui {

// Null if it cannot be started.
UniqueHandle StartRenderThread();

// The last resort of a program that is quitting: ends the thread, unless it is outside the engine's own code, where it
// may hold a lock of the system's that this program still needs. Returns whether it ended the thread; if not, it may
// be asked again, and a thread on its way out of the engine ends by itself.
bool KillRenderThread(HANDLE thread);

// Whether a render was killed or has suffered a processor exception.
bool IsEngineDamaged();

}  // namespace corvel::gui
