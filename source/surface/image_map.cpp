/*
 * Finds where a point falls in a picture and reads the picture there for a colour, a material, a
 * bump or a pattern value. Map_Image_Point projects the point by the image's mapping, adds the
 * offsets and folds the result into the picture. An empty place means that the picture does not
 * cover the point, and each public function has its own answer to that. Otherwise sample reads one
 * pixel or blends four, and carries the palette index along with the colour, since some uses read
 * the one and some the other.
 */
#include "surface/image_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "image/image.h"
#include "math/numeric.h"
#include "surface/wrapping.h"

namespace corvel {
namespace {

// A place in a picture, in pixels.
using Place = std::optional<UVVector>;

bool is_in_unit_range(double value) {
    return value >= 0.0 && value <= 1.0;
}

double tiled(double coordinate, double cell_size) {
    // Repeats the picture in each unit: 2.3 with a cell of 100 gives 30. The sign survives, so
    // -0.25 gives -25, which Map_Image_Point folds back later.
    return std::fmod(coordinate * cell_size, cell_size);
}

Place planar_image_map(const Vector3& point, const Image& image) {
    if (image.once && !(is_in_unit_range(point.x) && is_in_unit_range(point.y))) return std::nullopt;
    return UVVector{tiled(point.x, image.cell_width), tiled(point.y, image.cell_height)};
}

Place spherical_image_map(const Vector3& point, const Image& image) {
    // The origin has no direction, and so no longitude or latitude.
    if (Length(point) == 0.0) return std::nullopt;
    return UVVector{Longitude(point) * image.cell_width, Latitude(point) * image.cell_height};
}

Place cylindrical_image_map(const Vector3& point, const Image& image) {
    if ((image.once && !is_in_unit_range(point.y)) || Distance_From_Y_Axis(point) == 0.0) return std::nullopt;
    return UVVector{Longitude(point) * image.cell_width, tiled(point.y, image.cell_height)};
}

Place torus_image_map(const Vector3& point, const Image& image) {
    constexpr double major_radius = 1.0;
    if (Distance_From_Y_Axis(point) == 0.0) return std::nullopt;
    return UVVector{Longitude(point) * image.cell_width,
                    Position_About_Tube(point, major_radius).turn * image.cell_height};
}

Place project(const Vector3& point, const Image& image) {
    switch (image.mapping) {
        case ImageMapping::Spherical: return spherical_image_map(point, image);
        case ImageMapping::Cylindrical: return cylindrical_image_map(point, image);
        case ImageMapping::Torus: return torus_image_map(point, image);
        default: return planar_image_map(point, image);
    }
}

// Brings a coordinate that is at most one size out back into 0..size. One that rounding leaves on the far edge is 0.
double folded(double coordinate, int size) {
    if (coordinate < 0.0) {
        coordinate += size;
    } else if (coordinate >= size) {
        coordinate -= size;
    }
    return coordinate >= 0.0 && coordinate < size ? coordinate : 0.0;
}

// The place inside the picture, with v counted from the top, or nothing when the point lies outside.
Place Map_Image_Point(const Vector3& point, const Image& image) {
    constexpr double edge_shift = 0.001;  // keeps points on a pixel's edge from flickering between two pixels
    const Place projected = project(point, image);
    if (!projected) return std::nullopt;
    const double u = projected->u + image.offset_u + edge_shift;
    const double v = projected->v + image.offset_v + edge_shift;
    // An infinity or a NaN would make the later conversion to a whole pixel undefined.
    if (!std::isfinite(u) || !std::isfinite(v)) return std::nullopt;

    const double across = u / image.width, up = v / image.height;
    // The projection has tested the bare point, but the offsets can still push the place off a
    // picture that appears once.
    if (image.once && !(is_in_unit_range(across) && is_in_unit_range(up))) return std::nullopt;
    // Dropping the whole pictures leaves less than one size on either side of 0, as folded
    // requires: with a width of 100, 250 becomes 50, and -30 stays and is folded to 70. The height
    // is subtracted from because v grows upwards while rows count down: with a height of 100, v =
    // 30 is 70 from the top.
    return UVVector{folded(u - std::trunc(across) * image.width, image.width),
                    folded(image.height - (v - std::trunc(up) * image.height), image.height)};
}

struct Pixel {
    Colour colour;
    int index = 0;  // in the palette, if there is one
};

// The column and the row may be one beyond the edge.
Pixel Get_Image_Pixel(const Image& image, int x, int y) {
    const auto inside = [&](int coordinate, int size) {
        // A picture that appears once repeats its edge pixel; a tiled one continues with the
        // opposite edge, so that blending leaves no seam between tiles.
        if (coordinate < 0) return image.once ? 0 : size - 1;
        if (coordinate >= size) return image.once ? size - 1 : 0;
        return coordinate;
    };
    x = inside(x, image.width);
    y = inside(y, image.height);
    return {Image_Colour_At(image, x, y), Image_Index_At(image, x, y)};
}

// Of the upper left, upper right, lower left and lower right of four pixels; they sum to 1.
using CornerWeights = std::array<double, 4>;

CornerWeights interpolate_bilinear(double x, double y) {
    // The shares of a column and a row multiplied: x = 0.25 and y = 0 give 0.75, 0.25, 0 and 0.
    return {(1.0 - x) * (1.0 - y), x * (1.0 - y), (1.0 - x) * y, x * y};
}

CornerWeights interpolate_normalized_distance(double x, double y) {
    const double left = Square(x), right = Square(1.0 - x), top = Square(y), bottom = Square(1.0 - y);
    // The weights are inverse squared distances, which would divide by 0 at a corner. As x and y
    // are fractions below 1, the upper left is the only corner that can be reached.
    if (left + top < Square(epsilon)) return {1.0, 0.0, 0.0, 0.0};
    CornerWeights weights{1.0 / (left + top), 1.0 / (right + top), 1.0 / (left + bottom), 1.0 / (right + bottom)};
    const double total = weights[0] + weights[1] + weights[2] + weights[3];
    // In the middle each squared distance is 0.5 and each weight 2, so dividing by the total of 8
    // gives 0.25.
    for (double& weight : weights) weight /= total;
    return weights;
}

Pixel blend_pixels(const Image& image, int x, int y, const CornerWeights& weights) {
    Vector3 rgb;
    double filter = 0.0, transmit = 0.0, index = 0.0;
    for (int corner = 0; corner < 4; ++corner) {
        // Corners 0 to 3 are (x, y - 1), (x + 1, y - 1), (x, y) and (x + 1, y), the order of the
        // weights. In the top row y - 1 is -1, and in the last column x + 1 is the width;
        // Get_Image_Pixel brings both back inside.
        const Pixel pixel = Get_Image_Pixel(image, x + corner % 2, y - 1 + corner / 2);
        rgb += Rgb(pixel.colour) * weights[corner];
        filter += pixel.colour.filter * weights[corner];
        transmit += pixel.colour.transmit * weights[corner];
        index += pixel.index * weights[corner];
    }
    // The index is averaged as a number and rounded: 10 and 20 with weights 0.25 and 0.75 give
    // 17.5, hence 18.
    return {Make_Colour(rgb, filter, transmit), static_cast<int>(std::lround(index))};
}

Pixel sample(const Image& image, const UVVector& place) {
    // Map_Image_Point and folded leave no negative coordinates, so the conversion rounds down and
    // place.u - x is a fraction in 0..1.
    const int x = static_cast<int>(place.u), y = static_cast<int>(place.v);
    switch (image.interpolation) {
        case ImageInterpolation::None: return Get_Image_Pixel(image, x, y);
        case ImageInterpolation::Bilinear:
            return blend_pixels(image, x, y, interpolate_bilinear(place.u - x, place.v - y));
        case ImageInterpolation::NormalisedDistance:
            return blend_pixels(image, x, y, interpolate_normalized_distance(place.u - x, place.v - y));
        default: return {};
    }
}

bool has_palette(const Image& image) {
    return image.storage == ImageStorage::Indexed;
}

bool reads_index(const Image& image) {
    return has_palette(image) && image.value_source == ImageValueSource::Index;
}

// Video weights, which differ slightly from those of `Grey`.
double luma(const Colour& colour) {
    return 0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue;
}

double pixel_value(const Image& image, const Pixel& pixel) {
    if (reads_index(image)) return pixel.index / 255.0;
    if (image.value_source != ImageValueSource::Alpha) return luma(pixel.colour);
    // Without transparency or a palette, red stands in for alpha.
    return image.has_transmit || has_palette(image) ? pixel.colour.transmit : pixel.colour.red;
}

// Turns a normal given about the y axis to lie about the surface's normal.
Vector3 about_normal(const Vector3& local, Vector3 normal) {
    Vector3 tangent{-normal.z, 0.0, normal.x};
    // A normal along y leaves no horizontal tangent to normalise, so the x axis serves instead.
    // For a normal straight up the local vector then comes out unchanged.
    if (Length(tangent) < epsilon) {
        tangent = {1.0, 0.0, 0.0};
        normal = {0.0, normal.y > 0.0 ? 1.0 : -1.0, 0.0};
    }
    tangent = Normalised(tangent);
    return local.x * tangent + local.y * normal + local.z * Normalised(Cross(tangent, normal));
}

}  // namespace

PigmentSample Image_Map_Colour(const Vector3& point, const Pigment& pigment) {
    constexpr Colour clear{1.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    const Place place = Map_Image_Point(point, pigment.image());
    // Off the picture the colour transmits everything, and the flag tells the caller that nothing
    // was found.
    if (!place) return {clear, false};
    return {sample(pigment.image(), *place).colour};
}

const Texture& Material_Map_Texture(const Vector3& point, const Texture& texture) {
    const Image& image = texture.image();
    std::size_t index = 0;
    if (const Place place = Map_Image_Point(point, image)) {
        const Pixel pixel = sample(image, *place);
        // A colour read from a file lies in 0..1; one made by a function may not, and a NaN picks the first material.
        const float red = pixel.colour.red;
        index = has_palette(image) ? pixel.index
                : red > 0.0f       ? static_cast<std::size_t>(std::min(red, 1.0f) * 255.0f)
                                   : 0;
    }
    // The materials are used cyclically: a red of 0.5 gives 127, which with 4 materials picks
    // number 3. The list must not be empty. Off the picture the index is 0, so the first one is
    // used.
    return *texture.materials[index % texture.materials.size()];
}

Vector3 Bump_Map_Normal(const Vector3& point, const TNormal& tnormal, const Vector3& normal) {
    const Image& image = tnormal.image();
    const Place place = Map_Image_Point(point, image);
    if (!place) return normal;

    // The neighbours' places are folded, so bumps at an edge read the opposite edge even when the
    // picture appears once.
    const auto height = [&](double right, double down) {
        const Pixel pixel =
            sample(image, {folded(place->u + right, image.width), folded(place->v + down, image.height)});
        return (reads_index(image) ? pixel.index : luma(pixel.colour)) * tnormal.amount;
    };
    const double here = height(0.0, 0.0), lower_left = height(-1.0, 1.0), lower_right = height(1.0, 1.0);
    // The three heights span a triangle whose lower corners are two pixels apart, hence the 2.
    // Equal heights give (0, 2, 0) and leave the normal's direction alone; 0 at the lower left, 2
    // at the lower right and 1 here give (-2, 2, 0), a lean of 45 degrees to the left.
    return about_normal(Normalised({lower_left - lower_right, 2.0, lower_left + lower_right - 2.0 * here}), normal);
}

double Image_Pattern_Value(const Vector3& point, const TPattern& pattern) {
    const Image& image = pattern.image();
    const Place place = Map_Image_Point(point, image);
    return place ? std::clamp(pixel_value(image, sample(image, *place)), 0.0, 1.0) : 0.0;
}

}  // namespace corvel
