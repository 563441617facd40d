/*
 * Provides the host services through Win32. Threads and child processes follow one pattern: start,
 * wait without a time limit, then close the handles. Paths are fetched into a buffer of
 * `longest_path` characters and cut to the length the system reports.
 */
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "host.h"

namespace corvel {
namespace {

constexpr DWORD longest_path = 32768;

void (*interrupt_handler)() = nullptr;

// TRUE keeps the default handler from ending the process. Other events, such as closing the
// console, get FALSE and pass on to it. The system calls this on a thread of its own, so the
// handler runs alongside the render.
BOOL WINAPI on_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interrupt_handler();
    return TRUE;
}

DWORD WINAPI start_thread(void* argument) {
    (*static_cast<std::function<void()>*>(argument))();
    return 0;
}

}  // namespace

void Prepare_Heap() {}

// The thread receives the address of the parameter `function`, which stays alive because this call
// does not return before the thread has ended.
bool Run_On_Stack(std::size_t stack_size, std::function<void()> function) {
    const HANDLE thread =
        CreateThread(nullptr, stack_size, start_thread, &function, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}

void Catch_Interrupts(void (*handler)()) {
    // Set before registering, since an event may arrive immediately afterwards.
    interrupt_handler = handler;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

int Run_Command(const std::string& command, bool keep_stdout_clean) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Without this flag the three handles below are ignored. They also need the TRUE for handle
    // inheritance in the call to CreateProcess.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(keep_stdout_clean ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);

    std::string line = command;  // CreateProcess may write to it
    PROCESS_INFORMATION process{};
    // No shell is involved, so a built-in such as `dir` needs an explicit `cmd /c`.
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        return static_cast<int>(GetLastError());
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

bool Stderr_Is_Terminal() {
    return _isatty(_fileno(stderr)) != 0;
}

std::string Executable_Path() {
    std::string path(longest_path, '\0');
    // On failure the length is 0, which leaves the empty string that host.h promises.
    path.resize(GetModuleFileNameA(nullptr, path.data(), longest_path));
    return path;
}

std::optional<std::string> Real_Path(const std::string& path) {
    // Access 0 asks for no reading or writing, just enough to query the name. Folders can be
    // opened only with FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string real(longest_path, '\0');
    const DWORD length = GetFinalPathNameByHandleA(file, real.data(), longest_path, FILE_NAME_NORMALIZED);
    CloseHandle(file);
    if (length == 0 || length >= longest_path) return std::nullopt;
    real.resize(length);
    // Lower case makes two spellings of one path compare equal.
    CharLowerBuffA(real.data(), length);
    return real;
}

}  // namespace corvel
