// Everything the engine says: fatal errors, warnings and the printers of the message streams. The formats are C99
// printf formats on every platform; scene text is only ever an argument.
#pragma once

#include <string>

#include "base/printf_format.h"

namespace corvel {

// Ends the run.
[[noreturn]] void Report_Error(const char* format, ...) CORVEL_PRINTF(1);
[[noreturn]] void Report_Error_At(const char* file, int line, const char* format, ...) CORVEL_PRINTF(3);

void Report_Possible_Error(const char* format, ...) CORVEL_PRINTF(1);

// A warning is given only for scenes of a language version (times 100) above its level; level 0 applies to all.
void Report_Warning(int level, const char* format, ...) CORVEL_PRINTF(2);
void Report_Warning_At(int level, const char* file, int line, const char* format, ...) CORVEL_PRINTF(4);

void Report_Debug(const char* format, ...) CORVEL_PRINTF(1);

void Banner_Printf(const char* format, ...) CORVEL_PRINTF(1);
void Status_Printf(const char* format, ...) CORVEL_PRINTF(1);
void Render_Printf(const char* format, ...) CORVEL_PRINTF(1);
void Statistics_Printf(const char* format, ...) CORVEL_PRINTF(1);

std::string String_Printf(const char* format, ...) CORVEL_PRINTF(1);

}  // namespace corvel
