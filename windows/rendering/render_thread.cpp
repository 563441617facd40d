#include "rendering/render_thread.h"

#include <malloc.h>

#include <exception>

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

std::atomic<bool> engine_damaged = false;

// Where the render thread is. It may be ended from outside only in the engine: it starts and ends inside the system,
// under the loader's lock, and on its way out it closes files and windows, so then it is waited for. It sets out only
// while it holds the outside-call lock, so a killer that holds the lock and finds it in the engine knows it stays
// there.
enum class ThreadStage { Starting, InEngine, Leaving };

std::atomic<ThreadStage> thread_stage = ThreadStage::Starting;

void start_leaving() {
    const OutsideCall outside;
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
    thread_may_be_ended = true;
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
}

DWORD WINAPI RenderThreadProc(void*) {
    RenderThreadBody();
    return 0;
}

bool must_end() {
    return render.stop_requested || IsQuitting();
}

void keep_duty_cycle() {
    const unsigned second = app.seconds;
    if (std::exchange(duty.last_second, second) == second) return;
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

}  // namespace

UniqueHandle StartRenderThread() {
    thread_stage = ThreadStage::Starting;
    return UniqueHandle(CreateThread(nullptr, engine_stack_size, RenderThreadProc, nullptr,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
}

bool KillRenderThread(HANDLE thread) {
    // Never waits for the lock: the thread may be in a call that waits for this one, such as a message that it sends.
    const std::unique_lock outside(outside_call_lock, std::try_to_lock);
    if (!outside || thread_stage != ThreadStage::InEngine) return false;
    // In the engine's own code the thread holds no lock but, for a moment, a heap's, or one of those that the system
    // takes as it hands on an exception.
    const HANDLE heaps[] = {GetProcessHeap(), reinterpret_cast<HANDLE>(_get_heap_handle())};
    for (const HANDLE heap : heaps) HeapLock(heap);
    TerminateThread(thread, static_cast<DWORD>(result_after_fault));
    WaitForSingleObject(thread, INFINITE);
    for (const HANDLE heap : heaps) HeapUnlock(heap);
    engine_damaged = true;
    return true;
}

bool IsEngineDamaged() {
    return engine_damaged;
}

}  // namespace corvel::gui

namespace corvel {

using namespace gui;

void Frontend_Test_Abort(int mode) {
    const OutsideCall outside;
    while (render.pause_requested && !must_end()) {
        Sleep(pause_step_milliseconds);
        ExtPoll(mode);
    }
    if (ExtPoll(mode)) Request_Attention();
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
