#include "render/radiosity/cache_file.h"

#include <charconv>
#include <istream>
#include <locale>
#include <sstream>
#include <string>

#include "base/messages.h"
#include "math/numeric.h"

namespace corvel {

namespace {

constexpr double steps_per_unit = 127.0;
constexpr std::size_t direction_digits = 6;

unsigned pack_direction(const Vector3& direction) {
    unsigned word = 0;
    for (const Axis axis : all_axes) {
        word = word << 8 | (Saturate_To_Int((direction[axis] + 1.0) * steps_per_unit + 0.499999) & 0xFF);
    }
    return word;
}

// Of unit length, or zero.
Vector3 read_direction(std::istream& fields) {
    std::string digits;
    fields >> digits;
    unsigned word = 0;
    const char* const end = digits.data() + digits.size();
    if (digits.size() != direction_digits || std::from_chars(digits.data(), end, word, 16).ptr != end) {
        fields.setstate(std::ios::failbit);
    }
    const auto component = [&](int shift) { return (word >> shift & 0xFF) / steps_per_unit - 1.0; };
    return Normalised_Or({component(16), component(8), component(0)}, {});
}

// A stream reads only finite numbers, so the rest is all that needs checking.
std::optional<RadiositySample> read_sample(std::istream& fields) {
    RadiositySample sample;
    std::int32_t depth = 0;
    fields >> depth >> sample.point.x >> sample.point.y >> sample.point.z;
    sample.depth = static_cast<std::int16_t>(depth);
    sample.normal = read_direction(fields);
    fields >> sample.illuminance.red >> sample.illuminance.green >> sample.illuminance.blue;
    fields >> sample.harmonic_mean_distance >> sample.nearest_distance;
    sample.nearest_direction = read_direction(fields);

    const bool has_extent = sample.harmonic_mean_distance > 0.0F && sample.nearest_distance > 0.0F;
    if (!fields || !has_extent || sample.normal == Vector3{}) return std::nullopt;
    return sample;
}

}  // namespace

RadiosityCacheNotes Read_Radiosity_Cache(InputFileStream& stream, Octree& tree, double error_bound) {
    RadiosityCacheNotes notes;
    long count = 0;
    std::istringstream fields;
    fields.imbue(std::locale::classic());

    while (const std::optional<std::string> line = FileStream_Getline(stream)) {
        fields.clear();
        fields.str(*line);
        switch (fields.get()) {
            case 'B':
                if (double brightness = 0.0; fields >> brightness) notes.brightness = brightness;
                break;
            case 'C':
                if (const std::optional<RadiositySample> sample = read_sample(fields)) {
                    const double radius = error_bound * sample->harmonic_mean_distance;
                    Insert_Radiosity_Block(tree, *sample, Octree_Id_For_Sphere(sample->point, radius));
                    ++count;
                }
                break;
            case 'P': notes.pretrace_done = true; break;
            default: break;
        }
    }

    if (count > 0) {
        Status_Printf("\nReloaded %ld values from radiosity cache file.", count);
    } else {
        Status_Printf("\nUnable to read any values from the radiosity cache file.");
    }
    return notes;
}

void Write_Radiosity_Sample(const RadiositySample& sample, OutputFileStream& stream) {
    if (sample.depth != 1) return;
    FileStream_Printf(stream, "C%d\t%g\t%g\t%g\t%06x\t%.4f\t%.4f\t%.4f\t%g\t%g\t%06x\n", sample.depth, sample.point.x,
                      sample.point.y, sample.point.z, pack_direction(sample.normal), sample.illuminance.red,
                      sample.illuminance.green, sample.illuminance.blue, sample.harmonic_mean_distance,
                      sample.nearest_distance, pack_direction(sample.nearest_direction));
}

void Write_Radiosity_Cache(const Octree& tree, OutputFileStream& stream) {
    Walk_Octree(tree, [&](const RadiositySample& sample) { Write_Radiosity_Sample(sample, stream); });
}

void Write_Radiosity_Brightness(double brightness, OutputFileStream& stream) {
    FileStream_Printf(stream, "B%g\n", brightness);
}

void Write_Radiosity_Pretrace_Mark(OutputFileStream& stream) {
    FileStream_Write(stream, "P\n");
}

}  // namespace corvel
