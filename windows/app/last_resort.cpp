#include "app/last_resort.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "app/gui_thread.h"
#include "platform/ini_file.h"
#include "rendering/render_state.h"

namespace corvel::gui {
namespace {

// Against the seconds of the quit's deadline; the thread does nothing else.
constexpr DWORD watch_step_milliseconds = 100;
constexpr SIZE_T watch_stack_size = 64 << 10;

std::atomic<bool> watching = false;

// The time that the render spends waiting for another program, about which it may ask the user, does not count: the
// quit's clock starts again when the program ends. Nor does the process end in the middle of a write of its settings.
DWORD WINAPI watch_quit(void*) {
    for (;;) {
        Sleep(watch_step_milliseconds);
        if (IsQuitOverdue() && !render.waiting_for_program && TryHoldBackIniWrites()) EndProgramAtOnce();
    }
}

}  // namespace

void WatchQuit() {
    if (watching.exchange(true)) return;
    const HANDLE thread =
        CreateThread(nullptr, watch_stack_size, watch_quit, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread != nullptr) {
        CloseHandle(thread);
    } else {
        watching = false;
    }
}

void EndProgramAtOnce() {
    // Ending the process ends every thread with it, so none is left to need a lock that another holds.
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    std::abort();
}

}  // namespace corvel::gui
