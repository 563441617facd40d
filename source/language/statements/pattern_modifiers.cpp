/*
 * Reads one pattern modifier per call and stores it in the record that the target refers to. The
 * word is offered in turn to the modifiers common to all patterns, to those tied to one kind of
 * pattern and to those of the enclosing statement. Each group returns false without reading
 * further if the word is not its own, and what is left is tried as a transformation. Complaints
 * name the keyword from the current token, so checks are made before the value is read.
 */
#include <algorithm>
#include <array>

#include "language/parsing.h"
#include "language/statements/blend_map_statements.h"
#include "language/statements/pattern_target.h"
#include "language/statements/transform_statements.h"
#include "language/statements/warp_statement.h"
#include "options/render_options.h"
#include "surface/fractal_patterns.h"

namespace corvel {
namespace {

const char* current_keyword() {
    // This follows the token stream, so it names the modifier only until its value is read.
    return Keyword_Text(current_token.word_id);
}

// The pattern's own values, for a keyword that belongs to one kind of pattern; for any other kind it complains.
template <typename Values>
Values& values_or(TPattern& pattern, void (&complain)(const char* keyword, const char* text), const char* text) {
    // The complaint is relied on not to return, since std::get throws when the variant holds
    // another type.
    if (!std::holds_alternative<Values>(pattern.values)) complain(current_keyword(), text);
    return std::get<Values>(pattern.values);
}

// A keyword is checked before its value is read, as the right side of a plain assignment would come first.
template <typename Field, typename Reader>
void read_into(Field& field, Reader read) {
    // The field was bound, and its pattern checked, when the arguments were evaluated. In a plain
    // assignment the current token would have moved past the keyword by the time a complaint named
    // it.
    field = read();
}

void read_fractal_exponent(TPattern& pattern) {
    using enum Pattern_Type;
    const bool julia = Is_Julia(pattern.type);
    if (!julia && !Is_Mandel(pattern.type)) Report_Keyword_Only_In("exponent", "mandel or julia");
    int exponent = Read_Int();
    if (exponent < 2 || exponent > FractalValues::max_exponent) {
        Report_Warning(0,
                       "Invalid %s pattern exponent found. Supported exponents are 2 to 33.\nUsing default exponent 2.",
                       julia ? "julia" : "mandel");
        exponent = 2;
    }
    const auto types =
        julia ? std::array{Julia, Julia3, Julia4, JuliaPower} : std::array{Mandel, Mandel3, Mandel4, MandelPower};
    // Exponents 2, 3 and 4 pick their own types at indices 0, 1 and 2. From 5 upwards all share
    // the power type: 12 is cut to 5 and gives index 3. An exponent of 40 has already been turned
    // into 2.
    pattern.type = types[std::min(exponent, 5) - 2];
    // The full exponent is stored because the power type alone does not tell 5 from 12.
    std::get<FractalValues>(pattern.values).exponent = exponent;
}

FractalColouring read_fractal_colouring() {
    constexpr int last_rule = 6;
    // Kept now because reading the number moves the current token on, and the message below still
    // needs the word.
    const char* side = current_keyword();
    const int rule = Read_Int();
    if (rule < 0 || rule > last_rule) Report_Error("Invalid fractal pattern %s type. Valid types are 0 to 6.", side);
    Skip_Optional_Comma();
    return {rule, Read_Float()};
}

double& metric_of(TPattern& pattern) {
    // Facets are tried quietly first, so a complaint is made only when the pattern is neither of
    // the two, and its text names both.
    if (auto* facets = std::get_if<FacetsValues>(&pattern.values)) return facets->metric;
    return values_or<CrackleValues>(pattern, Report_Keyword_Only_In, "facets or crackle").metric;
}

// The modifiers that belong to particular patterns.
bool read_own_value(TokenId word, TPattern& pattern) {
    constexpr double mortar_allowance = 0.002;
    // These helpers check the pattern when called, so each runs only in the cases that need it.
    // They return references, as a copy would lose the value that is read.
    const auto brick = [&]() -> auto& { return values_or<BrickValues>(pattern, Report_Keyword_Not_With, "non-brick"); };
    const auto crackle = [&]() -> auto& {
        return values_or<CrackleValues>(pattern, Report_Keyword_Only_In, "crackle");
    };
    const auto facets = [&]() -> auto& { return values_or<FacetsValues>(pattern, Report_Keyword_Only_In, "facets"); };
    const auto quilt = [&]() -> auto& {
        return values_or<QuiltedValues>(pattern, Report_Keyword_Not_With, "this pattern");
    };
    const auto fractal = [&]() -> auto& {
        return values_or<FractalValues>(pattern, Report_Keyword_Only_In, "mandel, julia or magnet");
    };

    switch (word) {
        case TokenId::BrickSize: read_into(brick().size, Read_Vector); break;
        // A mortar of 0.5 is stored as 0.498.
        case TokenId::Mortar: read_into(brick().mortar, [] { return Read_Float() - mortar_allowance; }); break;
        case TokenId::Control0: read_into(quilt().control0, Read_Float); break;
        case TokenId::Control1: read_into(quilt().control1, Read_Float); break;
        case TokenId::Form: read_into(crackle().form, Read_Vector); break;
        case TokenId::Offset: read_into(crackle().offset, Read_Float); break;
        case TokenId::Solid: crackle().solid = true; break;
        // A vector is read, but only its x is kept.
        case TokenId::Metric: read_into(metric_of(pattern), [] { return Read_Vector().x; }); break;
        case TokenId::Coords: read_into(facets().coords, Read_Float); break;
        case TokenId::Size: read_into(facets().size, Read_Float); break;
        case TokenId::Exponent: read_fractal_exponent(pattern); break;
        case TokenId::Interior: read_into(fractal().interior, read_fractal_colouring); break;
        case TokenId::Exterior: read_into(fractal().exterior, read_fractal_colouring); break;
        case TokenId::AgateTurb:
            read_into(values_or<AgateValues>(pattern, Report_Keyword_Not_With, "non-agate").turbulence, Read_Float);
            // The agate's own turbulence is stored in its values, apart from the classic
            // turbulence, which must be there as well.
            Ensure_Classic_Turbulence(pattern);
            break;
        case TokenId::Interpolate:
            read_into(values_or<Density_File>(pattern, Report_Keyword_Not_With, "non-density_file").interpolation,
                      Read_Int);
            break;
        default: return false;
    }
    return true;
}

NoiseGenerator read_noise_generator() {
    const int number = Read_Int();
    // The range is checked before the cast, so the number always fits one of the four generators.
    if (number < 0 || number > 3) Report_Error("Value for noise_generator must be 0, 1, 2, or 3.");
    return static_cast<NoiseGenerator>(number);
}

// The modifiers that every pattern takes.
bool read_common_modifier(TokenId word, TPattern& pattern) {
    switch (word) {
        case TokenId::Frequency: pattern.frequency = Read_Float(); break;
        case TokenId::Phase: pattern.phase = Read_Float(); break;
        case TokenId::RampWave: pattern.wave_type = Wave_Type::Ramp; break;
        case TokenId::SineWave: pattern.wave_type = Wave_Type::Sine; break;
        case TokenId::TriangleWave: pattern.wave_type = Wave_Type::Triangle; break;
        case TokenId::ScallopWave: pattern.wave_type = Wave_Type::Scallop; break;
        case TokenId::CubicWave: pattern.wave_type = Wave_Type::Cubic; break;
        case TokenId::PolyWave:
            pattern.wave_type = Wave_Type::Poly;
            // Without a number the exponent already in the pattern is kept.
            pattern.exponent = Read_Optional_Float(pattern.exponent);
            break;
        case TokenId::Turbulence:
        case TokenId::Octaves:
        case TokenId::Omega:
        // The four words share one record, which is created on first use, and the word tells the
        // reader which part to fill.
        case TokenId::Lambda: Read_Turbulence_Value(word, Ensure_Classic_Turbulence(pattern)); break;
        // Each new warp goes to the front, so `warp` A followed by `warp` B leaves the list as B,
        // A.
        case TokenId::Warp: pattern.warps.insert(pattern.warps.begin(), Parse_Warp_Statement()); break;
        case TokenId::NoiseGenerator: pattern.noise_generator = read_noise_generator(); break;
        case TokenId::NoBumpScale: pattern.flags.set(PatternFlag::NO_BUMP_SCALE); break;
        default: return false;
    }
    return true;
}

// True for the patterns that take a `_map`, rather than a list, a picture or a single colour.
bool takes_blend_map(Pattern_Type type) {
    using enum Pattern_Type;
    return type != Plain && type != ImageMap && type != Checker && type != Object && type != Brick && type != Hexagon;
}

void read_colour_map(const PatternTarget& target) {
    if (!target.has_colours()) Report_Keyword_Only_In("color_map", "pigment");
    // Average does take a map, but one of whole items to be averaged, so a colour map has to be
    // refused separately.
    if (!takes_blend_map(target.pattern.type) || target.pattern.type == Pattern_Type::Average) {
        Report_Error("Cannot use color_map with this pattern type.");
    }
    target.pattern.blend_map = Read_Colour_Map();
}

// `statement` names the required owner in one complaint, and `unfit_pattern` describes the pattern
// in the other.
struct MapKeyword {
    TokenId word;
    Blend_Map_Type type;
    PatternOwner owner;
    const char* statement;
    const char* unfit_pattern;
};

constexpr MapKeyword map_keywords[] = {
    {TokenId::PigmentMap, Blend_Map_Type::Pigment, PatternOwner::Pigment, "pigment", "this pigment type"},
    {TokenId::NormalMap, Blend_Map_Type::Normal, PatternOwner::Normal, "normal", "this normal type"},
    {TokenId::SlopeMap, Blend_Map_Type::Slope, PatternOwner::Normal, "normal", "this normal type"},
    {TokenId::TextureMap, Blend_Map_Type::Texture, PatternOwner::Texture, "texture", "this pattern type"},
    {TokenId::DensityMap, Blend_Map_Type::Density, PatternOwner::Density, "density", "this density type"},
};

bool read_map(TokenId word, const PatternTarget& target) {
    const auto* keyword = std::ranges::find(map_keywords, word, &MapKeyword::word);
    // This is the last of the keyword groups, so an unknown word goes on from here to be tried as
    // a transformation.
    if (keyword == std::end(map_keywords)) return false;
    const Pattern_Type pattern = target.pattern.type;
    Require_Owner(target, keyword->owner, keyword->statement);
    // An average in a normal needs normals as its items. It therefore accepts a normal_map but not
    // a slope_map.
    if (!takes_blend_map(pattern) || (keyword->type == Blend_Map_Type::Slope && pattern == Pattern_Type::Average)) {
        Report_Keyword_Not_With(current_keyword(), keyword->unfit_pattern);
    }
    target.pattern.blend_map = Read_Blend_Map(keyword->type, pattern);
    return true;
}

// The modifiers that belong to the pigment, normal, texture or density around the pattern.
bool read_owner_modifier(TokenId word, const PatternTarget& target) {
    // A function has no enclosing pigment or normal, so the casts below would be invalid for it.
    // Its modifiers end at such a word.
    if (target.owner == PatternOwner::Function) return false;
    switch (word) {
        case TokenId::ColourMap: read_colour_map(target); break;
        case TokenId::QuickColour: {
            Require_Owner(target, PatternOwner::Pigment, "pigment");
            // The colour is read even when quick colours are off, since its tokens have to be
            // passed over either way.
            const Colour colour = Read_Colour();
            if (options.quality_flags.quick_colours) target.pigment().quick_colour = colour;
            break;
        }
        case TokenId::BumpSize:
            Require_Owner(target, PatternOwner::Normal, "normal");
            target.normal().amount = Read_Float();
            break;
        case TokenId::Accuracy:
            if (target.owner != PatternOwner::Normal) Report_Error("accuracy can only be used with normal patterns.");
            target.normal().accuracy = Read_Float();
            break;
        default: return read_map(word, target);
    }
    return true;
}

}  // namespace

bool Parse_Pattern_Modifier(const PatternTarget& target) {
    const TokenId word = Next_Word();
    TPattern& pattern = target.pattern;
    // The order of the calls matters only in that each stops the chain once it has used the word.
    if (read_common_modifier(word, pattern) || read_own_value(word, pattern) || read_owner_modifier(word, target)) {
        return true;
    }
    // Accept_Transformation reads its own keyword, so the word must be put back first. If it is no
    // transformation either, the result is false and the caller's loop over modifiers ends.
    Push_Back_Token();
    const auto transform = Accept_Transformation();
    if (transform) Transform_TPattern(pattern, *transform);
    return transform.has_value();
}

}  // namespace corvel
