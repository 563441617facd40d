/*
 * Finds where rays meet a landscape of triangles, tells whether a point lies in the solid below
 * it, and supplies its normals. A ray is clipped to the field's box, walked over the blocks, then
 * over the cells of those blocks whose height range it passes, and last tested against a cell's
 * two triangles. The search runs in the grid's space, where a cell is one unit wide. Create_HField
 * comes first and Compute_HField second, because the search and the inside test read the grid that
 * the latter builds.
 */
#include "geometry/shapes/height_field.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "geometry/shape_support.h"
#include "geometry/shapes/box.h"

namespace corvel {
namespace {

// One more than the largest 16-bit sample, 65535.
constexpr double full_height = 65536.0;
constexpr double min_depth = 1e-6;
constexpr double height_margin = 0.001;
constexpr double edge_margin = 0.0001;  // by which triangles overlap, in cells

struct DepthRange {
    double entry;
    double exit;
};

// Steps a ray along one axis of a grid, through the squares `first` to `last` of the given width.
class AxisWalk {
public:
    // The clamp keeps a start that rounding puts just outside the grid in a valid square. With
    // width 4, origin 9, direction 1 and depth 0 the walk starts in square 2, which ends at 12, so
    // `exit` is 3; with direction -1 it ends at 8, and `exit` is 1.
    AxisWalk(double origin, double direction, double depth, int width, int first, int last)
        : index(std::clamp(Saturate_To_Int((origin + depth * direction) / width), first, last)),
          step_(direction < 0.0 ? -1 : 1),
          end_(direction < 0.0 ? first : last) {
        // `exit` stays huge, so walk_grid leaves the stepping to the other axis, and nothing is
        // divided by zero.
        if (direction == 0.0) return;
        const double inverse = 1.0 / direction;
        depth_per_square_ = std::abs(width * inverse);
        exit = ((direction < 0.0 ? index : index + 1.0) * width - origin) * inverse;
    }

    // False when the ray leaves the last square.
    bool advance() {
        if (index == end_) return false;
        index += step_;
        exit += depth_per_square_;
        return true;
    }

    int index;
    double exit = huge_value;  // the depth at which the ray leaves the current square

private:
    int step_;
    int end_;
    double depth_per_square_ = 0.0;
};

// Calls visit(column, row, depths) for the squares that the ray passes over, in order, until it returns true.
template <typename Visit>
bool walk_grid(AxisWalk x, AxisWalk z, DepthRange depths, const Visit& visit) {
    while (true) {
        const double exit = std::min(x.exit, z.exit);
        if (visit(x.index, z.index, DepthRange{depths.entry, std::min(exit, depths.exit)})) return true;
        // The axis whose border comes first takes the step. When the ray goes exactly through a
        // corner z steps first, and x follows after a visit of zero length.
        if (exit >= depths.exit || !(x.exit < z.exit ? x.advance() : z.advance())) return false;
        depths.entry = exit;
    }
}

// One ray's search of one field. The local direction is not normalised, so depths are those of the scene's ray.
class FieldSearch {
public:
    FieldSearch(const HeightField& field, const Ray& ray, IntersectionStack& hits)
        : field_(field),
          grid_(*field.data),
          ray_(ray),
          hits_(hits),
          origin_(To_Shape_Space(ray.origin, field)),
          direction_(Direction_In_Shape_Space(ray, field)) {}

    bool run() {
        const auto crossing = Intersect_Box(origin_, direction_, field_.box.lower, field_.box.upper);
        if (!Counted(TestRow::HeightFieldBox, crossing.has_value())) return false;
        // The lower limit keeps a ray from hitting the surface at its own origin. If the box ends
        // before that depth the range is empty, and intersect_triangle then rejects every hit.
        accepted_ = {std::max(crossing->entry, min_depth), crossing->exit};
        block_traversal();
        // The walk's own result will not do here: for a CSG member it is false even when hits were
        // pushed.
        return found_;
    }

private:
    bool passes_heights(const DepthRange& depths, double lowest, double highest) const {
        // Height changes linearly with depth, so the two ends hold the extremes. A stretch that
        // climbs from 10 to 20 misses heights 22 to 30 but passes 15 to 30.
        const double at_entry = origin_.y + depths.entry * direction_.y;
        const double at_exit = origin_.y + depths.exit * direction_.y;
        return std::min(at_entry, at_exit) <= highest + height_margin &&
               std::max(at_entry, at_exit) >= lowest - height_margin;
    }

    void block_traversal() {
        const auto blocks_along = [&](Axis axis, const GridAxis& division) {
            return AxisWalk(origin_[axis], direction_[axis], accepted_.entry, division.block_width, 0,
                            division.blocks - 1);
        };
        walk_grid(blocks_along(X, grid_.x), blocks_along(Z, grid_.z), accepted_,
                  [&](int column, int row, DepthRange depths) {
                      const HeightRange& block = grid_.block(column, row);
                      return Counted(TestRow::HeightFieldBlock, passes_heights(depths, block.lowest, block.highest)) &&
                             dda_traversal(column, row, depths);
                  });
    }

    // True when the search is over: only CSG asks for more than the nearest hit.
    bool dda_traversal(int block_column, int block_row, const DepthRange& block_depths) {
        const auto cells_along = [&](Axis axis, const GridAxis& division, int block) {
            const int first = block * division.block_width;
            // The last block may be narrower: with 9 cells and a width of 4, the third block
            // starts at cell 8 and also ends there.
            const int last = std::min(first + division.block_width, division.cells) - 1;
            return AxisWalk(origin_[axis], direction_[axis], block_depths.entry, 1, first, last);
        };
        const bool nearest_only = !field_.type.has(ObjectType::CsgMember);
        return walk_grid(cells_along(X, grid_.x, block_column), cells_along(Z, grid_.z, block_row), block_depths,
                         [&](int column, int row, DepthRange depths) {
                             intersect_hfield_cell(column, row, depths);
                             // Cells come in order of depth, so a later one has no nearer hit to
                             // offer. Both triangles of this cell have been tested by now.
                             return found_ && nearest_only;
                         });
    }

    void intersect_hfield_cell(int column, int row, const DepthRange& depths) {
        const CellHeights cell = grid_.cell(column, row);
        // Both triangles share the diagonal, so each height range is that of the diagonal widened
        // by the one corner the triangle has to itself.
        const double low_diagonal = std::min(cell.h10, cell.h01);
        const double high_diagonal = std::max(cell.h10, cell.h01);
        const auto passes_triangle_with = [&](double corner) {
            return passes_heights(depths, std::min(low_diagonal, corner), std::max(high_diagonal, corner));
        };
        const bool first = passes_triangle_with(cell.h00);
        const bool second = passes_triangle_with(cell.h11);
        if (!Counted(TestRow::HeightFieldCell, first || second)) return;
        if (first) intersect_triangle({1.0 * column, cell.h00, 1.0 * row}, cell.first_normal(), 1.0);
        if (second) intersect_triangle({column + 1.0, cell.h11, row + 1.0}, cell.second_normal(), -1.0);
    }

    // The triangle has its right angle at `corner`, and its legs point along x and z with the sign of `legs`.
    void intersect_triangle(const Vector3& corner, const Vector3& normal, double legs) {
        Count_Test(TestRow::HeightFieldTriangle);
        const double slope = Dot(normal, direction_);
        if (std::abs(slope) <= epsilon) return;
        // The normal's length cancels in this quotient, which is why it need not be normalised.
        const double depth = Dot(corner - origin_, normal) / slope;
        // The limit is the range of the whole field and not of the cell, so a hit that rounding
        // moves just over a cell border is kept. Written as a negation, the test also rejects a
        // depth that is not a number.
        if (!(depth >= accepted_.entry && depth <= accepted_.exit)) return;
        // The sign mirrors the second triangle onto the first, so that one test serves both. For
        // the corner (1, 1), the point (0.7, 0.8) gives offsets 0.3 and 0.2, whose sum is below 1,
        // so it is inside.
        const Vector3 offset = legs * (origin_ + depth * direction_ - corner);
        // Without the margin a ray could slip through between two triangles along their common
        // edge.
        if (offset.x < -edge_margin || offset.z < -edge_margin || offset.x + offset.z > 1.0 + edge_margin) return;

        Count_Success(TestRow::HeightFieldTriangle);
        Intersection hit = Make_Hit(field_, depth, ray_.at(depth));
        // This normal is still in the grid's space; HField_Normal converts it.
        hit.normal = normal;
        found_ |= Push_If_Unclipped(hits_, hit);
    }

    const HeightField& field_;
    const HeightFieldData& grid_;
    const Ray& ray_;
    IntersectionStack& hits_;
    Vector3 origin_;
    Vector3 direction_;
    DepthRange accepted_{};
    bool found_ = false;
};

bool All_HField_Intersections(const HeightField& field, const Ray& ray, IntersectionStack& hits) {
    return Counted(TestRow::HeightField, FieldSearch(field, ray, hits).run());
}

// A cell and a position within it, from 0 to 1.
struct CellPosition {
    int column, row;
    double x, z;
};

// A point on the far border belongs to the last cell: with 9 cells, x = 9 gives column 8 and
// position 1. So column + 1 and row + 1 are always valid samples.
CellPosition locate(const HeightFieldData& grid, const Vector3& point) {
    const int column = std::clamp(Saturate_To_Int(point.x), 0, grid.x.cells - 1);
    const int row = std::clamp(Saturate_To_Int(point.z), 0, grid.z.cells - 1);
    return {column, row, point.x - column, point.z - row};
}

// The solid reaches down without end, and up to the water level at least.
bool below_surface(const HeightField& field, const Vector3& point) {
    const auto& [lower, upper] = field.box;
    if (!(point.x >= 0.0 && point.x < upper.x && point.z >= 0.0 && point.z < upper.z && point.y < upper.y))
        return false;
    if (point.y < lower.y) return true;

    const auto [column, row, x, z] = locate(*field.data, point);
    CellHeights cell = field.data->cell(column, row);
    // Ground below the floor counts as lying at the floor, so the solid fills up to the water
    // there.
    for (double* height : {&cell.h00, &cell.h10, &cell.h01, &cell.h11}) *height = std::max(*height, lower.y);
    // The normals point up, so a negative product means below the triangle's plane. In a level
    // cell at height 5, a point at height 4 gives -1.
    if (x + z < 1.0) return Dot(cell.first_normal(), {x, point.y - cell.h00, z}) < 0.0;
    return Dot(cell.second_normal(), {x - 1.0, point.y - cell.h11, z - 1.0}) < 0.0;
}

bool Inside_HField(const Vector3& point, const HeightField& field) {
    return Unless_Inverted(field, below_surface(field, To_Shape_Space(point, field)));
}

// Blends with no kink at the cell's borders.
Vector3 ease_between(const Vector3& from, const Vector3& to, double fraction) {
    // The weight has zero slope at both ends: 0.25 becomes 0.125, and 0.75 becomes 0.875.
    const double weight = fraction <= 0.5 ? 2.0 * Square(fraction) : 1.0 - 2.0 * Square(1.0 - fraction);
    return (1.0 - weight) * from + weight * to;
}

Vector3 HField_Normal(const HeightField& field, const Intersection& hit) {
    const HeightFieldData& grid = *field.data;
    // Only a smooth field has stored normals; any other uses the triangle's normal that the search
    // left in the hit.
    if (grid.normals.empty()) return Scene_Normal(hit.normal, field);

    const CellPosition at = locate(grid, To_Shape_Space(hit.point, field));
    const auto along_row = [&](int row) {
        return ease_between(grid.vertex_normal(at.column, row), grid.vertex_normal(at.column + 1, row), at.x);
    };
    return Scene_Normal(ease_between(along_row(at.row), along_row(at.row + 1), at.z), field);
}

void Compute_HField_BBox(HeightField& field) {
    Set_Local_BBox(field, field.box);
}

constexpr ShapeMethods<HeightField> height_field_methods{
    .all_intersections = All_HField_Intersections,
    .inside = Inside_HField,
    .normal = HField_Normal,
    .transform = Transform_Shape<Compute_HField_BBox>,
};

}  // namespace

constinit const ObjectMethods HFieldMethods = Make_Methods<height_field_methods>();

Owned<HeightField> Create_HField(const Image& image, bool smooth, double water_level) {
    if (image.width < 2 || image.height < 2) Report_Error("Height field image must be at least 2 x 2 pixels.");
    Owned<HeightField> field = Create_Shape<HeightField>("height field", HFieldMethods, ObjectType::HierarchyAllowed);
    field->flags = {ObjectFlag::Hierarchy, ObjectFlag::InsideBeyondBox};
    field->flags.set(ObjectFlag::Smooth, smooth);
    // The box is in samples and height units: a picture 5 pixels wide spans x from 0 to 4, and a
    // water level of 0.25 puts the floor at 16384.
    field->box = {{0.0, water_level * full_height, 0.0}, {image.width - 1.0, full_height, image.height - 1.0}};
    // The scaling is taken from box.upper, so the box must be set first, and while its top is
    // still the full height: Compute_HField lowers the top later without changing the scale of the
    // heights.
    Transform_Shape<Compute_HField_BBox>(*field, Make_Scaling_Transform(Uniform_Vector(1.0) / field->box.upper));
    return field;
}

void Compute_HField(HeightField& field, const Image& image) {
    field.data = Make_Shared<HeightFieldData>(
        "height field",
        Build_Height_Grid(image, field.flags.has(ObjectFlag::Smooth), field.flags.has(ObjectFlag::Hierarchy)));
    // The floor is the higher of the water level and the lowest sample. The margins give a level
    // field some thickness: with all samples at 300 and no water, the box runs from 299.999 to
    // 300.001.
    field.box.lower.y = std::max<double>(field.box.lower.y, field.data->range.lowest) - height_margin;
    field.box.upper.y = field.data->range.highest + height_margin;
    // The bounds in the scene were made from the old box and have to follow the new one.
    Compute_HField_BBox(field);
}

}  // namespace corvel
