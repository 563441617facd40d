/*
 * Fills in statistics and times by hand and prints them, to check the layout for numbers that a
 * real test render could not reach.
 */
#include "engine/statistics_report.h"

#include "base/render_times.h"
#include "options/animation.h"
#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using StatisticsReportTest = EngineTest;

TEST_F(StatisticsReportTest, HugeCountsAndLongTimesKeepTheirColumns) {
    RenderStatistics statistics;
    // The count of tests has 16 digits, too many for its column, and is printed in millions with
    // an m. The 15 digits of the second still fit, and it is exactly half, hence 50.00.
    statistics[TestRow::VistaBuffer] = {.tests = 1'234'567'890'123'456, .succeeded = 617'283'945'061'728};
    animation.active = true;
    // Parsing took 20 seconds over 10 frames, or 2 per frame. Tracing adds the current frame to
    // the earlier ones: 25 + 3700 = 3725 seconds, which is 1 hour, 2 minutes and 5 seconds.
    render_times = {
        .frame = {.trace = 25}, .earlier_frames = {.parse = 20, .trace = 3700}, .frames_begun = 10, .tracing = {}};
    Print_Statistics("Total Statistics", statistics);

    EXPECT_THAT(recorded.statistics, HasSubstr("Vista Buffer                1234567890m  617283945061728     50.00\n"));
    EXPECT_THAT(recorded.statistics,
                HasSubstr("Time For Parse/Frame:    0 hours  0 minutes   2.0 seconds (2 seconds)\n"));
    EXPECT_THAT(recorded.statistics,
                HasSubstr("Time For Trace Total:    1 hours  2 minutes   5.0 seconds (3725 seconds)\n"));
    EXPECT_THAT(recorded.statistics, testing::Not(HasSubstr("Photon")));
}

}  // namespace
}  // namespace corvel::test
