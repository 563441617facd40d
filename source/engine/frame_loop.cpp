#include "engine/frame_loop.h"

#include <algorithm>

#include "base/frontend_hooks.h"
#include "engine/engine_messages.h"
#include "engine/render_frame.h"
#include "engine/statistics_report.h"
#include "math/numeric.h"
#include "options/animation.h"
#include "options/render_options.h"
#include "render/output_file.h"
#include "render/trace.h"

namespace corvel {
namespace {

using enum ShelloutAction;

// What the closing report says about all frames together.
struct AnimationTotals {
    RenderStatistics statistics;
    int highest_trace_level = 0;
    bool used_stereo_cache = false;
};

void add_frame(AnimationTotals& totals) {
    Add_Statistics(totals.statistics, frame_statistics);
    totals.highest_trace_level = std::max(totals.highest_trace_level, Highest_Trace_Level);
    totals.used_stereo_cache = totals.used_stereo_cache || options.stereo_cache;
}

void report_totals(const AnimationTotals& totals) {
    Highest_Trace_Level = totals.highest_trace_level;
    options.stereo_cache = totals.used_stereo_cache;
    Send_RenderTime();
    Print_Statistics("Total Statistics", totals.statistics);
    Send_RenderStatistics();
}

// Takes back what the previous frame's scene, or the file it continued, changed for itself.
void restore_options(const RenderOptions& given) {
    const bool antialias = options.antialias;            // once focal blur has switched it off, it stays off
    const bool continue_trace = options.continue_trace;  // likewise after a frame that had no file to continue
    options = given;
    options.antialias = antialias;
    options.continue_trace = continue_trace;
}

// Returns whether the animation goes on.
bool render_with_shellouts(AnimationTotals& totals) {
    Make_Frame_File_Name();
    const ShelloutAction before = Frontend_Shellout(SHELLOUT_PRE_FRAME);
    if (before == SkipAll) return false;
    if (before != Skip) {
        frame_statistics = RenderStatistics{};
        Render_Frame();
        add_frame(totals);
        const ShelloutAction after = Frontend_Shellout(SHELLOUT_POST_FRAME);
        if (after == Skip || after == SkipAll) return false;
    }
    Frontend_Test_Abort(1);
    return true;
}

void render_frames() {
    const RenderOptions given = options;
    AnimationTotals totals;
    for (bool more = true; more;) {
        restore_options(given);
        if (!render_with_shellouts(totals)) break;
        more = animation.current_frame < animation.final_frame;
        Select_Frame(Saturate_To_Int(animation.current_frame + 1.0));
    }
    if (animation.active) report_totals(totals);
}

}  // namespace

void Render_All_Frames() {
    const ShelloutAction action = Frontend_Shellout(SHELLOUT_PRE_SCENE);
    if (action == SkipAll) return;
    if (action != Skip) render_frames();
    Frontend_Shellout(SHELLOUT_POST_SCENE);
}

}  // namespace corvel
