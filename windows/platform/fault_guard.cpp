#include "platform/fault_guard.h"

#include <malloc.h>

#include <utility>

#include "base/outside_calls.h"

namespace corvel::gui {
namespace {

constexpr std::pair<DWORD, const char*> exception_names[] = {
    {EXCEPTION_DATATYPE_MISALIGNMENT, "datatype misalignment"},
    {EXCEPTION_GUARD_PAGE, "guard page"},
    {EXCEPTION_ACCESS_VIOLATION, "access violation"},
    {EXCEPTION_IN_PAGE_ERROR, "page error"},
    {EXCEPTION_INVALID_HANDLE, "invalid handle"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "execution of illegal instruction"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, "continuation after noncontinuable exception"},
    {EXCEPTION_INVALID_DISPOSITION, "invalid disposition"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "denormal floating point operand"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "floating point divide by zero"},
    {EXCEPTION_FLT_INEXACT_RESULT, "inexact floating-point result"},
    {EXCEPTION_FLT_INVALID_OPERATION, "invlalid floating-point operation"},
    {EXCEPTION_FLT_OVERFLOW, "floating-point overflow"},
    {EXCEPTION_FLT_STACK_CHECK, "floating-point stack over/underflow"},
    {EXCEPTION_FLT_UNDERFLOW, "floating-point underflow"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "integer divide by zero"},
    {EXCEPTION_INT_OVERFLOW, "integer overflow"},
    {EXCEPTION_PRIV_INSTRUCTION, "execution of privileged instruction"},
    {EXCEPTION_STACK_OVERFLOW, "stack overflow"},
};

// What the system keeps back, so that the filter can still run after a stack overflow.
constexpr ULONG stack_guarantee = 128 << 10;

struct Guard {
    DWORD thread = 0;
    DWORD code = 0;
    DWORD64 landing_stack = 0;
    void* resume_point[5] = {};  // the size that __builtin_setjmp prescribes
    LPTOP_LEVEL_EXCEPTION_FILTER outer_filter = nullptr;
    void* overflow_handler = nullptr;
};

Guard guard;

// The compiler's own long jump only reloads registers. The C library's would unwind frames that may be damaged.
[[noreturn]] void land() {
    __builtin_longjmp(guard.resume_point, 1);
}

// g++ has no __try. This filter sees what nobody has handled, and lets the thread go on in `land`.
LONG WINAPI RenderExceptionFilter(EXCEPTION_POINTERS* exception) {
    if (GetCurrentThreadId() != guard.thread) {
        return guard.outer_filter != nullptr ? guard.outer_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
    }
    guard.code = exception->ExceptionRecord->ExceptionCode;
    exception->ExceptionRecord->ExceptionFlags &= ~EXCEPTION_NONCONTINUABLE;
    exception->ContextRecord->Rip = reinterpret_cast<DWORD64>(&land);
    exception->ContextRecord->Rsp = guard.landing_stack;
    return EXCEPTION_CONTINUE_EXECUTION;
}

// The search for a handler needs more stack than an overflow may have left, so that one is taken at first sight.
LONG WINAPI take_stack_overflow(EXCEPTION_POINTERS* exception) {
    const bool is_ours =
        exception->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW && GetCurrentThreadId() == guard.thread;
    return is_ours ? RenderExceptionFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

[[gnu::noinline]] void call_noting_stack(void (*function)()) {
    // Just below RunGuarded's frame, and aligned as at the entry of a function.
    constexpr DWORD64 clearance = 256;
    guard.landing_stack = ((reinterpret_cast<DWORD64>(__builtin_frame_address(0)) - clearance) & ~DWORD64{15}) - 8;
    function();
}

void install_guard() {
    ULONG guarantee = stack_guarantee;
    SetThreadStackGuarantee(&guarantee);
    guard = Guard{.thread = GetCurrentThreadId()};
    guard.outer_filter = SetUnhandledExceptionFilter(RenderExceptionFilter);
    guard.overflow_handler = AddVectoredExceptionHandler(TRUE, take_stack_overflow);
}

void remove_guard() {
    RemoveVectoredExceptionHandler(guard.overflow_handler);
    SetUnhandledExceptionFilter(guard.outer_filter);
    if (guard.code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
}

}  // namespace

std::optional<DWORD> RunGuarded(void (*function)()) {
    {
        // The system keeps the lists of handlers under locks of its own.
        const OutsideCall outside;
        install_guard();
    }
    if (__builtin_setjmp(guard.resume_point) == 0) call_noting_stack(function);
    {
        const OutsideCall outside;
        remove_guard();
    }
    return guard.code != 0 ? std::optional(guard.code) : std::nullopt;
}

const char* ExceptionName(DWORD code) {
    for (const auto& [known, name] : exception_names) {
        if (code == known) return name;
    }
    return "Unknown exception code";
}

}  // namespace corvel::gui
