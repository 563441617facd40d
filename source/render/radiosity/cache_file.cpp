#include "render/radiosity/cache_file.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/messages.h"
#include "base/number_text.h"
#include "base/text.h"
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

// The rest of a line, read field by field as a stream of the "C" locale reads it: each field skips white space and
// takes what it can, so a number may end where the next one begins. Once a field fails, the line does.
struct Fields {
    std::string_view rest;
    bool failed = false;
};

// White space in the "C" locale.
constexpr std::string_view blanks = " \t\n\v\f\r";

void skip_blanks(Fields& fields) {
    fields.rest.remove_prefix(std::min(fields.rest.find_first_not_of(blanks), fields.rest.size()));
}

std::string_view take_word(Fields& fields) {
    skip_blanks(fields);
    const std::string_view word = fields.rest.substr(0, fields.rest.find_first_of(blanks));
    fields.rest.remove_prefix(word.size());
    fields.failed |= word.empty();
    return word;
}

// The characters that the stream takes for a number: a sign, digits with a point, and, once there is a digit, an
// exponent. The stream fails when they are not a whole number, as "1e" or "-." is not.
std::string_view number_text(Fields& fields, bool integer) {
    skip_blanks(fields);
    const std::string_view rest = fields.rest;
    std::size_t at = 0;
    const auto ahead = [&](std::string_view wanted) {
        return at < rest.size() && wanted.find(rest[at]) != wanted.npos;
    };
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < rest.size() && Is_Digit(rest[at])) ++at;
        return at > start;
    };

    if (ahead("+-")) ++at;
    bool has_digits = digits();
    if (!integer && ahead(".")) {
        ++at;
        has_digits = digits() || has_digits;
    }
    if (!integer && has_digits && ahead("eE")) {
        ++at;
        if (ahead("+-")) ++at;
        has_digits = digits();
    }
    fields.rest.remove_prefix(at);
    fields.failed |= !has_digits;
    return rest.substr(0, at);
}

// Zero after a failure. Too large a number fails; too small a one reads as zero.
template <typename T>
T take_number(Fields& fields) {
    std::string_view text = number_text(fields, std::is_integral_v<T>);
    if (text.starts_with('+')) text.remove_prefix(1);
    const char* const end = text.data() + text.size();
    T value{};
    bool read = false;
    if constexpr (std::is_integral_v<T>) {
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        read = stop == end && error == std::errc{};
    } else {
        const auto [stop, error] = Read_Decimal(text.data(), end, value);
        read = stop == end && (error == std::errc{} || (error == std::errc::result_out_of_range && value == 0));
    }
    fields.failed |= !read;
    return fields.failed ? T{} : value;
}

// Of unit length, or zero.
Vector3 read_direction(Fields& fields) {
    const std::string_view digits = take_word(fields);
    unsigned word = 0;
    const char* const end = digits.data() + digits.size();
    if (digits.size() != direction_digits || std::from_chars(digits.data(), end, word, 16).ptr != end) {
        fields.failed = true;
    }
    const auto component = [&](int shift) { return (word >> shift & 0xFF) / steps_per_unit - 1.0; };
    return Normalised_Or({component(16), component(8), component(0)}, {});
}

// Only finite numbers are read, so the rest is all that needs checking.
std::optional<RadiositySample> read_sample(Fields& fields) {
    RadiositySample sample;
    sample.depth = static_cast<std::int16_t>(take_number<std::int32_t>(fields));
    for (const Axis axis : all_axes) sample.point[axis] = take_number<double>(fields);
    sample.normal = read_direction(fields);
    for (float* channel : {&sample.illuminance.red, &sample.illuminance.green, &sample.illuminance.blue}) {
        *channel = take_number<float>(fields);
    }
    sample.harmonic_mean_distance = take_number<float>(fields);
    sample.nearest_distance = take_number<float>(fields);
    sample.nearest_direction = read_direction(fields);

    const bool has_extent = sample.harmonic_mean_distance > 0.0F && sample.nearest_distance > 0.0F;
    if (fields.failed || !has_extent || sample.normal == Vector3{}) return std::nullopt;
    return sample;
}

}  // namespace

RadiosityCacheNotes Read_Radiosity_Cache(InputFileStream& stream, Octree& tree, double error_bound) {
    RadiosityCacheNotes notes;
    long count = 0;
    while (const std::optional<std::string> line = FileStream_Getline(stream)) {
        if (line->empty()) continue;
        Fields fields{std::string_view(*line).substr(1)};
        switch (line->front()) {
            case 'B':
                if (const double brightness = take_number<double>(fields); !fields.failed)
                    notes.brightness = brightness;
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
