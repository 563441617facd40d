#include "app/gui_thread.h"

#include <deque>
#include <future>
#include <utility>

#include "app/application.h"
#include "app/debug_log.h"
#include "app/help.h"
#include "plugins/editor.h"
#include "resources/resource.h"
#include "views/toolbar.h"

namespace corvel::gui {
namespace {

constexpr std::time_t longest_wait_for_quit = 15;  // seconds

const DWORD gui_thread_id = GetCurrentThreadId();
std::deque<std::function<void()>> posted_work;

std::function<void()> next_posted_work() {
    const std::scoped_lock lock(shared_text_lock);
    if (posted_work.empty()) return {};
    std::function<void()> work = std::move(posted_work.front());
    posted_work.pop_front();
    return work;
}

bool is_key_for_foreign_window(const MSG& message) {
    return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && message.hwnd != app.main_window &&
           !IsChild(app.main_window, message.hwnd);
}

bool take_command_line_key(const MSG& message) {
    if (message.message != WM_CHAR || message.hwnd != CommandLineBox()) return false;
    if (message.wParam == VK_RETURN) SendMessage(app.main_window, WM_COMMAND, CMD_START_STOP, 0);
    if (message.wParam == VK_ESCAPE) EditSetTabFocus();
    return message.wParam == VK_RETURN || message.wParam == VK_ESCAPE;
}

}  // namespace

bool IsGuiThread() {
    return GetCurrentThreadId() == gui_thread_id;
}

void DeferOnGuiThread(std::function<void()> work) {
    {
        const std::scoped_lock lock(shared_text_lock);
        posted_work.push_back(std::move(work));
    }
    if (const HWND window = app.main_window) PostMessage(window, MSG_POSTED_WORK, 0, 0);
}

void PostToGuiThread(std::function<void()> work) {
    if (IsGuiThread()) return work();
    DeferOnGuiThread(std::move(work));
}

void CallOnGuiThread(const std::function<void()>& work) {
    // Once the window is gone nobody would answer.
    if (IsGuiThread() || app.main_window == nullptr) return work();
    std::packaged_task<void()> task(work);
    const std::future<void> done = task.get_future();
    DeferOnGuiThread(std::ref(task));
    done.wait();
}

bool IsQuitOverdue() {
    return IsQuitting() && std::time(nullptr) > app.quit_time + longest_wait_for_quit;
}

void RunPostedWork() {
    // One at a time, because a piece of work may run a message loop that comes here again.
    while (const std::function<void()> work = next_posted_work()) work();
}

void DeliverMessage(MSG& message, const char* loop_name) {
    DebugTrace("%s: %p %08x %016llx %016llx\n", loop_name, static_cast<void*>(message.hwnd), message.message,
               message.wParam, message.lParam);
    if (is_key_for_foreign_window(message) && HelpViewerTakes(message)) return;
    if (IsWindowEnabled(app.main_window) && TranslateAccelerator(app.main_window, app.accelerators, &message)) return;
    TranslateMessage(&message);
    if (!take_command_line_key(message)) DispatchMessage(&message);
}

void DeliverMessagesWhile(const std::function<bool()>& condition, const char* loop_name) {
    MSG message{};
    while (condition() && !IsQuitting()) {
        if (GetMessage(&message, nullptr, 0, 0) <= 0) return PostQuitMessage(static_cast<int>(message.wParam));
        DeliverMessage(message, loop_name);
    }
}

int RunMessageLoop() {
    MSG message{};
    while (GetMessage(&message, nullptr, 0, 0) > 0) {
        if (IsQuitOverdue()) return 0;
        DeliverMessage(message, "MainLoop");
    }
    return static_cast<int>(message.wParam);
}

}  // namespace corvel::gui
