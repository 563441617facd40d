/*
 * Adds a stack to the shared pool, or resets the pool, capacity included.
 */
#include "geometry/intersection.h"

namespace corvel {

void Add_Intersection_Stack() {
    intersection_stacks.stacks.push_back(Make_Owned<IntersectionStack>("istack"));
}

void Free_Intersection_Stacks() {
    intersection_stacks = IntersectionStackPool{};
}

}  // namespace corvel
