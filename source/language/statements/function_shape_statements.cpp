/*
 * Reads the functions, search limits and containers of two shapes. Both collect keywords into a
 * settings struct until an unknown word is pushed back, then correct bad limits with a warning and
 * create the shape. The container, accuracy and gradient keys are shared through templates, while
 * each statement handles its own extras around them. Limits are checked after the last keyword, so
 * the order of the keywords does not matter.
 */
#include "language/statements/function_shape_statements.h"

#include <algorithm>

#include "geometry/shapes/isosurface.h"
#include "geometry/shapes/parametric.h"
#include "language/functions.h"
#include "language/parsing.h"
#include "language/statements/object_modifiers.h"

namespace corvel {
namespace {

void read_container(Container& container) {
    Expect_Open_Brace();
    const bool is_box = Accept(TokenId::Box);
    // If neither word follows, the container keeps its earlier value and the closing brace must
    // come next.
    if (is_box || Accept(TokenId::Sphere)) {
        Expect_Open_Brace();
        const Vector3 first = Read_Vector();
        Skip_Optional_Comma();
        // Just the chosen branch is evaluated, so a box reads a second corner and a sphere reads a
        // radius.
        container = is_box ? Box_Container(first, Read_Vector()) : Sphere_Container(first, Read_Float());
        Expect_Close_Brace();
    }
    Expect_Close_Brace();
}

template <typename Number>
void require_positive(Number& value, Number default_value, const char* shape, const char* keyword) {
    // Written so that a NaN also falls through to the default.
    if (value > 0) return;
    Report_Warning(0, "%s '%s' is not positive. Using %g (default).", shape, keyword,
                   static_cast<double>(default_value));
    value = default_value;
}

template <typename Settings>
void check_search_limits(Settings& settings, const char* shape) {
    // A freshly constructed settings object supplies the fallback values, so they are defined in
    // one place for each shape.
    const Settings defaults;
    require_positive(settings.accuracy, defaults.accuracy, shape, "accuracy");
    require_positive(settings.max_gradient, defaults.max_gradient, shape, "max_gradient");
}

// The keywords that both shapes have. False, with the token pushed back, at any other word.
template <typename Settings>
bool read_search_key(Settings& settings) {
    switch (Next_Word()) {
        case TokenId::ContainedBy: read_container(settings.container); break;
        case TokenId::Accuracy: settings.accuracy = Read_Float(); break;
        case TokenId::MaxGradient: settings.max_gradient = Read_Float(); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

GradientAdaptation read_evaluate() {
    GradientAdaptation adaptation;
    adaptation.floor = Read_Float();
    Skip_Optional_Comma();
    adaptation.headroom = Read_Float();
    Skip_Optional_Comma();
    adaptation.attenuation = Read_Float();
    return adaptation;
}

bool read_isosurface_key(IsosurfaceSettings& settings) {
    switch (Next_Word()) {
        case TokenId::Threshold: settings.threshold = Read_Float(); break;
        case TokenId::Open: settings.closed = false; break;
        case TokenId::MaxTrace: settings.max_trace = Read_Int(); break;
        // Stores the limit itself, so the maximum check passes without a warning.
        case TokenId::AllIntersections: settings.max_trace = IsosurfaceSettings::most_traces; break;
        case TokenId::Evaluate: settings.evaluate = read_evaluate(); break;
        // The word goes back first because read_search_key fetches it again; if that fails too,
        // the word is pushed back once more and the loop ends.
        default: Push_Back_Token(); return read_search_key(settings);
    }
    return true;
}

// With no axis set, nothing is precomputed.
struct PrecomputeRequest {
    int depth = 1;
    std::array<bool, 3> axes{};
};

void read_precompute(PrecomputeRequest& request) {
    constexpr std::array axis_words{TokenId::X, TokenId::Y, TokenId::Z};
    request.depth = Read_Int();
    for (const Axis axis : all_axes) {
        Skip_Optional_Comma();
        // Axes are tried in the order x, y, z, and a missing one consumes nothing: `precompute 10
        // x, z` sets the depth to 10 and marks x and z. Written as `z, x`, the x would stay
        // unread. Because of the |=, repeated requests add up their axes, while the depth comes
        // from the last one.
        request.axes[axis] |= Accept(axis_words[axis]);
    }
}

void read_parameter_range(ParametricSettings& settings) {
    const UVVector a = Read_UV_Vector();
    Skip_Optional_Comma();
    const UVVector b = Read_UV_Vector();
    // The corners may be given in any arrangement: <1, 0> and <0, 2> give a low of <0, 0> and a
    // high of <1, 2>.
    settings.low = {std::min(a.u, b.u), std::min(a.v, b.v)};
    settings.high = {std::max(a.u, b.u), std::max(a.v, b.v)};
}

}  // namespace

ObjectPtr Parse_Isosurface_Statement() {
    IsosurfaceSettings settings;
    Expect(TokenId::Function);
    settings.function = Read_Function_Block();
    while (read_isosurface_key(settings)) {
    }

    check_search_limits(settings, "Isosurface");
    if (settings.max_trace > IsosurfaceSettings::most_traces) {
        // Lowered before the warning, which prints this value as the maximum.
        settings.max_trace = IsosurfaceSettings::most_traces;
        Report_Warning(0, "Isosurface 'max_trace' exceeds maximum of %d. Using maximum.", settings.max_trace);
    }
    require_positive(settings.max_trace, 1, "Isosurface", "max_trace");
    return With_Modifiers(Create_Isosurface(settings));
}

ObjectPtr Parse_Parametric_Statement() {
    ParametricSettings settings;
    for (FunctionID& function : settings.functions) {
        // With the `function` keyword a braced block follows; without it the function is read
        // inline.
        function = Accept(TokenId::Function) ? Read_Function_Block() : Read_Function_Inline();
        Skip_Optional_Comma();
    }
    read_parameter_range(settings);
    PrecomputeRequest precompute;
    // Lets precompute requests stand before, between and after the shared keys. The loop ends when
    // the next word is neither.
    do {
        while (Accept(TokenId::Precompute)) read_precompute(precompute);
    } while (read_search_key(settings));
    check_search_limits(settings, "Parametric");

    Owned<Parametric> shape = Create_Parametric(settings);
    Parse_Object_Modifiers(*shape);
    // Comes after the modifiers, so they are already in place when the values are computed.
    if (std::ranges::count(precompute.axes, true) > 0) Precompute_Parametric(*shape, precompute.axes, precompute.depth);
    return shape;
}

}  // namespace corvel
