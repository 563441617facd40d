/*
 * Puts texts into the panes of the status bar from whatever thread has them. SetStatusPane posts
 * the control's update to the GUI thread, while engine messages wait in held_text, under
 * shared_text_lock, until ShowHeldStatus or FlushHeldStatus passes on the latest.
 */
#include "views/status_bar.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdarg>

#include "app/application.h"
#include "app/gui_thread.h"
#include "base/text.h"
#include "logic/progress_texts.h"
#include "platform/window_tools.h"
#include "resources/resource.h"

namespace corvel::gui {
namespace {

// Measured from the right edge of the window.
constexpr std::array pane_ends = {430, 380, 330, 280, 230, 135, 0};
constexpr std::size_t longest_speed_text = 255;

HWND status_bar = nullptr;
std::string held_text;
std::atomic<int> delay_milliseconds = 0;

std::string take_held_text() {
    const std::scoped_lock lock(shared_text_lock);
    // Taking the text empties the store, so each text is shown once; the lock is released before
    // the pane is set.
    return std::exchange(held_text, {});
}

}  // namespace

bool CreateStatusBar(HWND main_window) {
    status_bar = CreateStatusWindow(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "", main_window, IDC_STATUS_BAR);
    return status_bar != nullptr;
}

HWND StatusBar() {
    return status_bar;
}

void SetStatusPanes() {
    // On WM_SIZE the bar fits itself to its parent, whatever the parameters.
    SendMessage(status_bar, WM_SIZE, 0, 0);
    const int width = ClientRect(app.main_window).right;
    std::array<int, pane_ends.size()> edges{};
    // SB_SETPARTS wants right edges counted from the left: a width of 800 gives 370, 420, 470,
    // 520, 570, 665 and 800. In a narrow window edges that would be negative become 0.
    std::ranges::transform(pane_ends, edges.begin(), [&](int end) { return std::max(width - end, 0); });
    SendPointer(status_bar, SB_SETPARTS, edges.size(), edges.data());
}

void SetStatusPane(StatusPane pane, const std::string& text) {
    if (pane == StatusPane::Message && IsStatusFragment(text)) return;
    // A tab centres it.
    const std::string shown = pane == StatusPane::Speed ? '\t' + text.substr(0, longest_speed_text) : text;
    // The closure holds its own copy of the text, since the caller's may be gone when it runs.
    PostToGuiThread([=] { SendPointer(status_bar, SB_SETTEXT, static_cast<WPARAM>(pane), shown.c_str()); });
}

void StatusPrintf(StatusPane pane, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    SetStatusPane(pane, String_Vprintf(format, arguments));
    va_end(arguments);
}

void HoldStatusText(std::string text) {
    const std::scoped_lock lock(shared_text_lock);
    held_text = std::move(text);
}

void DelayHeldStatus(int milliseconds) {
    delay_milliseconds = milliseconds;
}

void ShowHeldStatus(int milliseconds_passed) {
    if (delay_milliseconds > 0) delay_milliseconds -= milliseconds_passed;
    if (delay_milliseconds <= 0) FlushHeldStatus();
}

void FlushHeldStatus() {
    if (const std::string text = take_held_text(); !text.empty()) SetStatusPane(StatusPane::Message, text);
}

}  // namespace corvel::gui
