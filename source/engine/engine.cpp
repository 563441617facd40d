/*
 * Carries a run from its arguments to its closing message. Engine_Main resets the engine's state,
 * then render prints the banner, gathers the options, settles them and hands over to the frame
 * loop; afterwards the engine is terminated and the closing message sent. The flag in run lets
 * termination happen once per run and turns Give_Attention into a no-op from then on. An abort
 * leaves through Frontend_Exit without terminating, so the caller has to do that.
 */
#include "engine/engine.h"

#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "base/engine_stage.h"
#include "base/experimental.h"
#include "base/file_location.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/outside_calls.h"
#include "base/render_times.h"
#include "base/statistics.h"
#include "base/streams.h"
#include "engine/banner.h"
#include "engine/engine_messages.h"
#include "engine/frame_loop.h"
#include "engine/render_frame.h"
#include "options/animation.h"
#include "options/ini_reader.h"
#include "options/ini_writer.h"
#include "options/option_summary.h"
#include "options/receive_options.h"
#include "options/render_window.h"
#include "render/line_progress.h"
#include "render/output_file.h"

namespace corvel {
namespace {

using Arguments = std::span<const char* const>;

constexpr int messages_per_poll = 20;

bool process_is_set_up = false;

struct RunState {
    bool terminated = false;
    std::size_t blocks_left_behind = 0;
};

RunState run;

// Twenty handled messages end a poll, so a long queue cannot hold up the render. With 25 waiting,
// 20 are handled here and the attention request asks for another poll for the rest.
void deliver_messages() {
    for (int delivered = 0; delivered < messages_per_poll; ++delivered) {
        if (!KYTMS_ProcessQueued()) return;
    }
    Request_Attention();
}

// Empty when the variable is not set.
std::string environment_ini_file() {
    const OutsideCall outside;
    const char* path = std::getenv("KYTINI");
    return path != nullptr ? path : "";
}

void read_options(Arguments arguments) {
    engine_stage = STAGE_ENVIRONMENT;
    // The handlers for render requests turn them away in any other state.
    engine_control_state = EngineControlState::AcceptingOptions;
    if (const std::string path = environment_ini_file(); !path.empty()) Frontend_Read_INI_File(path);

    engine_stage = STAGE_INI_FILE;
    Frontend_Read_Default_INI();

    engine_stage = STAGE_COMMAND_LINE;
    // The arguments are collected in one object and applied together after the last of them has
    // been parsed.
    KYTMSObject object = KYTMSObject_New(options_class);
    for (const char* argument : arguments) {
        if (Parse_Argument(argument, object) != KYTMSResult::Ok) Report_Error("Problem with command line or INI file.");
    }
    engine_stage = STAGE_INI_FILE;
    if (Receive_RenderOptions(object) != KYTMSResult::Ok) Report_Error("Problem processing render options.");
}

std::string base_name(const std::string& path) {
    std::string name = Split_Path(path).name;
    // Only the last suffix goes: box.v2.kyt becomes box.v2, while .kyt, whose only dot comes
    // first, stays whole.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

void settle_options() {
    options.scene_base_name = base_name(options.input_file_name);
    if (options.version > newest_language_version) {
        Report_Error("Your scene file requires Corvel version %g or later!\n", options.version * 0.01);
    }
    Open_Stream_Files(options.continue_trace);
    Process_Create_Ini();
    Frontend_Pre_Render();
    Init_Frame_Range();
    Fix_Preview_Sizes();
    Set_Output_File_Type();
    Print_Options();
    Send_RenderOptions();
}

void render(Arguments arguments) {
    engine_stage = STAGE_STARTUP;
    Frontend_Clear_Messages();
    engine_stage = STAGE_BANNER;
    Print_Banner();
    Frontend_Edition_Banner();

    read_options(arguments);
    settle_options();
    Render_All_Frames();
    // Has to come before Engine_Terminate, after which Give_Attention returns at once without
    // delivering messages or testing for an abort.
    Give_Attention(0);
}

void Engine_Cleanup() {
    Release_Frame_Components();
    Release_Standard_Input();
    options.shellouts = {};
    Close_Streams();
}

}  // namespace

void Engine_Init() {
    engine_stage = STAGE_FATAL_INIT;
    // This part is done once per process. Everything below it is reset on each call, so
    // Engine_Main can call this again after the front end has.
    if (!std::exchange(process_is_set_up, true)) {
        Install_Receive_Handlers();
        Send_InitInfo();
    }
    run = RunState{};
    Mem_Init();
    Init_Streams();
    Set_Option_Defaults();
    Clear_Experimental_Features();
    User_Abort_Flag = false;
    frame_statistics = RenderStatistics{};
    render_times = RenderTimes{};
    current_row = 0;
}

int Engine_Main(int argc, const char* const* argv) {
    Engine_Init();
    try {
        render(argc > 1 ? Arguments(argv + 1, argv + argc) : Arguments());
    } catch (const std::bad_alloc&) {
        // Only the general heap throws; the memory wrapper reports its own failures.
        Report_Error("Out of memory.");
    }
    Engine_Terminate();
    Send_RenderDone();
    // Called directly, since Give_Attention does nothing once the run is terminated.
    deliver_messages();
    return 0;
}

void Give_Attention(int mode) {
    if (run.terminated) return;
    // Cleared before the delivery, so that a request deliver_messages makes for a backlog is not
    // wiped out.
    attention_requested = false;
    if (mode != 1) deliver_messages();
    Frontend_Test_Abort(mode == 1 ? 1 : 0);
}

void Engine_Abort(int code) {
    if (User_Abort_Flag) {
        Render_Printf("\nAborting render...\n");
        if (Frontend_Shellout(SHELLOUT_USER_ABORT) == ShelloutAction::Fatal) {
            Report_Possible_Error("Fatal error in User_Abort_Command.");
        } else {
            Status_Printf("\nUser abort.\n");
        }
    }
    Give_Attention(0);
    engine_control_state = EngineControlState::Stopped;
    Frontend_Exit(code);
}

void Engine_Terminate() {
    if (std::exchange(run.terminated, true)) return;
    Engine_Cleanup();
    // Counted between the two steps: before the cleanup the components' own blocks would be
    // included, and after the sweep there would be nothing left to count.
    run.blocks_left_behind = Mem_Block_Count();
    Mem_Release_All();
    Init_Streams();
}

std::size_t Blocks_Left_Behind() {
    return run.blocks_left_behind;
}

}  // namespace corvel
