// The stub libraries write what they are asked into the file named by KYT_TEST_LOG, a line at a time, so that the test
// script can wait for a line instead of for a time.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

// The host calls a library from its window thread and from its render thread, and a line is written whole. A library
// may hold the lock over more than one line.
inline std::recursive_mutex test_log_lock;

inline void TestLog(const char* format, ...) {
    const std::scoped_lock lock(test_log_lock);
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("KYT_TEST_LOG", path, sizeof path);
    if (length == 0 || length >= sizeof path) return;
    std::FILE* const file = std::fopen(path, "a");
    if (file == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
}
