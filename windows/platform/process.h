// Kernel handles, other programs and this process's own processor time.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "logic/system_version.h"

namespace corvel::gui {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct StartedProcess {
    UniqueHandle handle;  // null if it could not be started
    DWORD error = 0;
};

// No command interpreter is involved.
StartedProcess StartProcess(std::string command_line, WORD show_command);

struct CpuSeconds {
    double kernel = 0.0;
    double user = 0.0;
};

// Where the system keeps no processor times, all the time since start-up counts as the user's.
CpuSeconds ProcessCpuSeconds();

SystemVersion GetSystemVersion();

// A function exported by a DLL, or null.
template <typename Pointer>
Pointer FindExport(HMODULE library, const char* name) {
    return reinterpret_cast<Pointer>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// In units of 100 nanoseconds.
inline ULONGLONG TicksOf(FILETIME time) {
    return ULONGLONG{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

}  // namespace corvel::gui
