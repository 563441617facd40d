/*
 * Adds and removes entries of a ray's interior stack, reporting an error on overflow or a bad
 * position.
 */
#include "geometry/ray.h"

#include "base/messages.h"

namespace corvel {

void InteriorStack::push(const Interior* interior) {
    if (size_ == capacity) Report_Error("Too many nested refracting objects.");
    entries_[size_++] = interior;
}

void InteriorStack::erase(std::size_t position) {
    if (position >= size_) Report_Error("Too many exits from refractions.");
    --size_;
    // Shifting down keeps the order: erasing position 1 of a, b, c leaves a, c.
    for (std::size_t i = position; i < size_; ++i) entries_[i] = entries_[i + 1];
}

}  // namespace corvel
