// Where the wall-clock time of a run goes, in seconds.
#pragma once

#include <ctime>

namespace corvel {

struct PhaseTimes {
    double parse = 0.0;  // includes all set-up other than the photons
    double photon = 0.0;
    double trace = 0.0;

    double sum() const { return parse + photon + trace; }
};

class Stopwatch {
public:
    double seconds() const { return std::difftime(std::time(nullptr), start); }

private:
    std::time_t start = std::time(nullptr);
};

struct RenderTimes {
    PhaseTimes frame;
    PhaseTimes earlier_frames;
    int frames_begun = 0;
    Stopwatch tracing;  // restarted when a frame's first ray is due

    PhaseTimes total() const {
        return {earlier_frames.parse + frame.parse, earlier_frames.photon + frame.photon,
                earlier_frames.trace + frame.trace};
    }

    void begin_frame() {
        earlier_frames = total();
        frame = PhaseTimes{};
        ++frames_begun;
    }
};

inline RenderTimes render_times;

struct SplitTime {
    int hours = 0;
    int minutes = 0;
    double seconds = 0.0;
};

constexpr SplitTime Split_Seconds(double seconds) {
    const int hours = static_cast<int>(seconds / 3600.0);
    const int minutes = static_cast<int>((seconds - hours * 3600.0) / 60.0);
    return {hours, minutes, seconds - (minutes * 60.0 + hours * 3600.0)};
}

}  // namespace corvel
