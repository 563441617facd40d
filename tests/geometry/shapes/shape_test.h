// A fixture for testing shapes ray by ray: scene text in, an object to shoot at out.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/language_version.h"
#include "geometry/object.h"
#include "geometry/scene_tree.h"
#include "language/scene_parser.h"
#include "options/render_options.h"
#include "scene/frame.h"
#include "support/harness.h"
#include "surface/noise.h"

namespace corvel::test {

class ShapeTest : public EngineTest {
protected:
    ShapeTest() { Initialize_Noise(); }

    ~ShapeTest() override {
        Destroy_Scene_BBox_Tree();
        Destroy_Frame();
        Free_Intersection_Stacks();
        Free_Noise_Tables();
    }

    // Fills the frame. Bounding is off meanwhile, so that unions stay in one piece.
    void parse(const std::string& scene) {
        Destroy_Frame();
        folder.write("scene.kyt", scene);
        options.input_file_name = "scene.kyt";
        options.bounding = false;
        language_version = options.version;
        Parse_Scene_Frame();
        options.bounding = true;
    }

    // The scene's last object. It is marked as a CSG member, which makes every shape report all of its hits.
    ObjectPtr make(const std::string& scene) {
        parse(scene);
        ObjectPtr object = std::move(frame.object_list.at(0));
        frame.object_list.clear();
        object->type.set(ObjectType::CsgMember);
        return object;
    }
};

inline Ray Ray_From(const Vector3& origin, const Vector3& direction) {
    return {origin, Normalised(direction)};
}

// Nearest first.
inline std::vector<Intersection> Hits_Of(const SceneObject& object, const Ray& ray) {
    const BorrowedStack stack;
    All_Intersections(object, ray, *stack);
    std::vector<Intersection> hits(stack->begin(), stack->end());
    std::ranges::stable_sort(hits, {}, &Intersection::depth);
    return hits;
}

inline std::vector<double> Depths_Of(const SceneObject& object, const Ray& ray) {
    std::vector<double> depths;
    for (const Intersection& hit : Hits_Of(object, ray)) depths.push_back(hit.depth);
    return depths;
}

inline Vector3 Normal_Seen(const SceneObject& object, const Ray& ray) {
    return Surface_Normal(Hits_Of(object, ray).at(0));
}

inline auto Depths_Are(const std::vector<double>& depths, double tolerance = 1e-7) {
    return testing::Pointwise(testing::DoubleNear(tolerance), depths);
}

inline testing::Matcher<Vector3> Is_Near(const Vector3& v, double tolerance = 1e-6) {
    using testing::DoubleNear;
    return testing::FieldsAre(DoubleNear(v.x, tolerance), DoubleNear(v.y, tolerance), DoubleNear(v.z, tolerance));
}

inline testing::Matcher<Extent> Spans(const Vector3& lower, const Vector3& upper) {
    return testing::FieldsAre(Is_Near(lower, 1e-5), Is_Near(upper, 1e-5));
}

// The same numbers with every standard library, which the distributions of <random> do not promise.
class Dice {
public:
    double between(double low, double high) { return low + (high - low) * static_cast<double>(engine_()) * 0x1p-32; }
    Vector3 within(double reach) { return {between(-reach, reach), between(-reach, reach), between(-reach, reach)}; }

private:
    std::mt19937 engine_;
};

}  // namespace corvel::test
