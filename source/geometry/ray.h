// A ray, the interiors it is travelling through, and what kind of ray is being traced.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "math/vector.h"

namespace corvel {

struct Interior;

// The interiors a ray is inside, outermost first. Rays are made by the million and are seldom inside anything, so the
// unused part is neither cleared nor copied.
class InteriorStack {
public:
    static constexpr std::size_t capacity = 100;

    InteriorStack() {}  // NOLINT(modernize-use-equals-default): "= default" would let `Ray{}` zero all the entries
    InteriorStack(const InteriorStack& other) { *this = other; }
    InteriorStack& operator=(const InteriorStack& other) {
        size_ = other.size_;
        for (std::size_t i = 0; i < size_; ++i) entries_[i] = other.entries_[i];
        return *this;
    }

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const Interior* operator[](std::size_t position) const { return entries_[position]; }
    const Interior* back() const { return entries_[size_ - 1]; }
    const Interior* const* begin() const { return entries_.data(); }
    const Interior* const* end() const { return begin() + size_; }

    void clear() { size_ = 0; }
    void push(const Interior* interior);
    void erase(std::size_t position);

private:
    std::size_t size_ = 0;
    std::array<const Interior*, capacity> entries_;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;
    bool is_shadow_ray = false;
    InteriorStack interiors = {};

    Vector3 at(double depth) const { return origin + depth * direction; }
};

inline void Ray_Enter_Interior(Ray& ray, const Interior* interior) {
    ray.interiors.push(interior);
}

inline void Ray_Exit_Interior(Ray& ray, std::size_t position) {
    ray.interiors.erase(position);
}

// The outermost position that holds the interior.
inline std::optional<std::size_t> Ray_Find_Interior(const Ray& ray, const Interior* interior) {
    const auto* found = std::ranges::find(ray.interiors, interior);
    if (found == ray.interiors.end()) return std::nullopt;
    return found - ray.interiors.begin();
}

// Set by the renderer while it traces such rays; they decide which objects a ray can see.
inline bool Reflected_Ray_Flag = false;
inline bool Shooting_Photons_Flag = false;

}  // namespace corvel
