// The GUI thread's message loops, and the way other threads get work done on it. The render thread never touches a
// window itself: it leaves its text and pixels where the GUI thread finds them, or posts a piece of work.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>

namespace corvel::gui {

// The front end's only lock. It guards the message lines, the held status text and the posted work. Make no window
// call while holding it: the window's procedure may want it too.
inline std::mutex shared_text_lock;

bool IsGuiThread();

// Both run the work at once when called on the GUI thread. Only the second waits for it otherwise.
void PostToGuiThread(std::function<void()> work);
void CallOnGuiThread(const std::function<void()>& work);

// Runs the work after the current message, even when called on the GUI thread.
void DeferOnGuiThread(std::function<void()> work);

void RunPostedWork();

// Takes a message from the queue to its window, by way of the help viewer and the accelerators. The name is for the
// trace.
void DeliverMessage(MSG& message, const char* loop_name);

// Delivers messages while the condition holds and nobody asks to quit. A quit message is left for the outer loop.
void DeliverMessagesWhile(const std::function<bool()>& condition, const char* loop_name);

// Whether the program has waited as long as it may, for its threads and messages, since it was asked to quit.
bool IsQuitOverdue();

// The outermost loop. Returns the code of the quit message.
int RunMessageLoop();

}  // namespace corvel::gui
