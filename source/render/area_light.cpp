#include "render/area_light.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "base/cooperate.h"
#include "base/messages.h"
#include "math/numeric.h"
#include "render/shadows.h"
#include "surface/random.h"

namespace corvel {

namespace {

// Corners that differ by more than this, summed over red, green and blue, have a shadow's edge between them.
constexpr double agreement_limit = 0.1;

// The samples of the test in progress, which neighbouring patches share. All lights use the one grid: a cell counts
// only if it bears the number of the current test.
struct LightGrid {
    struct Cell {
        std::uint64_t test = 0;
        Vector3 colour;
    };

    Array<Cell> cells;
    std::uint64_t current_test = 0;
};

LightGrid grid;

void start_grid(const LightSource& light) {
    const std::uint64_t count = static_cast<std::uint64_t>(light.size1) * static_cast<std::uint64_t>(light.size2);
    if (count > grid.cells.max_size()) Report_Out_Of_Memory("area light", grid.cells.max_size());
    if (count > grid.cells.size()) grid.cells.resize(count);
    ++grid.current_test;
}

// Cells from (i1, j1) to (i2, j2), both included.
struct Patch {
    int i1;
    int j1;
    int i2;
    int j2;
};

bool differ(const Vector3& a, const Vector3& b) {
    const Vector3 difference = Abs(a - b);
    return difference.x + difference.y + difference.z > agreement_limit;
}

// From -0.5 to 0.5 over the samples of an axis.
double along_axis(double index, int size) {
    return size > 1 ? index / (size - 1) - 0.5 : 0.0;
}

// Draws the square's corners in, so that its edge becomes a circle.
UVVector square_to_disc(const UVVector& place) {
    constexpr double off_centre = 0.001;  // keeps the middle sample from dividing by zero
    const UVVector p{place.u + off_centre, place.v + off_centre};
    return p * (std::max(std::abs(p.u), std::abs(p.v)) / std::sqrt(Square(p.u) + Square(p.v)));
}

class AreaLightTest {
public:
    AreaLightTest(const LightSource& light, const Ray& eye_ray, const Vector3& point, const Vector3& colour)
        : light_(light), eye_ray_(eye_ray), point_(point), colour_(colour), axis1_(light.axis1), axis2_(light.axis2) {}

    // Turns the area to face along the direction, as a sphere's outline does.
    void face(const Vector3& direction) {
        const bool nearly_along_z = std::abs(std::abs(direction.z) - 1.0) < 0.01;
        const Vector3 across = Normalised(Cross(nearly_along_z ? Vector3{0, 1, 0} : Vector3{0, 0, 1}, direction));
        const double diameter = Length(light_.axis1);
        axis1_ = across * diameter;
        axis2_ = Normalised(Cross(across, direction)) * diameter;
    }

    Vector3 mean_over(const Patch& patch, int level) const {
        const auto [i1, j1, i2, j2] = patch;
        std::array corners{cell(i1, j1), cell(i2, j1), cell(i1, j2), cell(i2, j2)};

        const bool has_inner_cells = i2 - i1 > 1 || j2 - j1 > 1;
        if (has_inner_cells &&
            (level < light_.adaptive || differ(corners[0], corners[1]) || differ(corners[1], corners[3]) ||
             differ(corners[3], corners[2]) || differ(corners[2], corners[0]))) {
            Engine_Cooperate(1);
            const int half_i = (i2 - i1) / 2;
            const int half_j = (j2 - j1) / 2;
            corners = {mean_over({i1, j1, i1 + half_i, j1 + half_j}, level + 1),
                       mean_over({i2 - half_i, j1, i2, j1 + half_j}, level + 1),
                       mean_over({i1, j2 - half_j, i1 + half_i, j2}, level + 1),
                       mean_over({i2 - half_i, j2 - half_j, i2, j2}, level + 1)};
        }
        return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25;
    }

private:
    Vector3 cell(int i, int j) const {
        LightGrid::Cell& cell = grid.cells[static_cast<std::size_t>(i) * light_.size2 + j];
        if (cell.test != grid.current_test) cell = {grid.current_test, test_place(sample_place(i, j))};
        return cell.colour;
    }

    Vector3 sample_place(double i, double j) const {
        if (light_.jitter) {
            i += Random_Number() * random_number_scale - 0.5;
            j += Random_Number() * random_number_scale - 0.5;
        }
        UVVector place{along_axis(i, light_.size1), along_axis(j, light_.size2)};
        if (light_.circular) place = square_to_disc(place);
        return light_.centre + place.u * axis1_ + place.v * axis2_;
    }

    Vector3 test_place(const Vector3& place) const {
        ShadowRay shadow(point_, Path_To_Light_Sample(light_, place, point_), eye_ray_);
        Vector3 colour = colour_;
        Shadow_Test_Plain(light_, shadow, colour);
        return colour;
    }

    const LightSource& light_;
    const Ray& eye_ray_;
    Vector3 point_;
    Vector3 colour_;
    Vector3 axis1_;
    Vector3 axis2_;
};

}  // namespace

Vector3 Shadow_Test_Area_Light(const LightSource& light, const LightPath& path, const Ray& eye_ray,
                               const Vector3& point, const Vector3& colour) {
    start_grid(light);
    AreaLightTest test(light, eye_ray, point, colour);
    if (light.orient) test.face(-path.direction);
    return test.mean_over({0, 0, light.size1 - 1, light.size2 - 1}, 0);
}

void Free_Light_Grid() {
    grid = LightGrid{};
}

}  // namespace corvel
