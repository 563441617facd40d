// Stereoscopic tracing: a camera with a stereo base is traced once per eye, and the two pictures stand side by side.
// The eyes take turns pixel by pixel, so that each can reuse what the other has just shaded (see stereo_cache.h).
#pragma once

#include "base/cooperate.h"
#include "options/render_options.h"
#include "scene/frame.h"

namespace corvel {

// After parsing: narrows the stereo options to what this frame's camera allows, announces the outcome and sets the
// frame's output width.
void Setup_Stereo_Tracing();

// Lets eye 0 begin.
void Reset_Eye_Order();

// Chooses the eye to go on with, now that the current one has finished its pixel in this column.
void Advance_Eye(int column, bool other_eye_done);

inline int Eye_Count() {
    return options.stereo_trace ? 2 : 1;
}

// Where a column of the current eye's picture lies in the output.
inline int Output_Column(int column) {
    return frame.current_eye * frame.eye_width + column;
}

// Calls `trace(column)` for every column of the render window, once as each eye.
template <typename Tracer>
void For_Each_Pixel_Of_Row(Tracer trace) {
    const int eyes = Eye_Count();
    for (int column = options.window.first_column; column < options.window.end_column; ++column) {
        for (int pass = 0; pass < eyes; ++pass) {
            Check_User_Abort();
            trace(column);
            if (eyes > 1) Advance_Eye(column, pass > 0);
        }
    }
}

// How many columns further right the other eye sees the point that the current eye sees at this depth in this
// direction. `squeeze` is that of the line of sight (see projection.h).
double Stereo_Parallax(const Vector3& direction, double depth, double squeeze);

}  // namespace corvel
