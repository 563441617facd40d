#include "engine/benchmark.h"

#include <cstdio>
#include <string_view>

#include "base/file_stream.h"

namespace corvel {
namespace {

// The build turns the two files of distribution/scenes/benchmark/ into these string literals.
constexpr std::string_view benchmark_scene =
#include "benchmark.kyt.embedded"
    ;
constexpr std::string_view benchmark_settings =
#include "benchmark.ini.embedded"
    ;

// The front end chose the path itself, so it is not asked for permission.
bool write_text(const std::string& path, std::string_view text) {
    OutputFileStream stream;
    stream.file = std::fopen(path.c_str(), "w");
    return stream.file && FileStream_Write(stream, text) && FileStream_Close(stream);
}

}  // namespace

bool Write_Benchmark_Files(const std::string& scene_path, const std::string& ini_path) {
    return write_text(scene_path, benchmark_scene) && write_text(ini_path, benchmark_settings);
}

}  // namespace corvel
