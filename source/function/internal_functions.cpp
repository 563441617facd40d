/*
 * Fits formulas with different parameter lists to one routine signature and collects them in two
 * tables built at compile time. A wrapper template unpacks consecutive slots of a frame of doubles
 * into the parameters of its formula and returns the formula's value. Plane curves and octave sums
 * have wrappers of their own, because the first replaces the point by a swept one and the second
 * keeps weights in the function's private data. The routines with several results write them over
 * the front of the frame and return 0, so their arguments start behind that space. The position of
 * a table entry is how it is chosen, and its count must match the argument slots its routine
 * reads.
 */
#include "function/internal_functions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "function/algebraic_fields.h"
#include "function/geometric_fields.h"

namespace corvel {
namespace {

// The parameter count is deduced from the function's type, so unnamed parameters count too and a
// changed formula updates its table entry by itself.
template <typename... Parameters>
constexpr int arity(double (*)(Parameters...)) {
    return sizeof...(Parameters);
}

// Calls a formula with the leading arguments given here, and the rest taken from `rest` in order.
template <auto formula, typename... Leading>
double apply(const double* rest, const Leading&... leading) {
    // The index sequence covers the parameters that the leading arguments leave open. For `ring`,
    // with five parameters and none leading, the call becomes formula(rest[0], ..., rest[4]).
    return [&]<std::size_t... i>(std::index_sequence<i...>) {
        return formula(leading..., rest[i]...);
    }(std::make_index_sequence<arity(formula) - sizeof...(Leading)>());
}

// A formula that takes all of the function's arguments.
template <auto formula>
constexpr InternalFunction field() {
    return {[](double* frame, PrivateData&) { return apply<formula>(frame); }, arity(formula)};
}

// A plane curve; three more arguments at the end say how it is made a surface.
template <auto curve>
constexpr InternalFunction profile() {
    const Routine routine = [](double* frame, PrivateData&) {
        // Three slots for the point and arity - 2 for the curve's own arguments come first, since
        // the arity includes the curve's x and y. A curve with two arguments of its own has arity
        // 4, so they are in slots 3 and 4, the sweep is in slots 5 to 7, and the entry asks for 8
        // arguments.
        const double* sweep = frame + arity(curve) + 1;
        const auto [x, y] = fields::profile_point(frame[0], frame[1], frame[2], sweep[0], sweep[1], sweep[2]);
        return apply<curve>(frame + 3, x, y);
    };
    return {routine, arity(curve) + 4};
}

// A sum of octaves; the two arguments after the point are its roughness and lacunarity.
template <auto formula>
constexpr InternalFunction terrain() {
    const Routine routine = [](double* frame, PrivateData& data) {
        using fields::OctaveWeights;
        // The weights are built from the arguments of the first call and kept with the function;
        // later calls do not rebuild them from theirs.
        if (!std::holds_alternative<OctaveWeights>(data)) data.emplace<OctaveWeights>(frame[3], frame[4]);
        OctaveWeights& weights = std::get<OctaveWeights>(data);
        // The third argument after the point is passed on at every call, before the formula uses
        // the weights.
        weights.cover(frame[5]);
        // The weights and the point fill the first four parameters, and the rest begins at slot 4,
        // so the formula receives the lacunarity as well.
        return apply<formula>(frame + 4, weights, frame[0], frame[1], frame[2]);
    };
    // The weights take the place of the roughness in the formula's parameter list, so its arity
    // still equals the number of arguments.
    return {routine, arity(formula)};
}

// Reads three neighbouring slots; a routine with results in the frame passes a pointer moved past
// them.
Vector3 point_at(const double* slots) {
    return {slots[0], slots[1], slots[2]};
}

// A scene can also ask for this one by number, without a pattern.
double pattern_value(double* frame, PrivateData& data) {
    // get_if yields null when the private data holds something else, and the value is then 0.
    const auto* pattern = std::get_if<Shared<const Pigment>>(&data);
    return pattern ? Function_Pattern_Value(**pattern, point_at(frame)) : 0.0;
}

double pigment_values(double* frame, PrivateData& data) {
    // Slots 0 to 4 are for the five colour channels, so the point is in slots 5 to 7. The private
    // data must hold a pigment, or std::get throws.
    const Colour colour = Function_Pigment_Colour(*std::get<Shared<const Pigment>>(data), point_at(frame + 5));
    std::ranges::copy(std::array{colour.red, colour.green, colour.blue, colour.filter, colour.transmit}, frame);
    return 0.0;
}

double transform_values(double* frame, PrivateData& data) {
    const Vector3 point = Transform_Point(point_at(frame + 3), std::get<Transform>(data));
    // Results take slots 0 to 2 and the point slots 3 to 5. The transformed point is complete
    // before the first result is written.
    std::ranges::copy(std::array{point.x, point.y, point.z}, frame);
    return 0.0;
}

double spline_values(double* frame, PrivateData& data) {
    const Spline& spline = std::get<Spline>(data);
    // The number of results varies with the spline, and its one argument follows them: with 3
    // terms the results are slots 0 to 2 and the argument is slot 3.
    const SplineValues values = Evaluate_Spline(spline, frame[spline.term_count]);
    std::copy_n(values.begin(), spline.term_count, frame);
    return 0.0;
}

// A scene's number is an index into this array, so inserting, removing or moving an entry would
// change what existing numbers mean; new ones belong at the end. Position 77 must agree with
// `pattern_function`. Numbers 13 and 43 lead to the same formula.
constexpr std::array internal_functions{
    profile<fields::mirrored_loop_curve>(),  // 0
    profile<fields::tacnode_curve>(),        // 1
    profile<fields::beak_curve>(),           // 2
    profile<fields::three_leaf_curve>(),     // 3
    field<fields::cocked_hat>(),             // 4
    field<fields::dimpled_ring>(),           // 5
    field<fields::twin_blobs>(),             // 6
    field<fields::twin_clouds>(),            // 7
    field<fields::folded_sextic>(),          // 8
    field<fields::curled_drop>(),            // 9
    field<fields::cloud_union>(),            // 10
    field<fields::cross_valley>(),           // 11
    field<fields::cubic_terrace>(),          // 12
    field<fields::pinched_pad>(),            // 13
    field<fields::diabolo>(),                // 14
    profile<fields::diabolo_curve>(),        // 15
    field<fields::lopsided_ring>(),          // 16
    field<fields::scaled_radius>(),          // 17
    field<fields::folded_saddle>(),          // 18
    field<fields::cloud_sum>(),              // 19
    field<fields::leaf>(),                   // 20
    profile<fields::leaf_curve>(),           // 21
    field<fields::falling_drop>(),           // 22
    field<fields::heart>(),                  // 23
    field<fields::coiled_ring>(),            // 24
    field<fields::coil>(),                   // 25
    field<fields::twisted_rod>(),            // 26
    field<fields::honeycomb>(),              // 27
    field<fields::triangle_grid>(),          // 28
    terrain<fields::eroded_terrain>(),       // 29
    field<fields::creased_sextic>(),         // 30
    field<fields::bent_tubes>(),             // 31
    field<fields::cloud_core>(),             // 32
    field<fields::twin_horns>(),             // 33
    profile<fields::twin_horn_curve>(),      // 34
    field<fields::one_sided_bottle>(),       // 35
    field<fields::nodal_quartic>(),          // 36
    field<fields::tetrahedral_quartic>(),    // 37
    field<fields::hourglass>(),              // 38
    profile<fields::figure_eight_curve>(),   // 39
    field<fields::weave>(),                  // 40
    field<fields::twin_wedge>(),             // 41
    field<fields::looped_sheet>(),           // 42
    field<fields::pinched_pad>(),            // 43
    field<fields::oval_ring>(),              // 44
    field<fields::bowl>(),                   // 45
    field<fields::bent_tube>(),              // 46
    field<fields::polar_angle>(),            // 47
    field<fields::tooth>(),                  // 48
    field<fields::pear>(),                   // 49
    profile<fields::pear_curve>(),           // 50
    field<fields::vase>(),                   // 51
    field<fields::cage>(),                   // 52
    field<fields::orbital>(),                // 53
    field<fields::square_bowl>(),            // 54
    field<fields::square_saddle>(),          // 55
    field<fields::bulging_rod>(),            // 56
    field<fields::radius>(),                 // 57
    field<fields::creased_noise>(),          // 58
    terrain<fields::ridged_terrain>(),       // 59
    field<fields::soft_box>(),               // 60
    field<fields::ball>(),                   // 61
    field<fields::pierced_cloud>(),          // 62
    field<fields::fading_waves>(),           // 63
    field<fields::flat_coil>(),              // 64
    field<fields::four_lobes>(),             // 65
    field<fields::ribbon_loop>(),            // 66
    profile<fields::ribbon_loop_curve>(),    // 67
    field<fields::squared_ball>(),           // 68
    field<fields::azimuth>(),                // 69
    field<fields::ring>(),                   // 70
    field<fields::quartic_ring>(),           // 71
    field<fields::nested_shells>(),          // 72
    field<fields::pinched_sheet>(),          // 73
    field<fields::bell>(),                   // 74
    profile<fields::bell_curve>(),           // 75
    field<fields::scene_noise>(),            // 76
    InternalFunction{pattern_value, 3},      // 77
    field<fields::chosen_noise>(),           // 78
};

// The order must match `pigment_function`, `transform_function` and `spline_function`. The counts
// cover the arguments alone, not the result slots in front of them.
constexpr std::array special_functions{
    InternalFunction{pigment_values, 3},
    InternalFunction{transform_values, 3},
    InternalFunction{spline_values, 1},
};

}  // namespace

// The span refers to an array with static storage, so it and the entries stay valid while the
// program runs. Indexing it does not check the number.
std::span<const InternalFunction> Internal_Functions() {
    return internal_functions;
}

// FunctionEntry picks from this table when a program starts with an instruction that is neither
// Grow nor Trap.
std::span<const InternalFunction> Special_Functions() {
    return special_functions;
}

}  // namespace corvel
