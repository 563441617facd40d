#include "engine/frame_loop.h"

#include "base/frontend_hooks.h"
#include "engine/engine_messages.h"
#include "engine/render_frame.h"
#include "engine/statistics_report.h"
#include "math/numeric.h"
#include "options/animation.h"
#include "options/render_options.h"
#include "render/output_file.h"

namespace corvel {
namespace {

using enum ShelloutAction;

// Takes back what the previous frame's scene, or the file it continued, changed for itself.
void restore_options(const RenderOptions& given) {
    const bool antialias = options.antialias;            // once focal blur has switched it off, it stays off
    const bool continue_trace = options.continue_trace;  // likewise after a frame that had no file to continue
    options = given;
    options.antialias = antialias;
    options.continue_trace = continue_trace;
}

// Returns whether the animation goes on.
bool render_with_shellouts(RenderStatistics& totals) {
    Make_Frame_File_Name();
    const ShelloutAction before = Frontend_Shellout(SHELLOUT_PRE_FRAME);
    if (before == SkipAll) return false;
    if (before != Skip) {
        frame_statistics = RenderStatistics{};
        Render_Frame();
        Add_Statistics(totals, frame_statistics);
        const ShelloutAction after = Frontend_Shellout(SHELLOUT_POST_FRAME);
        if (after == Skip || after == SkipAll) return false;
    }
    Frontend_Test_Abort(1);
    return true;
}

void render_frames() {
    const RenderOptions given = options;
    RenderStatistics totals;
    for (bool more = true; more;) {
        restore_options(given);
        if (!render_with_shellouts(totals)) break;
        more = animation.current_frame < animation.final_frame;
        Select_Frame(Saturate_To_Int(animation.current_frame + 1.0));
    }
    if (animation.active) {
        Send_RenderTime();
        Print_Statistics("Total Statistics", totals);
        Send_RenderStatistics();
    }
}

}  // namespace

void Render_All_Frames() {
    const ShelloutAction action = Frontend_Shellout(SHELLOUT_PRE_SCENE);
    if (action == SkipAll) return;
    if (action != Skip) render_frames();
    Frontend_Shellout(SHELLOUT_POST_SCENE);
}

}  // namespace corvel
