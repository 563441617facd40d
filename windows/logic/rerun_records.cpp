/*
 * Keeps finished renders as numbered INI files, the newest as number 0, and reads and writes their
 * contents. FileCurrentRerun moves CURRENT.INI into that row. WriteRerunStatistics stores the
 * times that ReadRerunRecord turns into a duration for RerunListLine, and the lines that
 * ListRerunStatLines finds again through the same keys. File names are appended directly to the
 * folder, which must therefore end in a separator.
 */
#include "logic/rerun_records.h"

#include <cstdio>

#include "base/messages.h"
#include "base/text.h"
#include "logic/message_lines.h"
#include "logic/paths.h"

namespace corvel::gui {
namespace {

std::string statistics_key(std::size_t line) {
    return String_Printf("StatLn%02zu", line);
}

}  // namespace

std::string CurrentRerunPath(const std::string& folder) {
    return folder + "CURRENT.INI";
}

std::string FiledRerunPath(const std::string& folder, int number) {
    return String_Printf("%sRerun%02d.Ini", folder.c_str(), number);
}

void FileCurrentRerun(const std::string& folder, bool repeats_newest) {
    // A repeat of the newest render takes its place, and the others keep their numbers. Otherwise
    // the oldest file goes and the rest move up by one.
    const int dropped = repeats_newest ? 0 : rerun_file_count - 1;
    // On Windows rename fails when the new name exists, so the last place has to be emptied first.
    std::remove(FiledRerunPath(folder, dropped).c_str());
    // Runs from the highest number down, so that each file moves into a place just vacated. A
    // missing number just leaves a gap that moves up with the rest.
    for (int number = dropped; number > 0; --number) {
        std::rename(FiledRerunPath(folder, number - 1).c_str(), FiledRerunPath(folder, number).c_str());
    }
    std::rename(CurrentRerunPath(folder).c_str(), FiledRerunPath(folder, 0).c_str());
}

std::optional<RerunRecord> ReadRerunRecord(const Profile& file) {
    RerunRecord record;
    record.input_file = file.text("Renderer", "Input_File_Name");
    if (record.input_file.empty()) return std::nullopt;
    if (const auto output = file.find("Renderer", "Output_To_File")) {
        record.output_to_file = Equal_Ignoring_Case(*output, "on");
    }
    record.folder = file.text("Environment", "CurrentDirectory");
    record.date = file.find("Environment", "Date");
    // -1 stands for a missing or unreadable time. Unless both are there, seconds_taken stays unset
    // and the list shows "No Time".
    const std::int64_t start = file.number("Statistics", "StartRender").value_or(-1);
    const std::int64_t finish = file.number("Statistics", "FinishRender").value_or(-1);
    if (start >= 0 && finish >= 0) record.seconds_taken = finish - start;
    return record;
}

std::string RerunListLine(const RerunRecord& record) {
    const std::string time = record.seconds_taken ? FormatElapsedTime(*record.seconds_taken) : "No Time";
    return FileNameWithExtension(record.input_file) + '\t' + time + '\t' + record.date.value_or("No Date");
}

void WriteRerunStatistics(Profile& file, std::int64_t start, std::optional<std::int64_t> finish,
                          std::span<const std::string> lines) {
    ProfileEntries entries = {{"StartRender", std::to_string(start)}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        entries.emplace_back(statistics_key(i), '"' + lines[i] + '"');  // the quotes preserve the indentation
    }
    if (finish) entries.emplace_back("FinishRender", std::to_string(*finish));
    // The section is replaced as a whole, so a later call that adds the finish must pass the start
    // and all lines again.
    file.write_section("Statistics", entries);
}

std::vector<std::string> ListRerunStatLines(const Profile& file) {
    std::vector<std::string> lines;
    while (lines.size() < StatisticsLines::capacity) {
        const std::optional<std::string> line = file.find("Statistics", statistics_key(lines.size()));
        // The lines are numbered from 0 without gaps, so the first missing key ends the list.
        if (!line) break;
        lines.push_back(*line);
    }
    return lines;
}

}  // namespace corvel::gui
