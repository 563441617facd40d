// What /DEBUG adds: a log file for start-up and shutdown, and a running trace for a debugger.
#pragma once

#include "base/printf_format.h"

namespace corvel::gui {

// A log that cannot be written is done without.
void OpenDebugLog();
void DebugLog(const char* format, ...) CORVEL_PRINTF(1);

void DebugTrace(const char* format, ...) CORVEL_PRINTF(1);

}  // namespace corvel::gui
