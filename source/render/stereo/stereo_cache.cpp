#include "render/stereo/stereo_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "base/statistics.h"
#include "math/numeric.h"
#include "options/render_options.h"
#include "render/camera_rays.h"
#include "render/stereo/stereo.h"
#include "scene/frame.h"

namespace corvel {

namespace {

// Columns and rows of the cache are picture coordinates times the number of sub-samples across a pixel.
using Index = std::int64_t;

constexpr Index window_columns = 2048;
constexpr Index least_slide = 64;  // columns; sliding by fewer would not repay moving the rest

// Entries are handed out again and again, and keep the memory of their lists.
class StereoCachePool {
public:
    StereoCacheEntry& take() {
        if (free_.empty()) return *entries_.emplace_back(Make_Owned<StereoCacheEntry>("SteroCached data"));
        StereoCacheEntry& entry = *free_.back();
        free_.pop_back();
        return entry;
    }

    void give_back(std::span<StereoCacheEntry* const> cells) {
        for (StereoCacheEntry* entry : cells) {
            if (entry) free_.push_back(entry);
        }
    }

private:
    Array<Owned<StereoCacheEntry>> entries_;
    Array<StereoCacheEntry*> free_;
};

// The hits that one eye may reuse. It is filled by the other.
struct StereoCacheTable {
    Index first_column = 0;
    Index dead_columns = 0;  // at its start, which its eye has left behind
    Index column_count = 0;
    Array<StereoCacheEntry*> cells;  // column by column; null where nothing is filed
};

struct StereoCache {
    std::array<StereoCacheTable, 2> tables;
    StereoCachePool pool;
    Index sub_samples = 1;
    Index band_rows = 0;
    Index band_first_row = 0;
    double sample_size = 0.0;  // of a sub-sample at unit distance, times the tolerance
    int search_width = 0;
};

StereoCache cache;

Index cache_index(double picture_coordinate) {
    return Saturate_To_Int(std::floor(picture_coordinate * static_cast<double>(cache.sub_samples) + 0.5));
}

// An orthographic camera's samples are the same size at every distance.
bool samples_grow_with_distance() {
    return frame.camera.type != CameraType::Orthographic;
}

void drop_leading_columns(StereoCacheTable& table, Index columns) {
    const Index in_use = std::min(columns, table.column_count);
    const auto end = table.cells.begin() + in_use * cache.band_rows;
    cache.pool.give_back({table.cells.begin(), end});
    table.cells.erase(table.cells.begin(), end);
    table.column_count -= in_use;
    table.first_column += columns;
    table.dead_columns = 0;
}

// Searches outwards from the ray's own column for a filed point close to the one it hit.
StereoCacheEntry* find_entry(const StereoCacheTable& table, Index own_column, Index row, const Intersection& hit) {
    const Index half_width =
        std::min<Index>(Saturate_To_Int(cache.search_width * options.stereo_cache_tolerance * 0.5), window_columns);
    const Index column = own_column - table.first_column;
    if (column + half_width < 0 || column - half_width >= table.column_count) return nullptr;
    if (row + half_width < 0 || row - half_width >= cache.band_rows) return nullptr;

    const double allowed =
        static_cast<double>(2 * half_width + 1) * cache.sample_size * (samples_grow_with_distance() ? hit.depth : 1.0);
    for (Index step = 0; step <= 2 * half_width; ++step) {
        const Index offset = step % 2 == 1 ? (step + 1) / 2 : -step / 2;
        const Index cell = (column + offset) * cache.band_rows + row;
        if (cell < 0 || cell >= std::ssize(table.cells)) continue;
        if (StereoCacheEntry* entry = table.cells[cell]) {
            Count(Counter::StereoCacheComparisons);
            if (Distance(entry->hit.point, hit.point) <= allowed) return entry;
        }
    }
    return nullptr;
}

// The cell for a place in the band, for which the table grows or slides if need be; null if it is out of reach.
StereoCacheEntry** find_cell(StereoCacheTable& table, Index column, Index row) {
    if (column < table.first_column + table.dead_columns || row < 0 || row >= cache.band_rows) return nullptr;

    const Index s = cache.sub_samples;
    const Index most_columns = window_columns / s * s;
    const auto end_of_pixel = [&] { return ((column - table.first_column) / s + 1) * s; };

    if (end_of_pixel() >= most_columns && table.dead_columns > least_slide) {
        drop_leading_columns(table, table.dead_columns);
    }
    if (end_of_pixel() >= most_columns) return nullptr;
    if (end_of_pixel() >= table.column_count) {
        table.column_count = end_of_pixel() + 1;
        table.cells.resize(table.column_count * cache.band_rows);
    }
    return &table.cells[(column - table.first_column) * cache.band_rows + row];
}

StereoCacheVisit serve(StereoCacheEntry& entry, const Ray& ray, Intersection& hit) {
    Count(Counter::StereoCacheMatches);
    Count(Counter::StereoCacheHits);
    Count(std::exchange(entry.reused, true) ? Counter::StereoCacheReuses : Counter::StereoCacheEntriesReused);

    entry.hit.depth = Distance(entry.hit.point, ray.origin);
    hit = entry.hit;
    entry.photons.rewind();
    return {.entry = &entry, .replaying = true};
}

StereoCacheVisit file_for_other_eye(const Ray& ray, const Intersection& hit, Index row) {
    Count(Counter::StereoCacheOffered);
    const double parallax = Stereo_Parallax(ray.direction, hit.depth, last_camera_sample.squeeze);
    StereoCacheEntry** cell =
        find_cell(cache.tables[1 - frame.current_eye], cache_index(last_camera_sample.x + parallax), row);

    // Of two points in one line of sight the other eye sees the nearer.
    if (!cell || (*cell && (*cell)->hit.depth < hit.depth)) return {};

    Count(Counter::StereoCacheStored);
    if (!*cell) *cell = &cache.pool.take();
    StereoCacheEntry& entry = **cell;
    entry.hit = hit;
    entry.layers.clear();
    entry.indirect_light.reset();
    entry.photons.clear();
    entry.reused = false;
    return {.entry = &entry};
}

}  // namespace

void Init_StereoCache() {
    cache = StereoCache{};
    Reset_StereoCache_Band();
}

void Reset_StereoCache_Band() {
    if (!options.stereo_cache) return;

    // Method 1 returns to the row above; method 2 finishes each row before it begins the next. Without antialiasing
    // both take the rows of method 1.
    const bool adaptive = options.antialias && options.sampling_method == adaptive_sampling_method;
    const int depth = options.antialias ? options.antialias_depth : 0;
    const int s = adaptive ? 1 << depth : std::max(depth, 1);
    cache.sub_samples = s;
    cache.band_rows = adaptive ? s : 2 * s + 1;
    cache.band_first_row = static_cast<Index>(std::floor((options.window.first_row - (adaptive ? 0.5 : 1.5)) * s));

    const Camera& camera = frame.camera;
    const double plane_distance = samples_grow_with_distance() ? Length(camera.direction) : 1.0;
    cache.sample_size = Length(camera.right) / frame.eye_width / (s * plane_distance) * options.stereo_cache_tolerance;
}

void Advance_StereoCache_Band() {
    if (!options.stereo_cache) return;
    for (StereoCacheTable& table : cache.tables) {
        drop_leading_columns(table, table.column_count);
        table.first_column = 0;
    }
    cache.band_first_row += cache.sub_samples;
}

void Free_StereoCache() {
    cache = StereoCache{};
}

void Set_StereoCache_Search_Width(int sub_samples) {
    cache.search_width = sub_samples;
}

void Retire_StereoCache_Columns(int column) {
    StereoCacheTable& table = cache.tables[frame.current_eye];
    const Index first_live = (column - 1) * cache.sub_samples - cache.sub_samples / 2;
    table.dead_columns = std::max<Index>(first_live - table.first_column, 0);
}

StereoCacheVisit StereoCache_Lookup_Store(const Ray& ray, Intersection& hit) {
    Count(Counter::StereoCacheTests);
    const Index row = cache_index(last_camera_sample.y) - cache.band_first_row;
    StereoCacheEntry* entry = find_entry(cache.tables[frame.current_eye], cache_index(last_camera_sample.x), row, hit);
    return entry ? serve(*entry, ray, hit) : file_for_other_eye(ray, hit, row);
}

const LayerSample* StereoCache_Replay_Layer(StereoCacheVisit& visit, const TextureLayer& layer) {
    const Array<StereoCacheLayerNode>& recorded = visit.entry->layers;
    if (visit.next_layer < recorded.size() && recorded[visit.next_layer].layer == &layer) {
        return &recorded[visit.next_layer++].sample;
    }
    visit.next_layer = recorded.size();
    return nullptr;
}

void StereoCache_Record_Layer(StereoCacheVisit& visit, const TextureLayer& layer, const LayerSample& sample) {
    visit.entry->layers.push_back({&layer, sample});
}

}  // namespace corvel
