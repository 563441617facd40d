#include "platform/process.h"

namespace corvel::gui {

StartedProcess StartProcess(std::string command_line, WORD show_command) {
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show_command;
    PROCESS_INFORMATION process{};
    if (!CreateProcess(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        return {nullptr, GetLastError()};
    }
    CloseHandle(process.hThread);
    return {UniqueHandle(process.hProcess)};
}

CpuSeconds ProcessCpuSeconds() {
    constexpr double seconds_per_tick = 1e-7;
    FILETIME created{}, ended{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    return {static_cast<double>(TicksOf(kernel)) * seconds_per_tick,
            static_cast<double>(TicksOf(user)) * seconds_per_tick};
}

}  // namespace corvel::gui
