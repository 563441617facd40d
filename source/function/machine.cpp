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

// The outermost run is not counted, as just run_call raises the counter. 1023 nested calls are
// accepted and one more is reported as an error.
constexpr int max_active_calls = 1023;

// Counted across runs that start inside other runs, so that it also bounds their use of the machine stack.
int active_calls = 0;

// Domain errors are not checked here: std::sqrt(-1.0), for one, gives NaN, and it takes a separate
// guard step to turn a bad argument into an error.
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
        // Leaves the switch for the return below, so that every path through the function has a
        // value.
        case UnaryMath::Int: break;
    }
    return Integer_Part(a);
}

double binary_math(BinaryMath function, double a, double b) {
    switch (function) {
        case BinaryMath::Pow: return std::pow(a, b);
        case BinaryMath::Atan2: return std::atan2(a, b);
        // The result has the sign of a: -7 and 3 give -1.
        case BinaryMath::Mod: return std::fmod(a, b);
        case BinaryMath::Div: break;
    }
    // Divides first and then drops the fraction, so 7 and 2 give 3.
    return Integer_Part(a / b);
}

// Names the user's function and its place in the scene, taken from the signature. Callers go on as
// if the guard had held, so Report_Error_At must not return.
[[noreturn]] void report_failed_guard(const FunctionSignature& function) {
    const std::string which = function.name.empty() ? "unnamed function" : "function '" + function.name + "'";
    Report_Error_At(function.file.c_str(), function.line,
                    "Floating-point exception detected in %s. Your function either attempted a division by zero, used "
                    "a function outside its domain or called an internal function with invalid parameters.",
                    which.c_str());
}

// Declared ahead because run, run_call and run_steps call one another in a circle.
double run_steps(FunctionEntry* function, const void* const** actions_out = nullptr);

// The arguments are in the function's cells.
double run(FunctionEntry& function) {
    // A routine gets the same cells that steps would work on, so callers place arguments alike for
    // both kinds of body.
    return function.routine ? function.routine(function.program.cells.data(), function.private_data)
                            : run_steps(&function);
}

void run_call(const CallSite& site, const double* cells, double* results) {
    // Checked before the callee's cells are touched and before the machine stack grows by another
    // run.
    if (active_calls == max_active_calls) Report_Error("Maximum function evaluation recursion level reached.");
    const ScopedValue one_more(active_calls, active_calls + 1);

    // The cells belong to the callee and are used again by its next call, so the results have to
    // be copied out before that.
    double* frame = site.callee->program.cells.data();
    const int return_size = site.callee->signature.return_size;
    // Arguments follow the result slots: with a return size of 3 the first one goes into slot 3.
    double* parameter = frame + return_size;
    for (const Cell argument : site.arguments) *parameter++ = cells[argument];
    // For a return size of 0 the loop below does nothing and this value stands. Otherwise the loop
    // replaces it with the first slot of the frame, which matters for routines that return 0 and
    // leave their results there.
    results[0] = run(*site.callee);
    for (int i = 0; i < return_size; ++i) results[i] = frame[i];
}

// Every action ends in its own jump to the next one, through the label addresses of GCC and Clang. The processor
// predicts those jumps far better than the single one of a switch. A linked step holds the address of its action's
// code; without a function, this hands out those addresses.
// NOLINTNEXTLINE(readability-function-size): the labels must all lie in the one function
double run_steps(FunctionEntry* const function, const void* const** actions_out) {
    // clang-format off
    static constexpr const void* actions[] = {  // in the order of Action
        &&copy, &&add, &&subtract, &&multiply, &&divide,
        &&negate, &&absolute, &&minimum, &&maximum, &&equal, &&not_equal, &&less, &&not_less, &&truth,
        &&square_root, &&unary, &&binary,
        &&product_plus, &&product_minus, &&minus_product, &&triple, &&triple_plus, &&minus_triple, &&two_products,
        &&product_sums,
        &&sum_plus, &&sum_times, &&absolute_plus, &&root_plus,
        &&fail_if_zero, &&fail_unless_positive, &&fail_if_both_zero, &&guarded_divide, &&guarded_increment,
        &&call, &&finish,
        &&jump, &&jump_if_less, &&jump_unless_less, &&repeat};
    // clang-format on
    static_assert(std::size(actions) == static_cast<std::size_t>(Action::Repeat) + 1);

    // Label addresses can be taken just inside this function, so Link_Program comes here for them.
    // The table is static and remains valid after the return.
    if (!function) {
        *actions_out = actions;
        return 0.0;
    }

    double* const cells = function->program.cells.data();
    // Nothing checks for the end of the steps, so a program must not be empty and each path
    // through it has to reach `finish`. The pointers are held for the whole run, which means the
    // vectors must not be resized meanwhile.
    const Step* const first = function->program.steps.data();
    const Step* step = first;
    // These four read through the current step, so an action has to fetch its operands before `go`
    // moves on.
    const auto a = [&] { return cells[step->a]; };
    const auto b = [&] { return cells[step->b]; };
    const auto c = [&] { return cells[step->c]; };
    const auto d = [&] { return cells[step->d]; };

    // These return where to go next.
    const auto go = [&](const Step* next) {
        step = next;
        return step->code;
    };
    // The value is computed before the call, so the target may be the same cell as an operand.
    const auto set = [&](double value) {
        cells[step->target] = value;
        return go(step + 1);
    };
    // Stores nothing. The guards pass a condition that is false for a NaN operand where it is a
    // comparison, so NaN fails `a() > 0.0`.
    const auto guard = [&](bool holds) {
        if (!holds) report_failed_guard(function->signature);
        return go(step + 1);
    };
    // Here the target is an index into the steps, not a cell.
    const auto jump_if = [&](bool holds) { return go(holds ? first + step->target : step + 1); };
    // The value has already been computed when the condition is tested, but a failed one is
    // reported before it reaches a cell.
    const auto set_if = [&](bool holds, double value) {
        if (!holds) report_failed_guard(function->signature);
        return set(value);
    };
    // Fails when the addition leaves the value as it was, since a loop counting this way could not
    // end. Adding 1 to 1e17 is such a case: neighbouring doubles are 16 apart there, so next - old
    // is 0. An infinite value fails as well, because the difference is NaN.
    const auto increment = [&](double old) {
        const double next = old + b();
        return set_if(Is_True(next - old), next);
    };

    // clang-format off
    goto *go(first);
    copy:                 goto *set(a());
    add:                  goto *set(a() + b());
    subtract:             goto *set(a() - b());
    multiply:             goto *set(a() * b());
    divide:               goto *set(a() / b());
    negate:               goto *set(-a());
    absolute:             goto *set(std::abs(a()));
    // If either operand is NaN the comparison is false and a is kept; `maximum` does the same.
    minimum:              goto *set(b() < a() ? b() : a());
    maximum:              goto *set(b() > a() ? b() : a());
    // The truth value is stored as 1.0 or 0.0, as in the four actions that follow.
    equal:                goto *set(!Differ(a(), b()));
    not_equal:            goto *set(Differ(a(), b()));
    less:                 goto *set(a() < b());
    // Not the same as a() >= b(): with a NaN operand this gives 1.
    not_less:             goto *set(!(a() < b()));
    truth:                goto *set(Is_True(a()));
    square_root:          goto *set(std::sqrt(a()));
    unary:                goto *set(unary_math(UnaryMath{step->number}, a()));
    binary:               goto *set(binary_math(BinaryMath{step->number}, a(), b()));
    // From here to `root_plus`, one step does the work of two or more simple ones and saves the
    // jumps and the cells between them.
    product_plus:         goto *set(a() * b() + c());
    product_minus:        goto *set(a() * b() - c());
    minus_product:        goto *set(c() - a() * b());
    triple:               goto *set(a() * b() * c());
    triple_plus:          goto *set(a() * b() * c() + d());
    minus_triple:         goto *set(d() - a() * b() * c());
    two_products:         goto *set(a() * b() + c() * d());
    product_sums:         goto *set(a() * b() + c() + d());
    sum_plus:             goto *set(a() + b() + c());
    sum_times:            goto *set((a() + b()) * c());
    absolute_plus:        goto *set(std::abs(a()) + b());
    root_plus:            goto *set(std::sqrt(a()) + b());
    fail_if_zero:         goto *guard(Is_True(a()));
    fail_unless_positive: goto *guard(a() > 0.0);
    fail_if_both_zero:    goto *guard(Is_True(a()) || Is_True(b()));
    // Floating-point division by zero gives an infinity or NaN rather than stopping, so b can be
    // tested after dividing.
    guarded_divide:       goto *set_if(Is_True(b()), a() / b());
    guarded_increment:    goto *increment(a());
    // The target is the first cell for the results; a callee with several fills the cells that
    // follow it too.
    call:                 run_call(function->program.calls[step->number], cells, cells + step->target);
                          goto *go(step + 1);
    // Polls and then falls through into `jump`, so the two must stay next to each other in this
    // order.
    repeat:               Poll_In_Loop();
    jump:                 goto *jump_if(true);
    jump_if_less:         goto *jump_if(a() < b());
    // Also jumps when an operand is NaN, which `jump_if_less` does not.
    jump_unless_less:     goto *jump_if(!(a() < b()));
    finish:               return a();
    // clang-format on
}

}  // namespace

// Has to run after the last change to the steps, as FunctionEntry does once the program is
// tightened: a step added or given another action later would lack the right address. Run_steps
// reads `code` and does not look at `action`.
void Link_Program(DecodedProgram& program) {
    const void* const* actions = nullptr;
    run_steps(nullptr, &actions);
    for (Step& step : program.steps) step.code = actions[static_cast<std::size_t>(step.action)];
}

double Run_Function(const FunctionID& function, double x, double y, double z) {
    Count(Counter::FunctionCalls);
    double* const parameters = function->program.cells.data();
    // The point goes into the first three cells, so this is for functions that have no result
    // slots in front of their parameters and whose cells number at least three.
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
        // Missing arguments become 0 and surplus ones are ignored: with three parameters, the
        // arguments 1 and 2 give 1, 2, 0. Every parameter is written, so no value from an earlier
        // call is left in one.
        frame[signature.return_size + i] = i < std::ssize(arguments) ? arguments[i] : 0.0;
    }
    // The returned number is the first value of a function with a return size of 0. For others the
    // copy below puts the frame's results over it, which also has to happen before the next call
    // reuses the frame.
    FunctionValues values{run(*function)};
    std::copy_n(frame, signature.return_size, values.begin());
    return values;
}

}  // namespace corvel
