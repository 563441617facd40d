// Survives a processor exception, so that a fault in the engine costs the user a render and not their unsaved work.
#pragma once

#include <windows.h>

#include <optional>

namespace corvel::gui {

// Returns the code of the exception that ended the function, if one did. Its stack frames are then abandoned and no
// destructor has run. Only one thread at a time may be inside.
std::optional<DWORD> RunGuarded(void (*function)());

const char* ExceptionName(DWORD code);

}  // namespace corvel::gui
