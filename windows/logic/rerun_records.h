// A rerun file records one render: its options, where and when it ran, and its statistics. CURRENT.INI is that of
// the render last started; one that ends well is filed as Rerun00.Ini, and the older ones move down.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "logic/profile.h"

namespace corvel::gui {

constexpr int rerun_file_count = 16;

// The folder ends in its separator.
std::string CurrentRerunPath(const std::string& folder);
std::string FiledRerunPath(const std::string& folder, int number);

// Files CURRENT.INI. A repeat of the newest render replaces that one's file and pushes nothing out.
void FileCurrentRerun(const std::string& folder, bool repeats_newest);

struct RerunRecord {
    std::string input_file;
    std::optional<bool> output_to_file;
    std::string folder;  // the one that was current
    std::optional<std::string> date;
    std::optional<std::int64_t> seconds_taken;
};

// Nothing if the file names no scene.
std::optional<RerunRecord> ReadRerunRecord(const Profile& file);

// Scene, time taken and date, separated by tabs.
std::string RerunListLine(const RerunRecord& record);

// Times are seconds since 1970. A render that was stopped or failed has no finish.
void WriteRerunStatistics(Profile& file, std::int64_t start, std::optional<std::int64_t> finish,
                          std::span<const std::string> lines);
std::vector<std::string> ListRerunStatLines(const Profile& file);

}  // namespace corvel::gui
