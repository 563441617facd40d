// The last resort of a quit: a program that has still not ended some seconds after it was asked to ends at once,
// whatever its threads are doing, so that no call that never returns and no lock that is never let go keeps it alive.
#pragma once

namespace corvel::gui {

// From the first quit on, a thread of its own watches the time. Any thread may call it.
void WatchQuit();

// Ends the process at once. What the session would have saved is lost, and the extensions are not told.
[[noreturn]] void EndProgramAtOnce();

}  // namespace corvel::gui
