// User functions as the rest of the engine sees them: a handle and the ways to run it.
//
// Every function owns the storage it runs in, so there is no machine to start or stop and no context to switch: a
// function may be run while others are waiting for it.
#pragma once

#include <array>
#include <span>
#include <string>

#include "base/memory.h"

namespace corvel {

struct FunctionEntry;

// Owning and copyable; null means no function. A function lives as long as a handle or a calling function holds it.
using FunctionID = Shared<FunctionEntry>;

constexpr int max_function_parameters = 56;
constexpr int max_function_results = 5;

using FunctionValues = std::array<double, max_function_results>;

struct FunctionSignature {
    std::string name;  // empty for a function written in place
    std::string file;  // where it was declared
    int line = 0;      // counted from 1
    int parameter_count = 0;
    int return_size = 0;  // 0 for a float function, else the number of values of a vector function
};

const FunctionSignature& Function_Signature(const FunctionID& function);

// Runs a float function with its first three parameters set. A function of u and v takes them as x and y.
double Run_Function(const FunctionID& function, double x, double y, double z);

// Runs a function of any kind with one argument for each parameter. A float function's value is element 0; elements
// that the function does not deliver are 0.
FunctionValues Call_Function(const FunctionID& function, std::span<const double> arguments);

}  // namespace corvel
