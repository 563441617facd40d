// zizuruva.exe, Corvel's Windows front end.

#include <windows.h>

#include <cstdlib>

#include "app/application.h"
#include "app/debug_log.h"
#include "app/gui_thread.h"
#include "app/help.h"
#include "app/remote_requests.h"
#include "app/session.h"
#include "app/start_up.h"
#include "rendering/built_in_renders.h"
#include "rendering/render_control.h"
#include "rendering/render_thread.h"
#include "views/message_window.h"
#include "views/window_classes.h"

namespace corvel::gui {
namespace {

int exit_code(bool success) {
    return success ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Null both when OneInstance is off and when no window of the class exists; a missing setting
// counts as on.
HWND running_instance() {
    return MainIni().flag("General", "OneInstance", true) ? FindWindow(main_window_class, nullptr) : nullptr;
}

bool run_launch_demo() {
    MessagePrintf("Running demonstration\n");
    const bool success = RunLaunchDemo();
    if (!IsQuitting()) WarningBox("Demonstration completed. Corvel will now exit.", "Finished test run");
    return success;
}

bool run_launch_render(const CommandLine& launch) {
    if (!launch.render_file.empty()) {
        MessagePrintf("Requested render file is '%s'\n", launch.render_file.c_str());
        app.source_file = launch.render_file;
    }
    if (!launch.options.empty())
        MessagePrintf("Calling rendering engine with parameters '%s'\n", launch.options.c_str());
    // The object needs a name so that it lives until the function returns and spans all of
    // RenderLoop; an unnamed one would be destroyed at the end of this statement.
    const TemporaryCommandLine temporary(launch.options);
    return RenderLoop({.skip_source = launch.render_file.empty()});
}

int run_session(std::string_view command_line, int show_command) {
    // Bound before the command line is read; being a reference, it shows what is stored in
    // app.launch afterwards.
    const CommandLine& launch = app.launch;
    const bool command_line_understood = ReadSettingsAndCommandLine(command_line);
    // A command line that was not understood ends the program only if it asked to exit after
    // rendering. Otherwise the windows open as usual, and the demonstration and the launch render
    // are skipped.
    if (!command_line_understood && launch.exit_after_render) return EXIT_FAILURE;
    if (!CreateWindows()) return EXIT_FAILURE;
    StartServices();

    if (command_line_understood && launch.demo) return exit_code(run_launch_demo());
    if (command_line_understood && !(launch.options.empty() && launch.render_file.empty())) {
        const bool success = run_launch_render(launch);
        if (launch.exit_after_render) return exit_code(success);
    }
    // The user may quit during a launch render. The greeting is then left out, but the message
    // loop is still entered and supplies the exit code.
    if (!IsQuitting()) GreetUser(show_command);

    DebugLog("Entering GetMessage () loop\n");
    const int code = RunMessageLoop();
    DebugTrace("Dropping out of message loop\n");
    return code;
}

// Both early returns come before StartHelpViewer, so they have nothing to stop. After it, each
// result of run_session passes through the shutdown calls, which therefore also run when
// CreateWindows failed and StartServices was never reached.
int run_program(std::string_view command_line, int show_command) {
    if (!FindInstallation()) return EXIT_FAILURE;
    if (const HWND other = running_instance()) return HandOverToInstance(other, command_line);

    StartHelpViewer();
    const int code = run_session(command_line, show_command);
    ShutdownFrontEnd();
    DebugTrace("Calling HtmlHelp ()\n");
    StopHelpViewer();
    // Has to come before TerminateProcess, after which nothing more runs.
    RestartIfAsked();
    DebugTrace("Outa here!\n");
    // The destructors of the engine's globals and the C library's exit must not meet what a dead thread left half done.
    if (IsEngineDamaged()) TerminateProcess(GetCurrentProcess(), code);
    return code;
}

}  // namespace
}  // namespace corvel::gui

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, char* command_line, int show_command) {
    corvel::gui::app.instance = instance;
    return corvel::gui::run_program(command_line, show_command);
}
