// Runs user functions. Isosurfaces, parametric surfaces and function patterns spend nearly all their time here.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/messages.h"
#include "base/scoped_value.h"
#include "base/statistics.h"
#include "function/arithmetic.h"
#include "function/function_entry.h"
#include "function/loop_poll.h"
#include "math/special_functions.h"

namespace corvel {
namespace {

constexpr int max_active_calls = 1023;

// Counted across runs that start inside other runs, so that it also bounds their use of the machine stack.
int active_calls = 0;

double unary_math(UnaryMath function, double a) {
    switch (function) {
        case UnaryMath::Sin: return std::sin(a);
        case UnaryMath::Cos: return std::cos(a);
        case UnaryMath::Tan: return std::tan(a);
        case UnaryMath::Asin: return std::asin(a);
        case UnaryMath::Acos: return std::acos(a);
        case UnaryMath::Atan: return std::atan(a);
        case UnaryMath::Sinh: return std::sinh(a);
        case UnaryMath::Cosh: return std::cosh(a);
        case UnaryMath::Tanh: return std::tanh(a);
        case UnaryMath::Asinh: return vm_asinh(a);
        case UnaryMath::Acosh: return vm_acosh(a);
        case UnaryMath::Atanh: return vm_atanh(a);
        case UnaryMath::Floor: return std::floor(a);
        case UnaryMath::Ceil: return std::ceil(a);
        case UnaryMath::Sqrt: return std::sqrt(a);
        case UnaryMath::Exp: return std::exp(a);
        case UnaryMath::Ln: return std::log(a);
        case UnaryMath::Log: return std::log10(a);
        case UnaryMath::Int: break;
    }
    return Integer_Part(a);
}

double binary_math(BinaryMath function, double a, double b) {
    switch (function) {
        case BinaryMath::Pow: return std::pow(a, b);
        case BinaryMath::Atan2: return std::atan2(a, b);
        case BinaryMath::Mod: return std::fmod(a, b);
        case BinaryMath::Div: break;
    }
    return Integer_Part(a / b);
}

[[noreturn]] void report_failed_guard(const FunctionSignature& function) {
    const std::string which = function.name.empty() ? "unnamed function" : "function '" + function.name + "'";
    Report_Error_At(function.file.c_str(), function.line,
                    "Floating-point exception detected in %s. Your function either attempted a division by zero, used "
                    "a function outside its domain or called an internal function with invalid parameters.",
                    which.c_str());
}

double run_steps(FunctionEntry& function);

// The arguments are in the function's cells.
double run(FunctionEntry& function) {
    return function.routine ? function.routine(function.program.cells.data(), function.private_data) : run_steps(function);
}

void call(const CallSite& site, const double* cells, double* results) {
    if (active_calls == max_active_calls) Report_Error("Maximum function evaluation recursion level reached.");
    const ScopedValue one_more(active_calls, active_calls + 1);

    double* frame = site.callee->program.cells.data();
    const int return_size = site.callee->signature.return_size;
    double* parameter = frame + return_size;
    for (const Cell argument : site.arguments) *parameter++ = cells[argument];
    results[0] = run(*site.callee);
    for (int i = 0; i < return_size; ++i) results[i] = frame[i];
}

double run_steps(FunctionEntry& function) {
    double* const cells = function.program.cells.data();
    const Step* const first = function.program.steps.data();
    for (const Step* next = first;;) {
        const Step& step = *next++;
        const double a = cells[step.a];
        const double& b = cells[step.b];
        const double& c = cells[step.c];
        const auto set = [&](double value) { cells[step.target] = value; };
        const auto guard = [&](bool holds) {
            if (!holds) report_failed_guard(function.signature);
        };
        const auto jump_if = [&](bool holds) {
            if (holds) next = first + step.target;
        };

        switch (step.action) {
            case Action::Copy: set(a); break;
            case Action::Add: set(a + b); break;
            case Action::Subtract: set(a - b); break;
            case Action::Multiply: set(a * b); break;
            case Action::Divide: set(a / b); break;
            case Action::ProductPlus: set(a * b + c); break;
            case Action::ProductMinus: set(a * b - c); break;
            case Action::MinusProduct: set(c - a * b); break;
            case Action::ProductTimes: set(a * b * c); break;
            case Action::SumPlus: set(a + b + c); break;
            case Action::SumTimes: set((a + b) * c); break;
            case Action::Negate: set(-a); break;
            case Action::Absolute: set(std::abs(a)); break;
            case Action::Minimum: set(b < a ? b : a); break;
            case Action::Maximum: set(b > a ? b : a); break;
            case Action::Equal: set(!Differ(a, b)); break;
            case Action::NotEqual: set(Differ(a, b)); break;
            case Action::Less: set(a < b); break;
            case Action::NotLess: set(!(a < b)); break;
            case Action::Truth: set(Is_True(a)); break;
            case Action::SquareRoot: set(std::sqrt(a)); break;
            case Action::Unary: set(unary_math(UnaryMath{step.number}, a)); break;
            case Action::Binary: set(binary_math(BinaryMath{step.number}, a, b)); break;
            case Action::FailIfZero: guard(Is_True(a)); break;
            case Action::FailUnlessPositive: guard(a > 0.0); break;
            case Action::FailIfBothZero: guard(Is_True(a) || Is_True(b)); break;
            case Action::Call: call(function.program.calls[step.number], cells, cells + step.target); break;
            case Action::Return: return a;
            case Action::Repeat: Poll_In_Loop(); [[fallthrough]];
            case Action::Jump: jump_if(true); break;
            case Action::JumpIfLess: jump_if(a < b); break;
            case Action::JumpUnlessLess: jump_if(!(a < b)); break;
            default: __builtin_unreachable();
        }
    }
}

}  // namespace

double Run_Function(const FunctionID& function, double x, double y, double z) {
    Count(Counter::FunctionCalls);
    double* const parameters = function->program.cells.data();
    parameters[0] = x;
    parameters[1] = y;
    parameters[2] = z;
    return run(*function);
}

FunctionValues Call_Function(const FunctionID& function, std::span<const double> arguments) {
    Count(Counter::FunctionCalls);
    const FunctionSignature& signature = function->signature;
    double* const frame = function->program.cells.data();
    for (int i = 0; i < signature.parameter_count; ++i) {
        frame[signature.return_size + i] = i < std::ssize(arguments) ? arguments[i] : 0.0;
    }
    FunctionValues values{run(*function)};
    std::copy_n(frame, signature.return_size, values.begin());
    return values;
}

}  // namespace corvel
