// The thread on which the engine runs, with the arguments in `render` (rendering/render_state.h).
#pragma once

#include "platform/process.h"

namespace corvel::gui {

// Null if it cannot be started.
UniqueHandle StartRenderThread();

// What a quitting program does once it has waited for the thread: ends the thread, unless it is outside the engine's
// own code, where it may hold a lock of the system's that this program still needs. Returns whether it ended the
// thread; if not, it may be asked again. A thread that cannot be ended may still leave by itself, from its way out of
// the engine or once its boxes are answered; one that does neither is ended with the whole program (app/last_resort.h).
bool KillRenderThread(HANDLE thread);

// Answers each box that the thread shows with the button that lets it go on without harm, and so leave: Cancel where
// the box has one, else OK. A box with neither, such as a question of yes or no, is left as it is.
void AnswerRenderThreadBoxes(HANDLE thread);

// Whether a render was killed or has suffered a processor exception.
bool IsEngineDamaged();

}  // namespace corvel::gui
