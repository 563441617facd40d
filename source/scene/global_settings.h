// The scene-wide settings of the global_settings block. Every frame starts from the defaults given here.
#pragma once

#include <string>

namespace corvel {

struct RadiositySettings {  // NOLINT(clang-analyzer-optin.performance.Padding): held once, in keyword order
    bool enabled = false;
    double adc_bailout = 0.01;
    bool always_sample = true;
    double brightness = 1.0;
    int count = 35;
    double distance_maximum = 0.0;
    double error_bound = 1.8;
    double gray_threshold = 0.0;
    double low_error_factor = 0.5;
    double max_sample = -1.0;  // negative: no limit
    bool media = false;
    double minimum_reuse = 0.015;
    int nearest_count = 5;
    bool normal = false;
    double pretrace_start = 0.08;
    double pretrace_end = 0.04;
    int recursion_limit = 3;
    std::string load_file;  // empty: none
    std::string save_file;
};

struct PhotonGatherRadius {
    double radius = -1.0;  // negative: estimated from the map
    double multiplier = 1.0;
};

enum class PhotonFileMode { None, Load, Save };

struct PhotonSettings {
    bool enabled = false;
    double spacing = 1.0;
    int count = 0;
    double jitter = 0.4;
    int max_trace_level = -1;   // negative: the scene's own
    double adc_bailout = -1.0;  // negative: the scene's own
    double autostop = 0.5;
    int min_gather_count = 20;
    int max_gather_count = 100;
    double expand_tolerance = 0.2;
    int min_expand_count = 35;
    int media_max_steps = 0;
    double media_spacing_factor = 1.0;
    PhotonGatherRadius surface_radius;
    PhotonGatherRadius media_radius;
    PhotonFileMode file_mode = PhotonFileMode::None;
    std::string file_name;
};

constexpr int greatest_trace_level = 256;

struct GlobalSettings {
    double adc_bailout = 1.0 / 255.0;  // a ray that can add less than this to its pixel is not traced
    int max_trace_level = 5;
    bool max_trace_level_given = false;
    RadiositySettings radiosity;
    PhotonSettings photons;
};

inline GlobalSettings global_settings;

}  // namespace corvel
