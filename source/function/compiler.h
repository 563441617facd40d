// Compiles user functions to instruction words, in one pass and with a fixed use of the registers. Every fault in a
// function is a fatal error. The compiler completes the signature's parameter count.
#pragma once

#include <span>
#include <string>

#include "function/instructions.h"
#include "function/syntax_tree.h"

namespace corvel {

// A function without parameters gets x, y and z.
FunctionCode Compile_Function(FunctionSignature signature, std::span<const std::string> parameters,
                              const ExprNode& body);

// A body that is a single routine: an internal function or, when the signature has a return size, a special one.
FunctionCode Compile_Routine(FunctionSignature signature, int number);

}  // namespace corvel
