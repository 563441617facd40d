/*
 * Formats diagnostic text for two separate outlets. DebugLog writes to the file and does nothing
 * until OpenDebugLog has succeeded; DebugTrace depends on app.debugging alone and puts the local
 * time before each text.
 */
#include "app/debug_log.h"

#include <cstdarg>
#include <fstream>

#include "app/application.h"
#include "base/messages.h"
#include "base/text.h"

namespace corvel::gui {
namespace {

std::ofstream log_file;

}  // namespace

void OpenDebugLog() {
    log_file.open("c:\\corvel.dbg");
}

void DebugLog(const char* format, ...) {
    if (!log_file.is_open()) return;
    std::va_list arguments;
    va_start(arguments, format);
    // Flushed each time, so that the text is not left in the stream's buffer if the program dies.
    log_file << String_Vprintf(format, arguments) << std::flush;
    va_end(arguments);
}

void DebugTrace(const char* format, ...) {
    if (!app.debugging) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::va_list arguments;
    va_start(arguments, format);
    const std::string text = String_Vprintf(format, arguments);
    va_end(arguments);
    OutputDebugString(String_Printf("%02d:%02d:%02d %s", now.wHour, now.wMinute, now.wSecond, text.c_str()).c_str());
}

}  // namespace corvel::gui
