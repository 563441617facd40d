// The points of a run at which the engine may start another program, and the starting of it.

#include "app/application.h"
#include "app/help.h"
#include "app/session.h"
#include "base/cooperate.h"
#include "base/frontend_hooks.h"
#include "base/messages.h"
#include "base/outside_calls.h"
#include "base/streams.h"
#include "engine/shellout.h"
#include "options/animation.h"
#include "platform/process.h"
#include "plugins/extensions.h"
#include "rendering/render_progress.h"
#include "rendering/render_state.h"
#include "views/message_window.h"
#include "views/status_bar.h"

namespace corvel {

using namespace gui;

namespace {

constexpr int exit_refused = -1;
constexpr DWORD wait_step_milliseconds = 25;
constexpr int frame_status_milliseconds = 1000;

void announce_frame() {
    const std::string text = String_Printf("Rendering frame %d of %d", animation.current_frame, animation.final_frame);
    SetStatusPane(StatusPane::Message, text);
    DelayHeldStatus(frame_status_milliseconds);
    if (!Stream_Entry(Stream::Render).console) return;
    AddRule();
    MessagePrintf("%s\n", text.c_str());
    AddRule();
}

int refuse_and_quit(const std::string& command) {
    MessagePrintf("External exec request '%s' made but NOEXEC set\n", command.c_str());
    ShowBox("External exec request made but NOEXEC set\n\nCorvel will now exit", "Security warning", MB_ICONERROR);
    RequestQuit();
    return exit_refused;
}

[[noreturn]] void refuse_and_end_render(const std::string& command) {
    const std::string refusal =
        String_Printf("Script security settings do not permit '%.256s' to be run\n", command.c_str());
    AddRule(MessageLineKind::ThinRule);
    MessagePrintf("%sSee the options menu or section 1.4 in the VAROZI help file for more information\n",
                  refusal.c_str());
    AddRule(MessageLineKind::ThinRule);
    ShowBoxWithHelp(refusal + "\nPress HELP for more information.", "Corvel for Windows", MB_ICONERROR,
                    "I/O Restrictions");
    Frontend_Exit(exit_refused);
}

// Returns whether the user still wants the render to end.
bool ask_about_program(HANDLE process) {
    const int answer = ShowBox(
        "Corvel is running an external application. Do you want to halt this application ?\n\nIf you specify YES this "
        "application will be terminated, but note that this could lead\nto an incomplete clean-up. The use of this "
        "facility is not recommended.\n\nIf you specify NO the application will remain running\n\nIf you specify "
        "CANCEL Corvel will continue rendering.",
        IsQuitting() ? "Exit Binovue" : "Stop rendering", MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDCANCEL) {
        CancelQuit();
        render.stop_requested = false;
        return false;
    }
    if (answer == IDYES) TerminateProcess(process, 1);
    return true;
}

bool is_running(HANDLE process) {
    return WaitForSingleObject(process, wait_step_milliseconds) == WAIT_TIMEOUT;
}

// Returns false if the user ended the render first.
bool wait_for_program(HANDLE process) {
    // The command that follows a stop is not cut short by that same stop.
    if (render.abort_issued) {
        while (is_running(process) && !IsQuitting()) {
        }
        return true;
    }
    render.waiting_for_program = true;
    bool interrupted = false;
    while (!interrupted && is_running(process)) {
        interrupted = (render.stop_requested || IsQuitting()) && ask_about_program(process);
    }
    // The time spent here must not count against the engine's chance to end in good order.
    if (IsQuitting()) app.quit_time = std::time(nullptr);
    render.waiting_for_program = false;
    return !interrupted;
}

int run_program(const std::string& command) {
    AddRule(MessageLineKind::ThinRule);
    MessagePrintf("Corvel is creating another process\n  %s\n", command.c_str());
    const StartedProcess process =
        StartProcess(command, app.settings.minimise_shellouts ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    if (!process.handle) {
        MessagePrintf("Could not create process\n\n");
        return static_cast<int>(process.error);
    }
    const bool wait = !app.settings.no_shellout_wait;
    const bool interrupted = wait && !wait_for_program(process.handle.get());
    AddRule(MessageLineKind::ThinRule);
    if (interrupted) Engine_Abort(exit_refused);
    DWORD exit_code = 0;
    if (wait) GetExitCodeProcess(process.handle.get(), &exit_code);
    return static_cast<int>(exit_code);
}

}  // namespace

ShelloutAction Frontend_Shellout(ShelloutPoint point) {
    const OutsideCall outside;
    if (point == SHELLOUT_PRE_FRAME && animation.active) announce_frame();
    if (point == SHELLOUT_POST_FRAME) render.first_frame = false;
    if (point == SHELLOUT_POST_SCENE || point == SHELLOUT_USER_ABORT)
        ShowFinalRenderSpeed(point == SHELLOUT_POST_SCENE);
    return Run_Shellout(point);
}

int Frontend_System(const std::string& command) {
    const OutsideCall outside;
    if (app.launch.no_exec) return refuse_and_quit(command);
    if (app.settings.no_shellouts) refuse_and_end_render(command);
    if (const std::optional<int> exit_code = ExtWinSystem(command)) return *exit_code;
    return run_program(command);
}

}  // namespace corvel
