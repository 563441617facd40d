// A user function that is ready to run, and how compiled code becomes one.
#pragma once

#include "base/memory.h"
#include "function/function.h"
#include "function/instructions.h"
#include "function/internal_functions.h"
#include "function/steps.h"

namespace corvel {

struct FunctionEntry {
    FunctionEntry(FunctionCode code, PrivateData data);
    FunctionEntry(const FunctionEntry&) = delete;
    FunctionEntry& operator=(const FunctionEntry&) = delete;
    ~FunctionEntry();

    Routine routine = nullptr;  // if set, it is the whole body and the program has no steps
    DecodedProgram program;
    FunctionSignature signature;
    Array<FunctionID> callees;
    PrivateData private_data;
};

FunctionID Register_Function(FunctionCode code, PrivateData data = {});

}  // namespace corvel
