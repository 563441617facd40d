// A pattern maps a point to a number, which then selects from a blend map. Pigments, normals, textures and media
// densities all begin with one.
#pragma once

#include <cstdint>
#include <variant>

#include "base/flags.h"
#include "base/memory.h"
#include "function/function.h"
#include "math/transform.h"
#include "math/vector.h"
#include "surface/blend_map.h"
#include "surface/density_file.h"
#include "surface/noise.h"
#include "surface/warp.h"

namespace corvel {

struct Image;
struct Intersection;
struct SceneObject;

enum class Pattern_Type : std::uint8_t {
    // These have no value of their own; their owner interprets them.
    None,
    Plain,
    Average,
    UVMapping,
    ImageMap,  // `image_map`, `bump_map` or `material_map`

    // These perturb normals by a formula of their own rather than by their gradient.
    Waves,
    Ripples,
    Wrinkles,
    Bumps,
    Quilted,
    Facets,
    Dents,

    Checker,
    Object,
    Brick,
    Hexagon,
    Bozo,
    Cells,
    Marble,
    Wood,
    Spotted,
    Agate,
    Granite,
    Gradient,
    Onion,
    Leopard,
    Julia,
    Julia3,
    Julia4,
    JuliaPower,
    Mandel,
    Mandel3,
    Mandel4,
    MandelPower,
    Magnet1Mandel,
    Magnet1Julia,
    Magnet2Mandel,
    Magnet2Julia,
    Radial,
    Crackle,
    Spiral1,
    Spiral2,
    Planar,
    Spherical,
    Boxed,
    Cylindrical,
    DensityFile,
    Function,
    Slope,
    PigmentPattern,
    ImagePattern,
};

enum class Wave_Type : std::uint8_t { Ramp, Sine, Triangle, Scallop, Cubic, Poly };

enum class PatternFlag : std::uint8_t {
    HAS_FILTER = 1,     // some colour of the pigment lets light through
    POST_DONE = 4,      // post-processed, and so ready to be evaluated
    NO_BUMP_SCALE = 8,  // scaling the pattern does not change the depth of its bumps
};

struct QuiltedValues {
    float control0 = 1.0f;
    float control1 = 1.0f;
};

struct FacetsValues {
    double size = 0.1;
    double coords = 0.0;
    double metric = 2.0;
};

struct BrickValues {
    float mortar = 0.498f;  // slightly less than the scene asks for, to keep joints off coincident surfaces
    Vector3 size{8.0, 3.0, 4.5};
};

struct AgateValues {
    float turbulence = 1.0f;
};

struct GradientValues {
    Vector3 direction{};
};

// How an orbit becomes a value: one of the rules 0..6 and its factor.
struct FractalColouring {
    int rule = 0;
    double factor = 1.0;
};

struct FractalValues {
    static constexpr int max_exponent = 33;

    UVVector julia_parameter{};
    int iterations = 0;
    int exponent = 2;
    FractalColouring interior{0, 1.0};
    FractalColouring exterior{1, 1.0};
};

struct CrackleValues {
    Vector3 form{-1.0, 1.0, 0.0};  // weights of the distances to the three nearest points
    double metric = 2.0;
    double offset = 0.0;
    bool solid = false;
};

struct SpiralValues {
    int arms = 0;
};

// One of the slope pattern's two measurements.
struct SlopeTerm {
    Vector3 direction{};
    double low = 0.0;
    double range = 0.0;  // 0 leaves the measurement unscaled
    float weight = 0.0f;
};

struct SlopeValues {
    SlopeTerm slope;
    SlopeTerm altitude;
};

// What a pattern needs beyond its type. Whatever is held by pointer is never changed, so copies share it.
using PatternValues =
    std::variant<std::monostate, QuiltedValues, FacetsValues, BrickValues, AgateValues, GradientValues, FractalValues,
                 CrackleValues, SpiralValues, Density_File, Shared<SlopeValues>, Shared<Image>, Shared<SceneObject>,
                 FunctionID, Shared<Pigment>>;

struct TPattern {
    Pattern_Type type = Pattern_Type::None;
    Wave_Type wave_type = Wave_Type::Ramp;
    NoiseGenerator noise_generator = NoiseGenerator::Global;
    Flags<PatternFlag> flags;
    float frequency = 1.0f;  // 0 leaves the value unwrapped
    float phase = 0.0f;
    float exponent = 1.0f;  // of `poly_wave`
    Array<Warp> warps;      // in the order applied
    Shared<Blend_Map> blend_map;
    PatternValues values;

    const Image& image() const { return *std::get<Shared<Image>>(values); }
};

// The shaped value at a point that `Warp_Point` has already carried into the pattern's space. Without a hit,
// `slope` is 0.
double Evaluate_TPat(const TPattern& pattern, const Vector3& point, const Intersection* hit);

void Transform_TPattern(TPattern& pattern, const Transform& transform);

const ClassicTurbulence* find_classic_turbulence(const TPattern& pattern);

// The pattern's classic turbulence, which is added if it has none.
ClassicTurbulence& Ensure_Classic_Turbulence(TPattern& pattern);

}  // namespace corvel
