/*
 * Finds the objects that a camera ray may hit by looking up its pixel in a projection of the
 * bounding tree. Prune_Vista_Row prepares lists for one row, split into short spans of columns;
 * Nearest_Hit_In_Vista reads them for pixels of that row and walks the projected tree for others.
 * Candidates pass through the queue in scene_tree, while infinite objects are tried apart. Rays
 * without a pixel go to the bounding tree instead.
 */
#include "render/buffers/vista_buffer.h"

#include <numeric>

#include "base/cooperate.h"
#include "base/messages.h"
#include "geometry/csg.h"
#include "options/display_colour.h"
#include "options/render_options.h"
#include "render/buffers/projected_tree.h"
#include "render/buffers/vista_projection.h"
#include "scene/frame.h"

namespace corvel {
namespace {

constexpr int span_width = 4;  // the columns that share one list

// Some of the items of one node of the projected tree.
struct Siblings {
    TreeLink projected;
    unsigned lanes;
};

struct SiblingsOnRow {
    Siblings siblings;
    int first_span;
    int last_span;
};

struct VistaBuffer {
    VistaProjection projection;
    ProjectedTree tree;

    int row = -1;
    Array<SiblingsOnRow> on_row;
    Array<Siblings> lists;           // of all spans, one after the other
    Array<std::size_t> list_starts;  // one for each span, and the end of the last
};

std::optional<VistaBuffer> vista;

bool camera_allows_vista(const Camera& camera) {
    return (camera.type == CameraType::Perspective || camera.type == CameraType::Orthographic) && !camera.normal &&
           !camera.has_focal_blur() && !options.stereo_trace;
}

void gather_row(VistaBuffer& buffer) {
    buffer.on_row.clear();
    const auto note = [&](const ProjectedNode& node, unsigned lanes) {
        ScreenRect rect;
        // The rectangle encloses all picked lanes, gaps between them included, so a span may list
        // lanes that miss a given column. That is why queue_objects_at tests the column again.
        for (unsigned rest = lanes; rest != 0; rest &= rest - 1)
            rect = Enclosing(rect, node.rect(std::countr_zero(rest)));
        const auto projected = static_cast<TreeLink>(&node - buffer.tree.nodes.data());
        buffer.on_row.push_back({{projected, lanes}, rect.left / span_width, rect.right / span_width});
        return false;
    };
    const auto on_row = [&](const ProjectedNode& node) { return node.lanes_on_row(buffer.row); };
    Walk_Projected_Tree(buffer.tree, TestRow::VistaBuffer, on_row, note);
}

// A counting sort. Each list is filled from its end, which leaves the list's start behind.
void list_by_span(VistaBuffer& buffer) {
    // Spans run from 0 to width / span_width, and one more slot holds the end of the last: a width
    // of 10 gives 3 spans and 4 slots. No entry may reach a span beyond these.
    buffer.list_starts.assign(buffer.projection.width / span_width + 2, 0);
    for (const SiblingsOnRow& entry : buffer.on_row) {
        for (int span = entry.first_span; span <= entry.last_span; ++span) ++buffer.list_starts[span];
    }
    // Each slot now holds the end of its list: counts of 2, 1, 0 and 0 become 2, 3, 3 and 3, and
    // filling brings them to 0, 2, 3 and 3.
    std::partial_sum(buffer.list_starts.begin(), buffer.list_starts.end(), buffer.list_starts.begin());
    buffer.lists.resize(buffer.list_starts.back());
    for (const SiblingsOnRow& entry : buffer.on_row) {
        for (int span = entry.first_span; span <= entry.last_span; ++span) {
            buffer.lists[--buffer.list_starts[span]] = entry.siblings;
        }
    }
}

// Fills the tree's queue with the objects whose rectangles hold a pixel, so that they come in the order the tree
// itself would give.
void queue_objects_at(const Pixel& pixel, const RaySlabInfo& ray) {
    // A search that stops early leaves entries behind.
    scene_tree.queue.clear();
    const auto queue_if_hit = [&](const ProjectedNode& node, unsigned lanes) {
        if (lanes == 0) return false;
        // Only lanes with items come here, so the queue holds no inner nodes and
        // Nearest_Hit_In_Vista may take each link for an item.
        scene_tree.queue.insert_children(scene_tree.tree.nodes[node.source],
                                         Test_Item_Boxes(node.source, lanes, ray, bound_huge));
        return false;
    };
    if (pixel.row == vista->row) {
        const int span = pixel.column / span_width;
        for (std::size_t i = vista->list_starts[span]; i < vista->list_starts[span + 1]; ++i) {
            const ProjectedNode& node = vista->tree.nodes[vista->lists[i].projected];
            // The stored lanes already passed the row test in gather_row, so only the column is
            // left to check.
            queue_if_hit(node, vista->lists[i].lanes & node.lanes_in_column(pixel.column));
        }
        return;
    }
    Walk_Projected_Tree(
        vista->tree, TestRow::VistaBuffer,
        [&](const ProjectedNode& node) { return node.lanes_at(pixel.column, pixel.row); }, queue_if_hit);
}

// Outlines CSG objects in blue and others in red; the frame of the whole image only once in each colour.
class OutlinePainter {
public:
    void Draw_Vista_Rectangle(const SceneObject& object, const ScreenRect& covered) {
        const ScreenRect rect = Overlap(image, Grown(covered, options.antialias ? 2 : 1));
        const bool is_csg = Is_Csg(object);
        // std::exchange runs only when the rectangle is the whole image. It sets the flag and
        // gives its old value, so the first such frame is drawn and later ones of that kind are
        // skipped.
        if (rect == image && std::exchange(is_csg ? framed_in_blue_ : framed_in_red_, true)) return;

        constexpr DisplayPixel red{255, 0, 0};
        constexpr DisplayPixel blue{0, 0, 255};
        constexpr DisplayPixel white{255, 255, 255};
        Engine_Cooperate(1);
        Draw_Rectangle_Outline(rect.left, rect.top, rect.right, rect.bottom,
                               options.palette == 'G' ? white
                               : is_csg               ? blue
                                                      : red);
    }

    // Read from vista when the painter is made, so vista must be set by then.
    const ScreenRect image{0, 0, vista->projection.width - 1, vista->projection.height - 1};

private:
    bool framed_in_red_ = false;
    bool framed_in_blue_ = false;
};

}  // namespace

void Make_Vista_Buffer() {
    // Done first, so that an early return leaves no buffer from a former view.
    Destroy_Vista_Buffer();
    if (!options.vista_buffer || !scene_tree.built || !camera_allows_vista(frame.camera)) return;

    Status_Printf("\nCreating vista buffer.");
    VistaBuffer buffer;
    // Set before the tree is projected, because std::bind_front copies the projection as it then
    // is.
    buffer.projection = Init_Vista_Projection(frame.camera, frame.eye_width, frame.screen_height);
    buffer.tree = Project_Scene_Tree({
        .may_see = [](const Extent&) { return true; },
        .rect_of = std::bind_front(Project_Vista_Object, buffer.projection),
    });
    vista = std::move(buffer);
}

void Destroy_Vista_Buffer() {
    vista.reset();
}

bool Has_Vista_Buffer() {
    return vista.has_value();
}

void Draw_Vista_Buffer() {
    if (!vista || !options.draw_vistas) return;
    OutlinePainter painter;
    for (const SceneObject* object : scene_tree.infinite) painter.Draw_Vista_Rectangle(*object, painter.image);
    for (const ProjectedNode& node : vista->tree.nodes) {
        for (unsigned rest = node.items; rest != 0; rest &= rest - 1) {
            const int lane = std::countr_zero(rest);
            painter.Draw_Vista_Rectangle(*scene_tree.finite[Item_Of(node.children[lane])], node.rect(lane));
        }
    }
}

void Prune_Vista_Row(int row) {
    if (!vista) return;
    // The order matters: gather_row reads the row from the buffer, and list_by_span reads what
    // gather_row collects.
    vista->row = row;
    gather_row(*vista);
    list_by_span(*vista);
}

const SceneObject* Nearest_Hit_In_Vista(const Ray& ray, Intersection& best) {
    const std::optional<Pixel> pixel = Pixel_Of_Ray(vista->projection, ray);
    if (!pixel) return Nearest_Hit_In_BBox_Tree(ray, best, false);

    NearestHitSearch search(ray, best, false);
    for (const SceneObject* object : scene_tree.infinite) search.try_object(*object);

    queue_objects_at(*pixel, Make_Ray_Slab_Info(ray.origin, ray.direction));
    while (!scene_tree.queue.empty()) {
        const BBoxQueue::Entry next = scene_tree.queue.take_nearest();
        // Boxes come by rising depth, so once one starts beyond the best hit the rest do too: with
        // a hit at 5, a box at 7 ends the search. Rounding the limit up errs towards one test too
        // many.
        if (next.depth > Rounded_Up(best.depth)) break;
        search.try_object(*scene_tree.finite[Item_Of(next.link)]);
    }
    return search.found();
}

}  // namespace corvel
