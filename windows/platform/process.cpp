/*
 * Starts other programs and reports this process's processor time and the version of Windows.
 * ProcessCpuSeconds asks GetSystemVersion once whether processor times exist; if they do not, or
 * the query fails, it measures from the clock reading taken while the program's statics were
 * initialised.
 */
#include "platform/process.h"

#include <chrono>

namespace corvel::gui {
namespace {

const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

}  // namespace

StartedProcess StartProcess(std::string command_line, WORD show_command) {
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show_command;
    PROCESS_INFORMATION process{};
    // CreateProcess takes the command line as a writable buffer, so it is handed our own copy.
    if (!CreateProcess(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        return {nullptr, GetLastError()};
    }
    // The thread's handle has to be closed as well; the one for the process passes to the caller,
    // whose UniqueHandle closes it.
    CloseHandle(process.hThread);
    return {UniqueHandle(process.hProcess)};
}

CpuSeconds ProcessCpuSeconds() {
    constexpr double seconds_per_tick = 1e-7;
    FILETIME created{}, ended{}, kernel{}, user{};
    static const bool has_process_times = HasProcessTimes(GetSystemVersion());
    if (!has_process_times || !GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) {
        return {0.0, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};
    }
    // For example, 25,000,000 ticks make 2.5 seconds.
    return {static_cast<double>(TicksOf(kernel)) * seconds_per_tick,
            static_cast<double>(TicksOf(user)) * seconds_per_tick};
}

SystemVersion GetSystemVersion() {
    OSVERSIONINFO version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionEx(&version)) return {};
    const SystemFamily family = version.dwPlatformId == VER_PLATFORM_WIN32_NT        ? SystemFamily::WindowsNT
                                : version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? SystemFamily::Windows95
                                                                                     : SystemFamily::Other;
    return {family, static_cast<unsigned>(version.dwMajorVersion), static_cast<unsigned>(version.dwMinorVersion)};
}

}  // namespace corvel::gui
