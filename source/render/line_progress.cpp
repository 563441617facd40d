/*
 * Records the row being traced and, with Verbose on, prints elapsed time and position as one
 * status line, sending the time out as a message too.
 */
#include "render/line_progress.h"

#include "base/messages.h"
#include "base/render_times.h"
#include "kytms/progress_messages.h"
#include "options/render_options.h"

namespace corvel {

void Show_Line_Progress(int row, int preview_block_size) {
    current_row = row;
    if (!options.verbose) return;

    if (const double elapsed = render_times.tracing.seconds(); elapsed > 0.0) {
        const SplitTime time = Split_Seconds(elapsed);
        Status_Printf("%3d:%02d:%02.0f ", time.hours, time.minutes, time.seconds);
        Send_RenderTime(elapsed);
        Send_RenderInfo("Rendering");
    } else {
        Status_Printf("  -:--:-- ");
    }
    const RenderWindow& window = options.window;
    Status_Printf("Rendering line %4d of %4d", row - window.first_row + 1, window.end_row - window.first_row);
    if (preview_block_size > 0) Status_Printf(" at %dx%d  \b\b", preview_block_size, preview_block_size);
    if (!options.antialias) Status_Printf(". ");
}

}  // namespace corvel
