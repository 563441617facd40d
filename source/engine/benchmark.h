// The built-in benchmark: a scene and the settings to render it with, compiled into the engine.
#pragma once

#include <string>

namespace corvel {

// Returns false if either file cannot be written.
bool Write_Benchmark_Files(const std::string& scene_path, const std::string& ini_path);

// Major and minor number in the high and low byte. Times of different versions do not compare.
constexpr unsigned Benchmark_Version() {
    return 0x102;
}

}  // namespace corvel
