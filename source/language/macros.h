// Macros: named stretches of scene text, read afresh at every call in place of the call.
#pragma once

#include "base/memory.h"
#include "language/source_text.h"
#include "language/symbols.h"

namespace corvel {

struct Macro {
    Array<Name*> parameters;
    Cursor body;
    const char* closing_hash = nullptr;  // just after the '#' of the body's #end
};

// What follows #macro.
void Define_Macro();

// Reads the arguments of the macro that is the current token and continues in its body.
void Invoke_Macro();

// Returns to just after the call.
void Leave_Macro();

}  // namespace corvel
