// The counters that every component of the engine increments, printed as the statistics report after each frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace corvel {

// The rows of the intersection table, in the order they are printed. Each counts tests and successes.
enum class TestRow {
    BezierPatch,
    BicubicPatch,
    Blob,
    BlobComponent,
    BlobBound,
    Box,
    Cone,
    CsgIntersection,
    CsgMerge,
    CsgUnion,
    Disc,
    Fractal,
    HeightField,
    HeightFieldBox,
    HeightFieldTriangle,
    HeightFieldBlock,
    HeightFieldCell,
    Isosurface,
    IsosurfaceContainer,
    IsosurfaceCache,
    Lathe,
    LatheBound,
    Mesh,
    Plane,
    Polygon,
    Prism,
    PrismBound,
    Parametric,
    ParametricBound,
    Quadric,
    Poly,
    Sphere,
    SphereSweep,
    Superellipsoid,
    Sor,
    SorBound,
    Torus,
    TorusBound,
    Triangle,
    TrueTypeFont,
    BoundingObject,
    ClippingObject,
    BoundingBox,
    LightBuffer,
    VistaBuffer,
    // Not a row: its value, 45, is the number of rows above and sizes the array in
    // RenderStatistics. A new row has to go before it.
    End
};

// Events that need a single number, where a TestRow has two. End is again the count, here 42, and
// stays last.
enum class Counter {
    Pixels,
    PixelsSupersampled,
    Samples,
    Rays,
    DNoiseCalls,
    NoiseCalls,
    RaysSaved,
    IntersectionStackOverflows,
    IsosurfaceRoots,
    FunctionCalls,
    MediaSamples,
    MediaIntervals,
    ReflectedRays,
    RefractedRays,
    TransmittedRays,
    InternallyReflectedRays,
    ShadowCacheHits,
    ShadowRaysBlocked,
    ShadowRayTests,
    QueueInsertions,
    TreeWalks,
    QueueEnlargements,
    RootsTested,
    RootsEliminated,
    StereoCacheTests,
    StereoCacheHits,
    StereoCacheComparisons,
    StereoCacheMatches,
    StereoCacheOffered,
    StereoCacheStored,
    StereoCacheEntriesReused,
    StereoCacheReuses,
    PhotonsShot,
    SurfacePhotonsStored,
    GlobalPhotonsStored,
    MediaPhotonsStored,
    PhotonQueueInsertions,
    PhotonQueueRemovals,
    PhotonGathers,
    PhotonGatherExpansions,
    RadiositySamplesCalculated,
    RadiositySamplesReused,
    End
};

// The two numbers are raised separately by Count_Test and Count_Success, so it is up to the
// callers that successes do not exceed tests. Counted keeps them in step.
struct TestCounts {
    std::uint64_t tests = 0;
    std::uint64_t succeeded = 0;
};

// The type of the index picks the array: a TestRow reaches a pair of counts, a Counter a single
// number. The index is not checked, and End would be one past the last element.
struct RenderStatistics {
    std::array<TestCounts, static_cast<std::size_t>(TestRow::End)> rows{};
    std::array<std::uint64_t, static_cast<std::size_t>(Counter::End)> counters{};

    TestCounts& operator[](TestRow row) { return rows[static_cast<std::size_t>(row)]; }
    const TestCounts& operator[](TestRow row) const { return rows[static_cast<std::size_t>(row)]; }
    std::uint64_t& operator[](Counter counter) { return counters[static_cast<std::size_t>(counter)]; }
    std::uint64_t operator[](Counter counter) const { return counters[static_cast<std::size_t>(counter)]; }
};

// One object for the whole program, since the variable is inline. Its counts are plain integers
// without locking, so two threads must not raise them at the same time.
inline RenderStatistics frame_statistics;

// The amount is unsigned, so a count can be raised by several at once but not lowered.
inline void Count(Counter counter, std::uint64_t amount = 1) {
    frame_statistics[counter] += amount;
}

inline void Count_Test(TestRow row, std::uint64_t amount = 1) {
    frame_statistics[row].tests += amount;
}

inline void Count_Success(TestRow row, std::uint64_t amount = 1) {
    frame_statistics[row].succeeded += amount;
}

// Counts one test and its outcome, which it hands on: `return Counted(TestRow::Box, push_hits(...));`
inline bool Counted(TestRow row, bool succeeded) {
    Count_Test(row);
    // A failure adds 0. Three calls with true, false and true leave 3 tests and 2 successes.
    Count_Success(row, succeeded ? 1 : 0);
    return succeeded;
}

}  // namespace corvel
