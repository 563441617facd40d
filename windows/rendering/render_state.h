// What the GUI thread and the render thread share about the render in progress.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "logic/message_lines.h"
#include "rendering/render_request.h"

namespace corvel::gui {

struct ErrorLocation {
    std::string file;
    int line = 0;
    int column = 0;
};

// Written by the render thread; the GUI thread reads it once that has ended.
struct RenderReport {
    std::string output_file;  // empty when no picture file is written
    std::string fatal_text;
    std::optional<ErrorLocation> parse_error;  // the first
    StatisticsLines statistics;
};

struct RenderControlState {
    // Set by the GUI thread before the render thread starts.
    RenderRequest request;
    std::vector<std::string> arguments;
    std::string default_ini;

    // Written by the GUI thread and polled by the render thread.
    std::atomic<bool> stop_requested = false;
    std::atomic<bool> pause_requested = false;

    // Written by the render thread.
    std::atomic<int> result = 0;                    // 0 for success
    std::atomic<bool> first_frame = true;           // of this run
    std::atomic<bool> abort_issued = false;         // the engine is already on its way out
    std::atomic<bool> waiting_for_program = false;  // it may have to ask the user, so the quit deadline does not count
    RenderReport report;
};

inline RenderControlState render;

}  // namespace corvel::gui
