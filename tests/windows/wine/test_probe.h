// What the driver and the test extension agree on to speak inside the program: the class of its main window, a
// message-only window that the extension makes on the program's window thread, its two messages, and the event that
// answers a hold.
#pragma once

#include <windows.h>

#include <string>

constexpr char main_window_class[] = "Binovue02MainWinClass";
constexpr char probe_class_name[] = "KytTestMenuProbe";

// Sent with a command id in wParam: logs "menu ID TEXT|enabled or greyed|checked or unchecked", or "menu ID none".
constexpr UINT probe_menu_item = WM_APP;
// Posted with milliseconds in wParam and the asking process's id in lParam: holds the window thread so long, as the
// system may hold it, logs "held MILLISECONDS" unless they are 0, and then sets that process's settled event. Messages
// posted to a thread are dealt with in turn, so all that was posted to it before has been dealt with too.
constexpr UINT probe_hold = WM_APP + 1;

inline std::string settled_event_name(DWORD asker) {
    return "KytTestSettled" + std::to_string(asker);
}

// The time that the program has spent on its writes (its settings, and the files that it closes), in microseconds,
// kept by the test extension in a shared block of this name for the program's process id. A settings write rewrites
// and closes the whole file, and a file rewritten is flushed as it is closed: both wait behind the other writers of a
// loaded disk. A test of how long the program takes subtracts this time, so that only the program's own waits count.
// A driver that opens the block before the program ends can still read it afterwards.
using WriteClock = volatile LONG64;

inline std::string write_clock_name(DWORD program) {
    return "KytTestWriteClock" + std::to_string(program);
}
