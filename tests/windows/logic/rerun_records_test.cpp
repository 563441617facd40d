/*
 * Checks how finished renders are filed in numbered slots and how one record becomes a line of the
 * rerun list. The first test uses real files in a temporary folder, the second a profile in
 * memory.
 */
#include "logic/rerun_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "windows/logic/memory_profile.h"

namespace corvel::gui {
namespace {

TEST(RerunFiles, KeepSixteenRendersAndReplaceARepeat) {
    const std::string folder = testing::TempDir() + "corvel-rerun-" + std::to_string(std::random_device()()) + "/";
    std::filesystem::create_directories(folder);
    const auto render = [&](int number, bool repeat) {
        // The temporary stream closes at the end of this statement, so the number is on disk
        // before the file is moved to its slot.
        std::ofstream(CurrentRerunPath(folder)) << number;
        FileCurrentRerun(folder, repeat);
    };
    const auto filed = [&](int slot) {
        // Stays -1 when the slot has no file, since reading from a stream that failed to open
        // leaves it alone.
        int number = -1;
        std::ifstream(FiledRerunPath(folder, slot)) >> number;
        return number;
    };
    for (int number = 1; number <= 17; ++number) render(number, false);
    render(18, true);

    // Render 18 replaced 17 in slot 0 without moving the others; had it been filed as new, slot 1
    // would hold 17.
    EXPECT_EQ(filed(0), 18);
    EXPECT_EQ(filed(1), 16);
    EXPECT_EQ(filed(15), 2);
    EXPECT_EQ(filed(16), -1);
    EXPECT_FALSE(std::filesystem::exists(CurrentRerunPath(folder)));
    std::filesystem::remove_all(folder);
}

TEST(RerunRecord, ListsTheTimeOnlyOfAFinishedRender) {
    EXPECT_FALSE(ReadRerunRecord(MemoryProfile{}));

    MemoryProfile file{{"Renderer/Input_File_Name", R"(C:\a\ring.kyt)"}};
    constexpr std::int64_t after_2038 = 5'000'000'000;
    WriteRerunStatistics(file, after_2038, std::nullopt, {});
    EXPECT_EQ(RerunListLine(ReadRerunRecord(file).value()), "ring.kyt\tNo Time\tNo Date");

    file.write("Environment", "Date", "today");
    // 90,061 seconds are 86,400 + 3,600 + 60 + 1; the start lies beyond 32-bit time.
    WriteRerunStatistics(file, after_2038, after_2038 + 90061, std::vector<std::string>{"a", "b"});
    EXPECT_EQ(RerunListLine(ReadRerunRecord(file).value()), "ring.kyt\t1d 01h 01m 01s\ttoday");
    EXPECT_EQ(ListRerunStatLines(file).size(), 2U);
}

}  // namespace
}  // namespace corvel::gui
