// The StereoCache lets one eye reuse what the other has shaded.
//
// Most of what one eye sees, the other sees too, some columns to the side. So each camera hit is filed under the column
// in which the other eye will meet it, along with the parts of its shading that do not depend on the viewpoint: the
// light arriving from each source, shadows included, the indirect light, the photons nearby, and the pigment and normal
// of each layer. When the other eye hits close enough to a filed point it shades that point instead, and works out only
// highlights, reflection and refraction anew. The price is that such a pixel may be displaced by as much as the
// tolerance allows.
//
// The cache covers one row of the picture at a time, and within it a window of columns that slides along.
#pragma once

#include <cstddef>
#include <optional>

#include "base/memory.h"
#include "geometry/intersection.h"
#include "geometry/ray.h"
#include "render/photons/photon_gather.h"
#include "render/shader_stacks.h"
#include "surface/texture.h"

namespace corvel {

// What a texture layer looks like at a point.
struct LayerSample {
    PigmentSample pigment;
    Vector3 normal;
};

struct StereoCacheLayerNode {
    const TextureLayer* layer;
    LayerSample sample;
};

struct StereoCacheEntry {
    Intersection hit;  // as the search found it; the shader works on copies
    LightCache lights;
    Array<StereoCacheLayerNode> layers;  // in the order the shader met them
    std::optional<Vector3> indirect_light;
    PhotonMemo photons;
    bool reused = false;
};

// The cache's part in shading one hit. Without an entry it has none.
struct StereoCacheVisit {
    StereoCacheEntry* entry = nullptr;
    bool replaying = false;
    std::size_t next_layer = 0;

    bool recording() const { return entry && !replaying; }
};

// These four do nothing while the cache is off.
void Init_StereoCache();
void Reset_StereoCache_Band();    // after the first row has changed
void Advance_StereoCache_Band();  // at the end of each row
void Free_StereoCache();

// The width, in sub-samples, of the area that the next camera rays stand for. The search scales with it.
void Set_StereoCache_Search_Width(int sub_samples);

// The current eye has finished this column, and will not look for anything to the left of its neighbour again.
void Retire_StereoCache_Columns(int column);

// Given the hit of the latest camera ray, either replaces it by a filed one for replay, or files it for the other eye.
StereoCacheVisit StereoCache_Lookup_Store(const Ray& ray, Intersection& hit);

// Null from the first layer on that the other eye did not evaluate; the shader then works those out itself.
const LayerSample* StereoCache_Replay_Layer(StereoCacheVisit& visit, const TextureLayer& layer);
void StereoCache_Record_Layer(StereoCacheVisit& visit, const TextureLayer& layer, const LayerSample& sample);

// The indirect light that the other eye found at a replayed hit, if it needed any.
inline std::optional<Vector3> StereoCache_Query(const StereoCacheVisit& visit) {
    return visit.replaying ? visit.entry->indirect_light : std::nullopt;
}

inline void StereoCache_Store_Colour(StereoCacheVisit& visit, const Vector3& indirect_light) {
    visit.entry->indirect_light = indirect_light;
}

}  // namespace corvel
