#include "rendering/render_thread.h"

#include <malloc.h>

#include <array>
#include <exception>
#include <string_view>

#include "app/application.h"
#include "app/help.h"
#include "base/messages.h"
#include "base/outside_calls.h"
#include "engine/engine.h"
#include "logic/progress_texts.h"
#include "platform/fault_guard.h"
#include "plugins/extensions.h"
#include "rendering/render_state.h"
#include "rendering/rerun_files.h"
#include "views/message_window.h"
#include "views/status_bar.h"

namespace corvel::gui {
namespace {

constexpr int result_after_exit = 1;
constexpr int result_after_fault = -1;
constexpr DWORD pause_step_milliseconds = 100;
constexpr DWORD rest_milliseconds = 1000;
constexpr DWORD suspend_failed = static_cast<DWORD>(-1);
constexpr char dialog_class[] = "#32770";  // the system's class of dialog boxes, message boxes among them

std::atomic<bool> engine_damaged = false;

// Where the render thread is. It may be ended from outside only in the engine: it starts and ends inside the system,
// under the loader's lock, and on its way out it closes files and windows and calls extensions, none of it counted as
// an outside call, so then it is waited for. The killer reads the stage, as the count, while the thread is stopped.
enum class ThreadStage { Starting, InEngine, Leaving };

std::atomic<ThreadStage> thread_stage = ThreadStage::Starting;

void start_leaving() {
    thread_stage = ThreadStage::Leaving;
}

struct DutyCycle {
    unsigned last_second = 0;
    bool resting = false;
};

DutyCycle duty;

void run_engine() {
    std::vector<const char*> argv;
    for (const std::string& argument : render.arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    thread_stage = ThreadStage::InEngine;
    try {
        Engine_Init();
        render.result = Engine_Main(static_cast<int>(render.arguments.size()), argv.data());
    } catch (const EngineExit&) {
        // Whatever its code: a stopped render leaves with 0 and must not pass for a success.
        render.result = result_after_exit;
    } catch (const std::exception& failure) {
        start_leaving();
        MessagePrintf("\nInternal error: %s\n", failure.what());
        render.result = result_after_exit;
    }
    start_leaving();
}

void report_fault(DWORD code) {
    engine_damaged = true;
    render.result = result_after_fault;
    ShowBox(
        String_Printf("The Corvel core rendering code caused an %s exception.\n\nIt is STRONGLY RECOMMENDED that you "
                      "save your work and exit the program before attempting the render again.\n\n(Note that if "
                      "internal structures have been damaged Corvel may crash immediately after you click OK).",
                      ExceptionName(code)),
        "Internal Error", MB_ICONERROR);
    MessagePrintf("\nReturned from renderer due to %s exception\n", ExceptionName(code));
}

void RenderThreadBody() {
    duty = {};
    Mark_Thread_That_May_Be_Ended();
    const std::optional<DWORD> fault = RunGuarded(run_engine);
    start_leaving();
    // A processor exception jumps past the ends of the calls that it met.
    Abandon_Outside_Calls();
    if (fault) report_fault(*fault);
    const bool left_by_exit = render.result == result_after_exit;
    if (left_by_exit) MessagePrintf("\n");
    if (RunGuarded(Engine_Terminate)) {
        engine_damaged = true;
        Abandon_Outside_Calls();
    }

    const bool finished = !left_by_exit && !render.stop_requested;
    CloseRerunInfo(finished);
    if (left_by_exit) {
        MessagePrintf("Returned from renderer with error status\n");
    } else {
        MessagePrintf("%s\n", finished ? "Corvel finished" : "Render cancelled by user");
    }
    AddRule();
    _heapmin();
    Unmark_Thread_That_May_Be_Ended();
}

DWORD WINAPI RenderThreadProc(void*) {
    RenderThreadBody();
    return 0;
}

bool must_end() {
    return render.stop_requested || IsQuitting();
}

bool poll_extensions(int mode) {
    const OutsideCall outside(ExtActive());
    return ExtPoll(mode);
}

void wait_during_pause(int mode) {
    const OutsideCall outside;
    while (render.pause_requested && !must_end()) {
        Sleep(pause_step_milliseconds);
        ExtPoll(mode);
    }
}

void keep_duty_cycle() {
    const unsigned second = app.seconds;
    if (std::exchange(duty.last_second, second) == second) return;
    const OutsideCall outside;
    const unsigned rest = SecondsToRest(second, app.settings.duty_cycle);
    if (rest > 0) {
        StatusPrintf(StatusPane::Message, "Sleeping %u second%s (duty cycle setting)", rest, rest == 1 ? "" : "s");
        // Until the clock moves on; a whole second's sleep would drift against it and skip some.
        for (DWORD slept = 0; slept < rest_milliseconds && app.seconds == second && !must_end();
             slept += pause_step_milliseconds) {
            Sleep(pause_step_milliseconds);
        }
        Request_Attention();
    } else if (duty.resting) {
        SetStatusPane(StatusPane::Message, "");
    }
    duty.resting = rest > 0;
}

bool is_box(HWND window) {
    std::array<char, sizeof dialog_class + 1> name{};
    GetClassNameA(window, name.data(), static_cast<int>(name.size()));
    return std::string_view(name.data()) == dialog_class;
}

BOOL CALLBACK answer_if_box(HWND window, LPARAM) {
    if (!is_box(window)) return TRUE;
    for (const int button : {IDCANCEL, IDOK}) {
        if (const HWND control = GetDlgItem(window, button)) {
            PostMessage(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
            break;
        }
    }
    return TRUE;
}

}  // namespace

UniqueHandle StartRenderThread() {
    thread_stage = ThreadStage::Starting;
    return UniqueHandle(CreateThread(nullptr, engine_stack_size, RenderThreadProc, nullptr,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
}

// In the engine's own code the thread holds no lock but, for a moment, a heap's, one of those that the system takes as
// it hands on an exception or unwinds a C++ one other than the engine's exit, or the C++ runtime's as the thread first
// meets a thread_local variable, first throws or initialises a function's static (see base/outside_calls.h).
bool KillRenderThread(HANDLE thread) {
    if (thread_stage != ThreadStage::InEngine) return false;
    // The heaps' locks are taken first, so that the stopped thread is in none of them. The thread may be waiting for
    // one meanwhile, which it does in the system's code, not in an outside call.
    const HANDLE heaps[] = {GetProcessHeap(), reinterpret_cast<HANDLE>(_get_heap_handle())};
    for (const HANDLE heap : heaps) HeapLock(heap);
    bool ended = false;
    if (SuspendThread(thread) != suspend_failed) {
        // The system stops the thread on its own time; asked for its registers, it answers once the thread has stopped.
        CONTEXT registers{};
        registers.ContextFlags = CONTEXT_CONTROL;
        ended = GetThreadContext(thread, &registers) && outside_call_depth == 0 &&
                thread_stage == ThreadStage::InEngine &&
                TerminateThread(thread, static_cast<DWORD>(result_after_fault));
        if (ended) {
            WaitForSingleObject(thread, INFINITE);
            Unmark_Thread_That_May_Be_Ended();
        } else {
            ResumeThread(thread);
        }
    }
    for (const HANDLE heap : heaps) HeapUnlock(heap);
    if (ended) engine_damaged = true;
    return ended;
}

void AnswerRenderThreadBoxes(HANDLE thread) {
    EnumThreadWindows(GetThreadId(thread), answer_if_box, 0);
}

bool IsEngineDamaged() {
    return engine_damaged;
}

}  // namespace corvel::gui

namespace corvel {

using namespace gui;

// The poll with nothing to do reads flags alone: it comes for every ray while an extension asks to hear of polls.
void Frontend_Test_Abort(int mode) {
    if (render.pause_requested) wait_during_pause(mode);
    if (poll_extensions(mode)) Request_Attention();
    if (render.abort_issued) return;
    if (must_end()) {
        render.abort_issued = true;
        if (render.stop_requested) User_Abort_Flag = true;
        Engine_Abort(exit_quit);
    }
    keep_duty_cycle();
}

void Frontend_Exit(int code) {
    const OutsideCall outside;
    if (app.settings.keep_messages) MessagePrintf("\n");
    ExtEvent(KYT_EVENT_FATAL_EXIT, code);
    thread_stage = ThreadStage::Leaving;
    throw EngineExit{code};
}

}  // namespace corvel
