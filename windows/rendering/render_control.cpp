#include "rendering/render_control.h"

#include <windows.h>

#include <mmsystem.h>

#include <cstdlib>

#include "app/application.h"
#include "app/gui_thread.h"
#include "app/help.h"
#include "app/session.h"
#include "base/cooperate.h"
#include "plugins/editor.h"
#include "plugins/extensions.h"
#include "rendering/render_progress.h"
#include "rendering/render_state.h"
#include "rendering/render_thread.h"
#include "rendering/rerun_files.h"
#include "resources/resource.h"
#include "views/main_window.h"
#include "views/menus.h"
#include "views/render_animation.h"
#include "views/render_window.h"
#include "views/status_bar.h"
#include "views/toolbar.h"
#include "views/tray.h"

namespace corvel::gui {
namespace {

constexpr UINT refresh_milliseconds = 40;
// How often a quitting program tries again to end the render thread, which it cannot end in a call outside the engine.
constexpr DWORD kill_retry_milliseconds = 20;

std::atomic<bool> rendering = false;
UniqueHandle render_thread;

int thread_priority(int command, int lowest_command) {
    return THREAD_PRIORITY_LOWEST + (command - lowest_command) / choice_command_step;
}

void show_pause(bool paused) {
    PressToolbarButton(CMD_PAUSE, paused);
    CheckCommand(CMD_PAUSE, paused);
    SetMainTitle(paused ? "Binovue - render paused" : program_title);
    SetStatusPane(StatusPane::Speed, paused ? "PAUSED" : "");
    if (!paused) FlashWindow(app.main_window, FALSE);
}

void end_pause() {
    if (!render.pause_requested.exchange(false)) return;
    ResumeRenderClock();
    PostToGuiThread([] { show_pause(false); });
}

void set_rendering(bool on) {
    rendering = on;
    SetRenderMenuState(on);
    UpdateRenderAnimation();
}

void reset_render_state(const RenderRequest& request) {
    render.request = request;
    render.default_ini = app.paths.default_ini;
    render.stop_requested = render.pause_requested = render.abort_issued = render.waiting_for_program = false;
    render.first_frame = true;
    render.result = 1;
    render.report = {};
}

bool quit_deadline_passed() {
    const std::time_t quit_time = app.quit_time;
    return quit_time != 0 && quit_time < std::time(nullptr) && !render.waiting_for_program;
}

// Returns the code of a quit message, if one was among them.
std::optional<int> deliver_waiting_messages() {
    MSG message{};
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
        DeliverMessage(message, "RenderLoop");
    }
    return std::nullopt;
}

// Until the thread ends or a message comes; once the program quits, also when it is time to try again to end the
// thread.
DWORD wait_for_thread_or_message(HANDLE thread) {
    const DWORD limit = IsQuitting() ? kill_retry_milliseconds : INFINITE;
    return MsgWaitForMultipleObjectsEx(1, &thread, limit, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void wait_for_render_thread() {
    // A timer of the thread, so that the picture also grows while a menu or a dialog runs its own message loop.
    const UINT_PTR refresh_timer =
        SetTimer(nullptr, 0, refresh_milliseconds, [](HWND, UINT, UINT_PTR, DWORD) { RefreshRenderWindow(); });
    const HANDLE thread = render_thread.get();
    std::optional<int> quit_code;
    for (DWORD woke; (woke = wait_for_thread_or_message(thread)) != WAIT_OBJECT_0 && woke != WAIT_FAILED;) {
        if (woke == WAIT_OBJECT_0 + 1) {
            if (const std::optional<int> code = deliver_waiting_messages()) {
                quit_code = code;
                RequestQuit();
            }
        }
        // Also what the thread handed over once the main window had gone, which no message announces.
        RunPostedWork();
        if (quit_deadline_passed()) {
            if (KillRenderThread(thread)) break;
            // Outside the engine, the thread may be waiting for the user; the answer lets it leave by itself. Not while
            // it waits for another program, where the deadline does not count: Cancel there would call off the quit.
            AnswerRenderThreadBoxes(thread);
        }
    }
    KillTimer(nullptr, refresh_timer);
    RunPostedWork();
    RefreshRenderWindow();
    if (quit_code) PostQuitMessage(*quit_code);  // it was meant for the outermost loop
}

void run_render_thread() {
    // The next start finds this mark if the program dies during the render.
    MainIni().write_number("Info", "Rendering", 1);
    ResetRenderProgress();
    render_thread = StartRenderThread();
    if (render_thread) {
        ApplyThreadPriorities();
        wait_for_render_thread();
        render_thread.reset();
    } else {
        MessageBox(nullptr, "Cannot create thread for render process!", "Error", MB_ICONERROR);
    }
    MainIni().write_number("Info", "Rendering", 0);
}

void show_idle_state(const char* title) {
    render.pause_requested = false;
    SetMainTitle(title);
    SetWindowText(RenderWindowHandle(), "Render Window");
    SetTrayTip(idle_tray_tip);
    FlushHeldStatus();
    SetStatusPane(StatusPane::Message, "");
    BuildRerunMenu();
    set_rendering(false);
}

void play_sound(const char* event) {
    PlaySound(event, nullptr, SND_ALIAS | SND_APPLICATION | SND_NODEFAULT | SND_ASYNC);
}

void explain_sound_once() {
    IniFile ini = MainIni();
    if (ini.flag("Info", "RenderCompleteSound", false)) return;
    ini.write_number("Info", "RenderCompleteSound", 1);
    ShowBoxWithHelp(
        "You can change the sound played upon completion of rendering from the control panel.\n\nIt is also possible "
        "to tell Corvel for Windows to do other things when a render stops (such as display a message or exit.)\n\n"
        "This message is only displayed once. Click Help for more information.",
        "Corvel for Windows", MB_OK, "On Completion");
}

void announce_success(const std::string& output_file) {
    EditShowMessages(false);
    if (!output_file.empty()) StatusPrintf(StatusPane::Message, "Output -> '%s'", output_file.c_str());
    const int completion = app.settings.completion;
    if (completion == CMD_COMPLETION_EXIT) CloseProgram();
    if (completion == CMD_COMPLETION_MESSAGE || completion == CMD_COMPLETION_BEEP_AND_MESSAGE) {
        ShowBox("Render completed", "Message from Binovue 0.2", MB_ICONEXCLAMATION);
    }
}

// A box may let the queue start the next render, so what is needed of this one is taken first.
void perform_completion_actions(bool built_in) {
    const RenderReport report = std::move(render.report);
    const int result = render.result;
    const bool stopped = render.stop_requested;

    if (app.settings.auto_close) CloseRenderWindow();
    ExtEvent(KYT_EVENT_RENDER_ENDED, result);
    if (app.settings.completion == CMD_COMPLETION_BEEP || app.settings.completion == CMD_COMPLETION_BEEP_AND_MESSAGE) {
        play_sound(stopped ? "Render Cancelled" : "Render Complete");
        if (!built_in && !app.launch.exit_after_render) explain_sound_once();
    }
    if (result == 0) {
        announce_success(built_in ? "" : report.output_file);
    } else if (const std::optional<ErrorLocation>& where = report.parse_error) {
        EditShowParseError(where->file, report.fatal_text, where->line, where->column);
        play_sound("Parse Error");
    }
}

}  // namespace

bool IsRendering() {
    return rendering;
}

void StopRender() {
    render.stop_requested = true;
    end_pause();
    Request_Attention();
}

void TogglePause() {
    if (render.pause_requested) return end_pause();
    PauseRenderClock();
    render.pause_requested = true;
    Request_Attention();
    show_pause(true);
}

void ApplyThreadPriorities() {
    if (!render_thread) return;
    SetThreadPriority(render_thread.get(), thread_priority(app.settings.render_priority, CMD_RENDER_PRIORITY_LOWEST));
    SetThreadPriority(GetCurrentThread(), thread_priority(app.settings.gui_priority, CMD_GUI_PRIORITY_LOWEST));
}

bool RenderLoop(const RenderRequest& request) {
    if (IsRendering() || IsQuitting()) return false;
    std::optional<std::vector<std::string>> arguments = PrepareEngineArguments(request);
    if (!arguments) return false;
    render.arguments = std::move(*arguments);
    reset_render_state(request);
    set_rendering(true);
    DiscardDisplay();

    const bool in_batch = request.kind == RenderKind::InsertMenuImage;
    if (!in_batch) {
        EditShowMessages(true);
        ExtEvent(KYT_EVENT_RENDER_STARTED);
    }
    run_render_thread();
    const bool success = render.result == 0;
    render.request = {};

    if (IsQuitting()) {
        rendering = false;
        DestroyWindow(app.main_window);
        return success;
    }
    show_idle_state(in_batch ? program_title : "Binovue for Windows");
    if (!in_batch) perform_completion_actions(request.is_built_in());
    return success;
}

void RenderSourceFile(GuiExtensionDragReason reason) {
    if (!ExtDragFunction(app.source_file, reason)) RenderLoop();
}

void RenderEditorFile(const std::string& path) {
    if (IsRendering()) return StopRender();
    ChooseSourceFile(path);
    RenderSourceFile(KYT_DRAG_EDITOR_FILE);
}

}  // namespace corvel::gui
