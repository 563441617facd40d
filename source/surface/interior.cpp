/*
 * Creates interiors, gives a holder its own copy before a change, and moves the media inside.
 */
#include "surface/interior.h"

namespace corvel {

Shared<Interior> Create_Interior() {
    return Make_Shared<Interior>("interior");
}

Interior& Writable(Shared<Interior>& interior) {
    if (!interior) interior = Create_Interior();
    if (interior.use_count() > 1) interior = Make_Shared<Interior>("interior", *interior);
    return *interior;
}

void Transform_Interior(Shared<Interior>& interior, const Transform& transform) {
    // Without media there is nothing to move, so the interior stays shared and uncopied.
    if (interior && !interior->media.empty()) Transform_Media(Writable(interior).media, transform);
}

}  // namespace corvel
