/*
 * Loads a box of byte samples from a file and looks up a density in it for a point of the unit
 * cube. The grid keeps the size that the header announces even when fewer samples follow, and
 * sample_at makes up the difference by giving 0 for an index beyond the array.
 * density_file_pattern refuses points outside the cube before either sampler turns coordinates
 * into cell numbers, so negative ones do not reach them.
 */
#include "surface/density_file.h"

#include <algorithm>

#include "base/file_location.h"
#include "base/messages.h"

namespace corvel {
namespace {

constexpr double sample_scale = 1.0 / 255.0;

std::array<int, 3> read_size(InputFileStream& file) {
    std::array<int, 3> size{};
    for (int& count : size) {
        std::array<std::uint8_t, 2> big_endian{};
        if (!FileStream_Read(file, big_endian.data(), big_endian.size())) Report_Error("Error reading density_file");
        // The high byte comes first: bytes 1 and 44 give 256 + 44 = 300.
        count = big_endian[0] << 8 | big_endian[1];
    }
    return size;
}

double sample_at(const DensityGrid& grid, int x, int y, int z) {
    const auto [width, height, depth] = grid.size;
    // The clamp repeats the last sample when trilinear_sample asks for one past it, as on a side
    // only one sample long. Three counts of up to 65535 multiply past the range of an int, hence
    // 64 bits.
    const std::uint64_t row = static_cast<std::uint64_t>(std::min(z, depth - 1)) * height + std::min(y, height - 1);
    const std::uint64_t index = row * width + std::min(x, width - 1);
    return index < grid.samples.size() ? grid.samples[index] * sample_scale : 0.0;
}

double nearest_sample(const DensityGrid& grid, const Vector3& point) {
    const auto cell = [&](Axis axis) { return static_cast<int>(point[axis] * grid.size[axis]); };
    return sample_at(grid, cell(X), cell(Y), cell(Z));
}

// Here the outermost samples lie on the faces of the unit cube.
double trilinear_sample(const DensityGrid& grid, const Vector3& point) {
    // A side of 5 samples has 4 gaps: 0.6 * 4 = 2.4 blends samples 2 and 3 with shares 0.6 and
    // 0.4.
    const Vector3 at = point * Vector3{grid.size[X] - 1.0, grid.size[Y] - 1.0, grid.size[Z] - 1.0};
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y), z = static_cast<int>(at.z);
    const auto blend = [](double share, double a, double b) { return (1.0 - share) * a + share * b; };
    const auto edge = [&](int j, int k) {
        return blend(at.x - x, sample_at(grid, x, j, k), sample_at(grid, x + 1, j, k));
    };
    const auto face = [&](int k) { return blend(at.y - y, edge(y, k), edge(y + 1, k)); };
    return blend(at.z - z, face(z), face(z + 1));
}

}  // namespace

Density_File Read_Density_File(const std::string& name) {
    const InputStreamPtr file = Locate_Open_Input_File(name, FileKind::Density);
    if (!file) Report_Error("Cannot read media density file.");

    const Shared<DensityGrid> grid = Make_Shared<DensityGrid>("density file data");
    grid->size = read_size(*file);

    // The header alone must not decide how much memory is taken.
    const std::int64_t announced = std::int64_t{grid->size[X]} * grid->size[Y] * grid->size[Z];
    const std::int64_t present = std::max<std::int64_t>(FileStream_Size(*file) - FileStream_Position(*file), 0);
    Array<std::uint8_t>& samples = grid->samples;
    samples.resize(std::min(announced, present));
    // A read that stops early shrinks the array to what arrived, so no padding passes for data.
    samples.resize(FileStream_Read_Some(*file, samples.data(), samples.size()));
    if (std::ssize(samples) < announced) {
        Report_Warning(0, "Density file '%s' is too short. The missing samples are taken as 0.", name.c_str());
    }
    return {grid};
}

double density_file_pattern(const Vector3& point, const Density_File& file) {
    // The upper limit is open, so a coordinate of exactly 1 counts as outside.
    const auto in_cube = [&](Axis axis) { return point[axis] >= 0.0 && point[axis] < 1.0; };
    if (file.grid->samples.empty() || !std::ranges::all_of(all_axes, in_cube)) return 0.0;
    switch (file.interpolation) {
        case Density_File::nearest: return nearest_sample(*file.grid, point);
        case Density_File::trilinear: return trilinear_sample(*file.grid, point);
        default: return 0.0;
    }
}

}  // namespace corvel
