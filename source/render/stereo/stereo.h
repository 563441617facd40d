// Stereoscopic tracing: a camera with a stereo base is traced once per eye, and the two pictures stand side by side.
// The eyes take turns pixel by pixel, so that each can reuse what the other has just shaded (see stereo_cache.h).
#pragma once

namespace corvel {

// What the options and the camera allow together. The options themselves stay as they are for the next frame.
struct StereoMode {
    bool tracing = false;
    bool caching = false;
};

inline StereoMode stereo_mode;

// After parsing: decides the frame's stereo mode, announces it and sets the frame's output width.
void Setup_Stereo_Tracing();

// Lets eye 0 begin.
void Reset_Eye_Order();

// To be called each time an eye has finished the pixel in this column. True when it is now the other eye's turn.
bool Advance_Eye(int column);

}  // namespace corvel
