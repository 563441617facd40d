// One hit of a ray, and the pooled stacks on which shapes report theirs.
#pragma once

#include <cstddef>

#include "base/memory.h"
#include "base/statistics.h"
#include "geometry/bounding_box.h"
#include "math/vector.h"

namespace corvel {

struct SceneObject;

// No shape reports a hit from this depth on; it is also the depth of the background.
inline constexpr double max_distance = 1e7;

struct Intersection {
    double depth = bound_huge;
    Vector3 point = {};
    Vector3 normal = {};                      // stored by the kinds that find it along with the hit
    UVVector uv = {};                         // likewise; otherwise the point's x and y
    const SceneObject* object = nullptr;      // the shape that was hit, never the CSG around it
    const SceneObject* csg_parent = nullptr;  // that CSG, when it has cutaway_textures

    // What a shape wants to know again when it is asked for the normal or the UV coordinates.
    int part = 0;  // face, segment, component or triangle
    int subpart = 0;
    double parameter = 0.0;  // position along that part
};

class IntersectionStack {
public:
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const Intersection* begin() const { return entries_.data(); }
    const Intersection* end() const { return begin() + size(); }

    Intersection& top() { return entries_.back(); }
    void push(const Intersection& hit) { entries_.push_back(hit); }
    void pop() { entries_.pop_back(); }
    void clear() { entries_.clear(); }

private:
    Array<Intersection> entries_;
};

inline constexpr int default_max_intersections = 64;

struct IntersectionStackPool {
    Array<Owned<IntersectionStack>> stacks;
    std::size_t in_use = 0;
    std::size_t capacity = default_max_intersections;  // of each stack; the scene's max_intersections
};

inline IntersectionStackPool intersection_stacks;

// A stack holds one hit less than its capacity; later ones are dropped and counted.
inline void Push_Intersection(IntersectionStack& hits, const Intersection& hit) {
    if (hits.size() + 1 < intersection_stacks.capacity) {
        hits.push(hit);
    } else {
        Count(Counter::IntersectionStackOverflows);
    }
}

void Add_Intersection_Stack();
void Free_Intersection_Stacks();

inline IntersectionStack& Take_Intersection_Stack() {
    if (intersection_stacks.in_use == intersection_stacks.stacks.size()) Add_Intersection_Stack();
    IntersectionStack& hits = *intersection_stacks.stacks[intersection_stacks.in_use++];
    hits.clear();
    return hits;
}

// Gives back the stack that was taken last.
inline void Return_Intersection_Stack() {
    --intersection_stacks.in_use;
}

// An empty stack from the pool, for the length of a scope.
class BorrowedStack {
public:
    BorrowedStack() : hits_(Take_Intersection_Stack()) {}
    BorrowedStack(const BorrowedStack&) = delete;
    BorrowedStack& operator=(const BorrowedStack&) = delete;
    ~BorrowedStack() { Return_Intersection_Stack(); }

    IntersectionStack& operator*() const { return hits_; }
    IntersectionStack* operator->() const { return &hits_; }

private:
    IntersectionStack& hits_;
};

}  // namespace corvel
