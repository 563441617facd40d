/*
 * Prints the text report on what a render counted, how much memory it used and how long it took.
 * Print_Statistics calls one helper per section in a fixed order. The helpers read the counters
 * passed in, while memory, times, options and the trace level reached come from global state at
 * the moment of the call. Table rows without tests and many lines with a zero count are left out,
 * so the length of the report varies. Add_Statistics adds one set of counters to another, which
 * gives totals that can be printed the same way.
 */
#include "engine/statistics_report.h"

#include <cinttypes>
#include <initializer_list>
#include <utility>

#include "base/memory.h"
#include "base/messages.h"
#include "base/render_times.h"
#include "options/animation.h"
#include "options/render_options.h"
#include "render/trace.h"
#include "scene/global_settings.h"

namespace corvel {
namespace {

// clang-format off
constexpr std::array test_row_names = {
    "Bezier Patch", "Bicubic Patch", "Blob", "Blob Component", "Blob Bound", "Box", "Cone/Cylinder",
    "CSG Intersection", "CSG Merge", "CSG Union", "Disc", "Fractal", "Height Field", "Height Field Box",
    "Height Field Triangle", "Height Field Block", "Height Field Cell", "Isosurface", "Isosurface Container",
    "Isosurface Cache", "Lathe", "Lathe Bound", "Mesh", "Plane", "Polygon", "Prism", "Prism Bound", "Parametric",
    "Parametric Bound", "Quadric", "Quartic/Poly", "Sphere", "Sphere Sweep", "Superellipsoid",
    "Surface of Revolution", "Surface of Rev. Bound", "Torus", "Torus Bound", "Triangle", "True Type Font",
    "Bounding Object", "Clipping Object", "Bounding Box", "Light Buffer", "Vista Buffer"};
// clang-format on
static_assert(test_row_names.size() == static_cast<std::size_t>(TestRow::End));

// A zero whole gives 0 instead of NaN or infinity, so callers may pass counters that were never
// raised. Both sides are converted first, because integer division would drop the fraction.
double ratio(std::uint64_t part, std::uint64_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

void print_separator() {
    Statistics_Printf("----------------------------------------------------------------------------\n");
}

// Prints the label and the count, and leaves the line open.
void print_count(const char* label, std::uint64_t count) {
    Statistics_Printf("%s%s", label, Counter_To_Text(count).c_str());
}

void print_pair(const char* label, std::uint64_t count, const char* second_label, std::uint64_t second_count) {
    Statistics_Printf("%s%s   %s%s\n", label, Counter_To_Text(count).c_str(), second_label,
                      Counter_To_Text(second_count).c_str());
}

void print_those_counted(const RenderStatistics& statistics,
                         std::initializer_list<std::pair<const char*, Counter>> lines) {
    for (const auto& [label, counter] : lines) {
        // The labels carry their own padding, so a new line has to bring a label that is padded to
        // match its neighbours.
        if (statistics[counter] != 0) Statistics_Printf("%s%s\n", label, Counter_To_Text(statistics[counter]).c_str());
    }
}

void print_row(const char* name, const TestCounts& counts) {
    // A shape that was never tested gets no row. With 200 tests and 50 successes the last column
    // shows 25.00.
    if (counts.tests == 0) return;
    Statistics_Printf("%-22s  %s  %s  %8.2f\n", name, Counter_To_Text(counts.tests).c_str(),
                      Counter_To_Text(counts.succeeded).c_str(), 100.0 * ratio(counts.succeeded, counts.tests));
}

void print_heading(const char* title, const RenderStatistics& statistics) {
    const std::uint64_t pixels = statistics[Counter::Pixels];
    const std::uint64_t samples = statistics[Counter::Samples];
    // The cast comes first so that the product is formed in double. An image of 60000 x 60000 has
    // 3.6 billion pixels, more than a 32-bit int can hold.
    const bool partial = static_cast<double>(pixels) < static_cast<double>(options.width) * options.height;
    Statistics_Printf("\n%s for %s%s, Resolution %d x %d\n", title, options.input_file_name.c_str(),
                      partial ? " (Partial Image Rendered)" : "", options.width, options.height);
    print_separator();
    // Without pixels there is no average, and a dash is printed rather than the 0.00 that ratio
    // would lead to.
    Statistics_Printf("Pixels: %15" PRIu64 "   Samples: %15" PRIu64 "   Smpls/Pxl: %s\n", pixels, samples,
                      pixels == 0 ? "-" : String_Printf("%.2f", ratio(samples, pixels)).c_str());
    // Highest_Trace_Level is a global and not one of the counters, so this figure does not depend
    // on which statistics were passed.
    Statistics_Printf(
        "Rays:    %s   Saved:    %s   Max Level: %d/%d\n", Counter_To_Text(statistics[Counter::Rays]).c_str(),
        Counter_To_Text(statistics[Counter::RaysSaved]).c_str(), Highest_Trace_Level, global_settings.max_trace_level);
}

void print_intersections(const RenderStatistics& statistics) {
    print_separator();
    Statistics_Printf("Ray->Shape Intersection          Tests       Succeeded  Percentage\n");
    print_separator();
    // The name and the counts are matched by index alone. The static_assert on the names checks
    // their number but not their order, so a new TestRow needs its name at the same position.
    for (std::size_t row = 0; row < test_row_names.size(); ++row) print_row(test_row_names[row], statistics.rows[row]);

    // The separator is printed under the same condition as the lines below it, so that it never
    // stands without one.
    if (statistics[Counter::IsosurfaceRoots] != 0 || statistics[Counter::FunctionCalls] != 0) print_separator();
    print_those_counted(statistics, {{"Isosurface roots:   ", Counter::IsosurfaceRoots},
                                     {"Function VM calls:  ", Counter::FunctionCalls}});
}

void print_stereo_cache(const RenderStatistics& statistics) {
    const std::uint64_t stored = statistics[Counter::StereoCacheStored];
    const std::uint64_t reused = statistics[Counter::StereoCacheEntriesReused];
    const std::uint64_t reused_again = statistics[Counter::StereoCacheReuses];
    print_separator();
    // Each pair is a temporary TestCounts, tests first and successes second, so that the cache
    // figures can share the layout and the percentage of the shape table.
    print_row("Stereo Cache", {statistics[Counter::StereoCacheTests], statistics[Counter::StereoCacheHits]});
    print_row(" Hit vs.new Int.",
              {statistics[Counter::StereoCacheComparisons], statistics[Counter::StereoCacheMatches]});
    print_row(" Int.fed to cache", {statistics[Counter::StereoCacheOffered], stored});
    // Here the stored entries are the whole, where in the row above they were the part: of 40
    // offered and 10 stored, 4 reused gives 25.00 above and 40.00 here.
    print_row(" Cached Int. reused", {stored, reused});
    if (stored > 2) {
        // Both averages share the sum of the two reuse counters and differ in the divisor. With 10
        // stored, 4 entries reused and 6 further reuses they are 10 / 10 = 1.00 and 10 / 4 = 2.50.
        Statistics_Printf("       reused Intersections avg. %1.2f / %1.2f times (total/succsessfull)\n",
                          ratio(reused + reused_again, stored), ratio(reused + reused_again, reused));
    } else {
        Statistics_Printf("       ...StereoCache floundered\n");
    }
}

void print_mathematics(const RenderStatistics& statistics) {
    print_separator();
    // The roots line depends on there having been tests, whereas the noise line below is printed
    // even when both of its counts are zero.
    if (const std::uint64_t tested = statistics[Counter::RootsTested]) {
        print_pair("Roots tested:       ", tested, "eliminated:      ", statistics[Counter::RootsEliminated]);
    }
    print_pair("Calls to Noise:     ", statistics[Counter::NoiseCalls],
               "Calls to DNoise: ", statistics[Counter::DNoiseCalls]);
}

void print_lighting(const RenderStatistics& statistics) {
    print_separator();
    if (const std::uint64_t intervals = statistics[Counter::MediaIntervals]) {
        print_count("Media Intervals:    ", intervals);
        print_count("   Media Samples:   ", statistics[Counter::MediaSamples]);
        // Ends the line that the two print_count calls left open, with the average number of
        // samples per interval: 300 samples in 120 intervals give 2.50.
        Statistics_Printf(" (%4.2f)\n", ratio(statistics[Counter::MediaSamples], intervals));
    }
    if (const std::uint64_t tests = statistics[Counter::ShadowRayTests]) {
        print_pair("Shadow Ray Tests:   ", tests, "Succeeded:       ", statistics[Counter::ShadowRaysBlocked]);
    }
    if (const std::uint64_t reflected = statistics[Counter::ReflectedRays]) {
        print_count("Reflected Rays:     ", reflected);
        // Internal reflections are shown only as an addition to an open line of reflected rays.
        // The newline follows in either case, since print_count does not write one.
        if (const auto internal = statistics[Counter::InternallyReflectedRays])
            print_count("   Total Internal:  ", internal);
        Statistics_Printf("\n");
    }
    print_those_counted(statistics, {{"Refracted Rays:     ", Counter::RefractedRays},
                                     {"Transmitted Rays:   ", Counter::TransmittedRays},
                                     {"I-Stack overflows:  ", Counter::IntersectionStackOverflows},
                                     {"Number of photons shot: ", Counter::PhotonsShot},
                                     {"Surface photons stored: ", Counter::SurfacePhotonsStored},
                                     {"Media photons stored:   ", Counter::MediaPhotonsStored},
                                     {"Global photons stored:  ", Counter::GlobalPhotonsStored},
                                     {"Priority queue insert:  ", Counter::PhotonQueueInsertions},
                                     {"Priority queue remove:  ", Counter::PhotonQueueRemovals},
                                     {"Gather function called: ", Counter::PhotonGathers},
                                     {"Gather radius expanded: ", Counter::PhotonGatherExpansions}});
}

void print_radiosity(const RenderStatistics& statistics) {
    const std::uint64_t calculated = statistics[Counter::RadiositySamplesCalculated];
    const std::uint64_t reused = statistics[Counter::RadiositySamplesReused];
    // Returning before the separator keeps an empty section out of the report when radiosity did
    // nothing. It also means that the percentage below has a whole that is not zero.
    if (calculated + reused == 0) return;
    print_separator();
    Statistics_Printf("Radiosity samples calculated:  %9" PRIu64 " (%.2f percent)\n", calculated,
                      100.0 * ratio(calculated, calculated + reused));
    Statistics_Printf("Radiosity samples reused:      %9" PRIu64 "\n", reused);
}

// These figures come from the memory module and not from a RenderStatistics, so Add_Statistics has
// no part in them.
void print_memory() {
    print_separator();
    Statistics_Printf("Smallest Alloc:     %s bytes   Largest:   %s\n", Counter_To_Text(Mem_Smallest_Request()).c_str(),
                      Counter_To_Text(Mem_Largest_Request()).c_str());
    Statistics_Printf("Peak memory used:   %s bytes\n", Counter_To_Text(Mem_Peak_Usage()).c_str());
    print_separator();
}

void print_time(const char* label, double seconds) {
    const SplitTime time = Split_Seconds(seconds);
    // The figure in parentheses is the whole duration again, cut off and not rounded: 59.9 seconds
    // appear there as 59.
    Statistics_Printf("%s%3d hours %2d minutes %5.1f seconds (%lld seconds)\n", label, time.hours, time.minutes,
                      time.seconds, static_cast<long long>(seconds));
}

struct PhaseLabels {
    // A pointer to member, applied to a PhaseTimes as times.*phase. It lets one loop serve all
    // phases, for single frames and animations alike.
    double PhaseTimes::*phase;
    const char* single;
    const char* per_frame;
    const char* total;
};

// The rows set the printing order, and a phase needs a row here to get lines of its own. Labels
// within a column are padded to equal width.
constexpr PhaseLabels phase_labels[] = {
    {&PhaseTimes::parse, "Time For Parse:  ", "Time For Parse/Frame:  ", "Time For Parse Total:  "},
    {&PhaseTimes::photon, "Time For Photon: ", "Time For Photon/Frame: ", "Time For Photon Total: "},
    {&PhaseTimes::trace, "Time For Trace:  ", "Time For Trace/Frame:  ", "Time For Trace Total:  "},
};

void print_frame_times(const PhaseTimes& times) {
    for (const PhaseLabels& labels : phase_labels) {
        if (times.*labels.phase != 0.0) print_time(labels.single, times.*labels.phase);
    }
    print_time("    Total Time:  ", times.sum());
}

void print_animation_times(const PhaseTimes& times) {
    for (const PhaseLabels& labels : phase_labels) {
        if (times.*labels.phase == 0.0) continue;
        // The divisor is the number of frames begun, so 30 seconds of tracing over 12 frames print
        // as 2.5 seconds per frame.
        print_time(labels.per_frame, times.*labels.phase / render_times.frames_begun);
        print_time(labels.total, times.*labels.phase);
    }
    // Left out when nothing was timed, unlike the total of a single frame, which print_frame_times
    // prints even if it is zero.
    if (times.sum() != 0.0) print_time("          Total Time:  ", times.sum());
}

}  // namespace

void Print_Statistics(const char* title, const RenderStatistics& statistics) {
    print_heading(title, statistics);
    print_intersections(statistics);
    if (options.stereo_cache) print_stereo_cache(statistics);
    print_mathematics(statistics);
    print_lighting(statistics);
    print_radiosity(statistics);
    print_memory();
    // In an animation the times are the accumulated ones, whichever statistics were passed. Only a
    // still image reports the times of its frame.
    if (animation.active) {
        print_animation_times(render_times.total());
    } else {
        print_frame_times(render_times.frame);
    }
}

// Adds rows and counters position by position and leaves `part` as it is. The trace level, memory
// and times in the report are held elsewhere and are not summed here.
void Add_Statistics(RenderStatistics& totals, const RenderStatistics& part) {
    for (std::size_t i = 0; i < totals.rows.size(); ++i) {
        totals.rows[i].tests += part.rows[i].tests;
        totals.rows[i].succeeded += part.rows[i].succeeded;
    }
    for (std::size_t i = 0; i < totals.counters.size(); ++i) totals.counters[i] += part.counters[i];
}

// The row must be a real one: TestRow::End equals the number of names and would index past the
// array. The text is a literal, so the pointer stays valid.
const char* Test_Row_Name(TestRow row) {
    return test_row_names[static_cast<std::size_t>(row)];
}

std::string Counter_To_Text(std::uint64_t count) {
    // No result is longer than 15 characters. A count of 999999999999999 still prints in full with
    // 15 digits; one more gives 1000000000 and an "m", padded to 14 and 1. Even the largest 64-bit
    // count has only 14 digits once it is divided by a million. The division drops the remainder.
    constexpr std::uint64_t first_with_16_digits = 1'000'000'000'000'000;
    return count < first_with_16_digits ? String_Printf("%14" PRIu64, count)
                                        : String_Printf("%14" PRIu64 "m", count / 1'000'000);
}

}  // namespace corvel
