/*
 * Intersects rays with a blob and answers inside, normal and texture queries at points, working in
 * the blob's own space. For a ray, the depths at which it enters and leaves elements are sorted,
 * and a running quartic is updated at each boundary and solved in the span that follows. For a
 * point, the contributions of nearby elements are summed. The ray's lists sit in the shared
 * BlobData and are refilled for each ray. Create_Blob lays out textures in the order in which
 * Build_Blob_Elements later makes the elements, and the latter must run before any query, as it
 * supplies the data.
 */
#include "geometry/shapes/blob.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "base/messages.h"
#include "geometry/shape_support.h"
#include "math/polynomial.h"

namespace corvel {
namespace {

constexpr int max_elements = 1000000;
constexpr double least_shift = 0.001;
constexpr double root_tolerance = 1e-11;
constexpr double inside_tolerance = 1e-6;

// Calls visit(index) for the elements that may lie where `reaches` says a sphere matters.
template <typename Reaches, typename Visit>
void for_each_candidate(const BlobData& data, const Reaches& reaches, const Visit& visit) {
    // Without a tree every element is visited and `reaches` is not consulted, so a visitor has to
    // make its own exact test.
    if (!data.tree.empty()) return data.tree.walk(reaches, visit);
    for (int index = 0; index < std::ssize(data.elements); ++index) visit(index);
}

template <typename Visit>
void for_each_element_near(const BlobData& data, const Vector3& point, const Visit& visit) {
    const auto holds_point = [&](const BoundingSphere& sphere) {
        return Length_Squared(point - sphere.centre) <= sphere.radius2;
    };
    for_each_candidate(data, holds_point, visit);
}

// Lists two boundaries for each element met ahead of the origin. The direction must have unit
// length, as the bound subtracts a squared projection: for a centre at (3, 0, 4) seen along z it
// gets 25 - 16 = 9. That bound takes the ray as an endless line; element_ray_interval then rejects
// what lies behind.
void collect_boundaries(const BlobData& data, const LocalRay& ray) {
    data.boundaries.clear();
    data.crossings.clear();
    const auto on_ray = [&](const BoundingSphere& sphere) {
        const Vector3 to_centre = sphere.centre - ray.origin;
        return Counted(TestRow::BlobBound,
                       Length_Squared(to_centre) - Square(Dot(to_centre, ray.direction)) <= sphere.radius2);
    };
    for_each_candidate(data, on_ray, [&](int index) {
        const BlobElement& element = data.elements[index];
        const std::optional<BlobInterval> interval = element_ray_interval(element, ray.origin, ray.direction);
        if (!Counted(TestRow::BlobComponent, interval.has_value())) return;
        const int crossing = static_cast<int>(data.crossings.size());
        data.crossings.push_back({&element, {}});
        data.boundaries.push_back({interval->entry, false, crossing});
        data.boundaries.push_back({interval->exit, true, crossing});
    });
    // At equal depths entries come before exits, so where one element takes over from another the
    // count of active elements does not fall to zero between them. The crossing number settles the
    // remaining ties.
    std::ranges::sort(data.boundaries, {},
                      [](const BlobBoundary& b) { return std::tie(b.depth, b.is_exit, b.crossing); });
}

// A polynomial lies within the range of its Bernstein coefficients, so without a change of sign in them it has no root.
bool may_cross_zero(const Quartic& c, double t0, double t1) {
    // The values a0 to a4 are the coefficients in s = (t - t0) / dt, which runs from 0 to 1 over
    // the span. True means only that a root is possible: (t - 0.5)^2 + 0.01 on 0 to 1 has none,
    // yet its middle coefficient is 0.26 - 0.5 + 0.167, about -0.073.
    const double dt = t1 - t0;
    const double a0 = Evaluate_Polynomial(c, t0);
    const double a1 = (((4.0 * c[0] * t0 + 3.0 * c[1]) * t0 + 2.0 * c[2]) * t0 + c[3]) * dt;
    const double a2 = ((6.0 * c[0] * t0 + 3.0 * c[1]) * t0 + c[2]) * dt * dt;
    const double a3 = (4.0 * c[0] * t0 + c[1]) * dt * dt * dt;
    const double a4 = c[0] * Square(dt * dt);
    const auto [lowest, highest] = std::minmax({a0, a0 + a1 / 4.0, a0 + a1 / 2.0 + a2 / 6.0,
                                                a0 + 3.0 * a1 / 4.0 + a2 / 2.0 + a3 / 4.0, a0 + a1 + a2 + a3 + a4});
    return lowest < 0.0 && highest > 0.0;
}

// The field minus the threshold along a ray, kept up to date from one boundary to the next.
class FieldAlongRay {
public:
    FieldAlongRay(const BlobData& data, const Vector3& origin, const Vector3& direction)
        : data_(data), origin_(origin), direction_(direction) {}

    bool is_empty_space() const { return active_ == 0; }
    const Quartic& polynomial() const { return sum_; }

    void pass(const BlobBoundary& boundary) {
        // A fresh start after empty space also sheds the rounding errors left by earlier additions
        // and subtractions.
        if (is_empty_space()) sum_ = {0.0, 0.0, 0.0, 0.0, -data_.threshold};
        BlobCrossing& crossing = data_.crossings[boundary.crossing];
        // Kept in the crossing so that the exit takes away exactly the coefficients that the entry
        // added.
        if (!boundary.is_exit) crossing.field = element_field_along_ray(*crossing.element, origin_, direction_);
        const int sign = boundary.is_exit ? -1 : 1;
        active_ += sign;
        for (std::size_t i = 0; i < sum_.size(); ++i) sum_[i] += sign * crossing.field[i];
    }

private:
    const BlobData& data_;
    Vector3 origin_;
    Vector3 direction_;
    Quartic sum_{};
    int active_ = 0;
};

// With element A from depth 2 to 6 and B from 4 to 9, the spans are 2 to 4 with A, 4 to 6 with
// both and 6 to 9 with B. The shift is 2, so the quartics are solved over 0 to 2, 2 to 4 and 4 to
// 7.
bool push_surface_hits(const Blob& blob, const Ray& ray, IntersectionStack& hits) {
    const BlobData& data = *blob.data;
    const LocalRay local = To_Shape_Space(ray, blob);
    collect_boundaries(data, local);
    const Array<BlobBoundary>& boundaries = data.boundaries;
    if (boundaries.empty()) return false;

    // The quartic is far better conditioned when measured from the first boundary than from a distant eye.
    const double shift = boundaries.front().depth < least_shift ? 0.0 : boundaries.front().depth;
    FieldAlongRay field(data, local.at(shift), local.direction);
    // The spans run from near to far, so the first one with an accepted hit holds the nearest. A
    // CSG member needs the farther hits as well.
    const bool nearest_only = !blob.type.has(ObjectType::CsgMember);
    bool found = false;
    for (std::size_t i = 0; i + 1 < boundaries.size() && !(found && nearest_only); ++i) {
        // Must come before the skips below, since the sum is right only if each boundary so far
        // has been passed. The last boundary can be left out because no span follows it.
        field.pass(boundaries[i]);
        const double t0 = boundaries[i].depth - shift;
        const double t1 = boundaries[i + 1].depth - shift;
        if (field.is_empty_space() || t1 - t0 < epsilon || !may_cross_zero(field.polynomial(), t0, t1)) continue;

        for (const double t :
             Find_Polynomial_Roots(field.polynomial(), blob.flags.has(ObjectFlag::Sturm), root_tolerance)) {
            const double depth = local.depth(t + shift);
            // The quartic describes the field only between t0 and t1, so roots beyond them belong
            // to no surface. Depth is converted back to the scene's ray before it is compared with
            // the limits.
            found |= t >= t0 && t <= t1 && depth > blob_min_depth && depth < max_distance &&
                     Push_If_Unclipped(hits, blob, ray, depth);
        }
    }
    return found;
}

bool All_Blob_Intersections(const Blob& blob, const Ray& ray, IntersectionStack& hits) {
    return Counted(TestRow::Blob, push_surface_hits(blob, ray, hits));
}

// The tolerance lets points on the surface itself count as inside. Elements that do not reach the
// point add 0, so far from the blob the field is 0.
bool Inside_Blob(const Vector3& point, const Blob& blob) {
    const BlobData& data = *blob.data;
    const Vector3 local = To_Shape_Space(point, blob);
    double field = 0.0;
    for_each_element_near(data, local, [&](int index) { field += element_field(data.elements[index], local); });
    return Unless_Inverted(blob, field > data.threshold - inside_tolerance);
}

// Each term points down its element's field, so the sum points out of the blob. Where the terms
// cancel, or no element reaches the point, a fixed direction stands in.
Vector3 Blob_Normal(const Blob& blob, const Intersection& hit) {
    const BlobData& data = *blob.data;
    const Vector3 local = To_Shape_Space(hit.point, blob);
    Vector3 normal;
    for_each_element_near(data, local, [&](int index) { normal += element_normal(data.elements[index], local); });
    return Scene_Normal(Length_Squared(normal) == 0.0 ? Vector3{1.0, 0.0, 0.0} : normal, blob);
}

// The elements stay as they are and only the blob's own transform changes, which is what lets
// copies share the data.
void Transform_Blob(Blob& blob, const Transform& transform) {
    Recompute_BBox(blob.bbox, transform);
    Append_Shape_Transform(blob, transform);
    Transform_Part_Textures(blob.textures, transform);
}

constexpr ShapeMethods<Blob> blob_methods{
    .all_intersections = All_Blob_Intersections,
    .inside = Inside_Blob,
    .normal = Blob_Normal,
    .transform = Transform_Blob,
};

int element_count(const BlobComponent& component) {
    return component.kind == BlobElementKind::Cylinder ? 3 : 1;
}

// A cylinder becomes its body and two caps, in step with element_count. Its own space has the axis
// along z from 0 to length, so a cylinder has to be placed by its transform, with its centre at
// the origin. A degenerate element is reported but still added, which keeps the numbering in step
// with the textures.
void append_elements(Array<BlobElement>& elements, const BlobComponent& component) {
    if (std::abs(component.strength) < epsilon || component.radius2 < epsilon) {
        Report_Warning(0, "Degenerate Blob element");
    }
    BlobElement element;
    element.kind = component.kind;
    element.centre = component.centre;
    element.length = component.length;
    element.radius2 = component.radius2;
    // Needs radius2 to be set already, since the coefficients are divided by it.
    element.set_strength(component.strength);
    if (component.transform) element.transform = Make_Shared<Transform>("transform", *component.transform);
    elements.push_back(element);
    if (component.kind != BlobElementKind::Cylinder) return;

    element.kind = BlobElementKind::BaseCap;
    elements.push_back(element);
    element.kind = BlobElementKind::TopCap;
    element.centre = {0.0, 0.0, component.length};
    elements.push_back(element);
}

// Elements of negative strength only take material away.
Extent extent_of_positive(std::span<const BlobElement> elements) {
    Extent extent = empty_extent;
    for (const BlobElement& element : elements) {
        if (element.strength() <= 0.0) continue;
        const Vector3 centre = element_bounding_sphere(element).centre;
        const Vector3 reach = Uniform_Vector(element_box_reach(element));
        extent = Enclosing(extent, Extent{centre - reach, centre + reach});
    }
    return extent;
}

// Sphere i belongs to element i, so the indices that the tree hands out can be used directly on
// the elements.
BSphereTree build_tree(std::span<const BlobElement> elements) {
    Array<BoundingSphere> spheres(elements.size());
    std::ranges::transform(elements, spheres.begin(), element_bounding_sphere);
    return Build_BSphere_Tree(spheres);
}

}  // namespace

constinit const ObjectMethods BlobMethods = Make_Methods<blob_methods>();

void Transform_Blob_Component(BlobComponent& component, const Transform& transform) {
    // A component without a transform is taken to be a sphere. A cylinder must therefore carry one
    // from the start, or it would turn into an ellipsoid here.
    if (!component.transform) {
        component.kind = BlobElementKind::Ellipsoid;
        component.transform = Make_Cloned<Transform>("transform");
    }
    Compose_Transforms(*component.transform, transform);
    Transform_Textures(component.texture, transform);
}

// Without a transform only the centre moves and the radius is kept, which is right just for
// motions that preserve lengths.
void Move_Blob_Component(BlobComponent& component, const Transform& rigid_motion) {
    if (component.transform) return Transform_Blob_Component(component, rigid_motion);
    component.centre = Transform_Point(component.centre, rigid_motion);
    Transform_Textures(component.texture, rigid_motion);
}

// An even factor of 3 takes centre (1, 0, 0) and radius2 4 to (3, 0, 0) and 36. Factors such as
// (2, 2, 3) would leave no sphere, so they go into a transform.
void Scale_Blob_Component(BlobComponent& component, const Vector3& factors) {
    const Transform scaling = Make_Scaling_Transform(factors);
    if (component.transform || factors != Uniform_Vector(factors.x))
        return Transform_Blob_Component(component, scaling);
    component.centre *= factors.x;
    component.radius2 *= Square(factors.x);
    Transform_Textures(component.texture, scaling);
}

Owned<Blob> Create_Blob(std::span<const BlobComponent> components) {
    if (components.empty()) Report_Error("Need at least one component in a blob.");
    Owned<Blob> blob =
        Create_Shape<Blob>("blob", BlobMethods, {ObjectType::SturmAllowed, ObjectType::HierarchyAllowed});
    blob->flags.set(ObjectFlag::Hierarchy);

    const bool textured = std::ranges::any_of(components, [](const BlobComponent& c) { return c.texture != nullptr; });
    int count = 0;
    for (const BlobComponent& component : components) {
        count += element_count(component);
        if (count >= max_elements) Report_Error("There are more than %d components in a blob.", max_elements);
        // Once any component has a texture, each element gets an entry, null where its component
        // has none. A plain sphere followed by a textured cylinder gives one null and three
        // entries with the cylinder's texture.
        if (textured) blob->textures.resize(count, component.texture);
    }
    return blob;
}

void Build_Blob_Elements(Blob& blob, double threshold, std::span<const BlobComponent> components) {
    const Shared<BlobData> data = Make_Shared<BlobData>("blob data");
    data->threshold = threshold;
    data->elements.reserve(components.size());
    for (const BlobComponent& component : components) append_elements(data->elements, component);
    // The flag is read here, so clearing it has an effect only between Create_Blob and this call.
    if (blob.flags.has(ObjectFlag::Hierarchy)) data->tree = build_tree(data->elements);
    if (!blob.textures.empty()) blob.flags.set(ObjectFlag::MultiTexture);
    Set_Local_BBox(blob, extent_of_positive(data->elements));
    blob.data = data;
}

void Test_Blob_Opacity(Blob& blob) {
    Test_Part_Opacity(blob, blob.textures);
}

void Determine_Blob_Textures(const Blob& blob, const Vector3& point, Array<WeightedTexture>& textures) {
    const BlobData& data = *blob.data;
    const Vector3 local = To_Shape_Space(point, blob);
    // Holds the starting index rather than a pointer, since push_back may move the array. Entries
    // that the caller already had are neither merged nor rescaled.
    const auto appended = [&textures, first = textures.size()] { return std::span(textures).subspan(first); };
    double total = 0.0;
    for_each_element_near(data, local, [&](int index) {
        // Negative elements count by the size of their field: fields of 0.6 and -0.2 with
        // different textures give weights 0.75 and 0.25.
        const double weight = std::abs(element_field(data.elements[index], local));
        if (!(weight > 0.0)) return;
        total += weight;
        const Texture* texture = Part_Texture(blob, blob.textures, index);
        const std::span<WeightedTexture> known = appended();
        if (const auto same = std::ranges::find(known, texture, &WeightedTexture::texture); same != known.end()) {
            same->weight += weight;
        } else {
            textures.push_back({texture, weight});
        }
    });
    // If no element reaches the point, nothing was appended and the zero total divides nothing.
    for (WeightedTexture& entry : appended()) entry.weight /= total;
}

}  // namespace corvel
