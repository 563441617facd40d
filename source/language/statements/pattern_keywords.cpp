/*
 * Turns one pattern keyword into a pattern type and the values that go with it.
 * Parse_Pattern_Keyword looks the token up in a table, sets the type on the shared record, and
 * then calls the row's reader, if it has one, to take what follows. The type has to be set first,
 * because the list readers use it and the magnet reader replaces it. Readers reach the enclosing
 * pigment or normal through the target, so those that need a certain owner check it before they
 * use the cast.
 */
#include <algorithm>
#include <utility>

#include "base/experimental.h"
#include "geometry/object.h"
#include "language/functions.h"
#include "language/parsing.h"
#include "language/statements/blend_map_statements.h"
#include "language/statements/image_statements.h"
#include "language/statements/object_statements.h"
#include "language/statements/pattern_target.h"
#include "language/statements/texture_statements.h"

namespace corvel {
namespace {

using Target = const PatternTarget&;

void read_colour(Target target) {
    // The token that led here may already be part of the colour itself, so Read_Colour has to see
    // it again.
    Push_Back_Token();
    if (!target.has_colours()) Report_Keyword_Only_In("color", "pigment or density");
    target.pigment().colour = Read_Colour();
}

void read_uv_mapping(Target target) {
    target.pattern.blend_map = Read_Single_Entry_Map(target.item_type());
}

void read_image_map(Target target) {
    Require_Owner(target, PatternOwner::Pigment, "pigment");
    Parse_Image_Map_Body(target.pigment());
}

void read_bump_map(Target target) {
    Require_Owner(target, PatternOwner::Normal, "normal");
    Parse_Bump_Map_Body(target.normal());
}

void read_image_pattern(Target target) {
    // The values belong to the pattern itself, so no owner is required here. Functions are kept
    // out by the table.
    Parse_Image_Pattern_Body(target.pattern);
}

void start_quilted(Target target) {
    target.pattern.values = QuiltedValues{};
    // Modifiers are read after the keyword, so a frequency given in the statement still replaces
    // this zero.
    target.pattern.frequency = 0.0f;
}

void start_facets(Target target) {
    Require_Owner(target, PatternOwner::Normal, "normal");
    // The values are replaced even if the pattern already was of this type, so nothing set by
    // earlier modifiers survives a repeated keyword.
    target.pattern.values = FacetsValues{};
}

void start_agate(Target target) {
    target.pattern.values = AgateValues{};
    // Done here so that the turbulence is in place even if no turbulence modifier follows.
    Ensure_Classic_Turbulence(target.pattern);
}

void start_crackle(Target target) {
    target.pattern.values = CrackleValues{};
}

void start_triangle_wave(Target target) {
    // This is a starting value, which a wave modifier later in the statement can replace.
    target.pattern.wave_type = Wave_Type::Triangle;
}

// The value of a list pattern is the number of an item, which must reach the map unwrapped.
void read_list(Target target) {
    target.pattern.frequency = 0.0f;
    // A function takes no maps, so the item number itself is its result and no list is read.
    if (target.owner == PatternOwner::Function) return;
    target.pattern.blend_map = Read_Blend_List(target.pattern.type, target.item_type());
}

void read_tiling(Target target) {
    read_list(target);
    // An accuracy inherited from an earlier pattern is dropped here. An accuracy modifier that
    // follows can still set another.
    if (target.owner == PatternOwner::Normal) target.normal().accuracy = TNormal::default_accuracy;
}

void read_brick(Target target) {
    // A brick that builds on another brick keeps its size and mortar. Other readers start their
    // values afresh.
    if (!std::holds_alternative<BrickValues>(target.pattern.values)) target.pattern.values = BrickValues{};
    read_tiling(target);
}

void read_object(Target target) {
    Expect_Open_Brace();
    // The pattern keeps just the front object of the list. The holder owns it, and the pointer
    // stored below refers to the object while sharing ownership of the holder, so the object lives
    // as long as the pattern's values need it.
    const auto holder = Make_Shared<ObjectPtr>(
        "pattern object", std::move(Parse_Object_List("object or object identifier expected.").front()));
    target.pattern.values = Shared<SceneObject>(holder, holder->get());
    // The item list stands inside the same braces as the object, so it is read before the closing
    // brace is expected.
    read_list(target);
    Expect_Close_Brace();
}

void read_gradient(Target target) {
    // The empty vector is the fallback for a direction that cannot be normalised.
    target.pattern.values = GradientValues{Normalised_Or(Read_Vector(), {})};
}

void read_mandel(Target target) {
    // Everything but the iterations returns to its default, including an exponent set earlier. An
    // exponent modifier can follow.
    target.pattern.values = FractalValues{.iterations = Read_Int()};
}

void read_julia(Target target) {
    // The parameter is held in a local so that the comma can be skipped before the iterations are
    // read.
    const UVVector parameter = Read_UV_Vector();
    Skip_Optional_Comma();
    target.pattern.values = FractalValues{.julia_parameter = parameter, .iterations = Read_Int()};
}

void read_magnet(Target target) {
    const int formula = Read_Int();
    const TokenId form = Next_Word();
    // The form is checked before the formula number because the second message quotes it.
    if (form != TokenId::Mandel && form != TokenId::Julia) {
        Report_Error("Invalid magnet pattern found. Valid types are 'mandel' and 'julia'.");
    }
    if (formula != 1 && formula != 2) {
        Report_Error("Invalid magnet-%s pattern type found. Valid types are 1 and 2.", Keyword_Text(form));
    }
    if (form == TokenId::Mandel) {
        // The table gives one type for the keyword, and the real one is settled here: `magnet 2
        // julia` becomes Magnet2Julia and then reads its values just as `julia` does.
        target.pattern.type = formula == 1 ? Pattern_Type::Magnet1Mandel : Pattern_Type::Magnet2Mandel;
        read_mandel(target);
    } else {
        target.pattern.type = formula == 1 ? Pattern_Type::Magnet1Julia : Pattern_Type::Magnet2Julia;
        read_julia(target);
    }
}

void read_spiral(Target target) {
    target.pattern.values = SpiralValues{Read_Int()};
    start_triangle_wave(target);
}

void read_density_file(Target target) {
    Expect(TokenId::Df3);
    target.pattern.values = Read_Density_File(Read_C_String());
}

void read_function(Target target) {
    target.pattern.values = Read_Function_Block();
}

void read_pigment_pattern(Target target) {
    const Shared<Pigment> pigment = Make_Shared<Pigment>("pigment");
    Parse_Pigment_Block(*pigment);
    // The inner pigment is a complete block of its own, so it is parsed and posted before the
    // pattern takes hold of it.
    Post_Pigment(*pigment);
    target.pattern.values = pigment;
}

// A direction and, optionally, the two measurements that are to give 0 and 1.
SlopeTerm read_slope_term(const char* name) {
    SlopeTerm term{.direction = Read_Vector()};
    Skip_Optional_Comma();
    const double low = Read_Optional_Float(0.0);
    Skip_Optional_Comma();
    const double high = Read_Optional_Float(0.0);
    // Measurements of 0.2 and 0.8 store a low of 0.2 and a range of 0.6. If both are left out they
    // are 0 and pass without a warning, while 0.5 and 0.5 are refused and leave the term's
    // defaults in place.
    if (high == 0.0 || high != low) {
        term.low = low;
        term.range = high - low;
    } else {
        Report_Warning(0, "Zero %s range, ignoring.", name);
    }
    return term;
}

// The lengths of the two directions say how much each counts.
void weigh_slope_terms(SlopeValues& values) {
    // The names bind to the members in the order of their declaration, so SlopeValues must keep
    // exactly these two, slope first.
    auto& [slope, altitude] = values;
    const double total = Length(slope.direction) + Length(altitude.direction);
    if (total == 0.0) Report_Error("Zero length for both slope and gradient.");
    // The weights have to be taken before the directions are normalised, which would make the
    // lengths alike. Lengths of 3 and 1 give weights of 0.75 and 0.25.
    slope.weight = Length(slope.direction) / total;
    altitude.weight = 1.0f - slope.weight;
    slope.direction = Normalised_Or(slope.direction, {});
    altitude.direction = Normalised_Or(altitude.direction, {});
}

void read_slope(Target target) {
    const Shared<SlopeValues> values = Make_Shared<SlopeValues>("slope pattern");
    if (Peek_Word() == TokenId::LeftBrace) {
        Expect_Open_Brace(TokenId::Slope);
        values->slope = read_slope_term("slope");
        // A repeated altitude replaces the one before it.
        for (Skip_Optional_Comma(); Accept(TokenId::Altitude); Skip_Optional_Comma()) {
            Note_Experimental(Experimental::SlopePattern);
            values->altitude = read_slope_term("gradient");
        }
        Expect_Close_Brace();
    } else {
        // The short form is a bare direction. It goes through the same weighing as the block, so a
        // zero vector is refused there too.
        values->slope.direction = Read_Vector();
    }
    weigh_slope_terms(*values);
    target.pattern.values = values;
}

enum class Use { Anywhere, NotInFunctions };

// A row without a reader needs nothing beyond its type. Average is one of these: its map comes
// from a modifier, and its presence is checked once the whole body has been read.
struct PatternKeyword {  // NOLINT(clang-analyzer-optin.performance.Padding): a short table, read in this order
    TokenId word;
    Pattern_Type type;
    void (*read_values)(Target) = nullptr;
    Use use = Use::Anywhere;
};

// Rows are found by word, so their order carries no meaning. The two spirals can share a reader
// because the type has already told them apart.
constexpr PatternKeyword pattern_keywords[] = {
    {TokenId::Colour, Pattern_Type::Plain, read_colour, Use::NotInFunctions},
    {TokenId::Agate, Pattern_Type::Agate, start_agate},
    {TokenId::Average, Pattern_Type::Average, nullptr, Use::NotInFunctions},
    {TokenId::Boxed, Pattern_Type::Boxed},
    {TokenId::Bozo, Pattern_Type::Bozo},
    {TokenId::Brick, Pattern_Type::Brick, read_brick},
    {TokenId::BumpMap, Pattern_Type::ImageMap, read_bump_map, Use::NotInFunctions},
    {TokenId::Bumps, Pattern_Type::Bumps},
    {TokenId::Cells, Pattern_Type::Cells},
    {TokenId::Checker, Pattern_Type::Checker, read_tiling},
    {TokenId::Crackle, Pattern_Type::Crackle, start_crackle},
    {TokenId::Cylindrical, Pattern_Type::Cylindrical},
    {TokenId::DensityFile, Pattern_Type::DensityFile, read_density_file},
    {TokenId::Dents, Pattern_Type::Dents},
    {TokenId::Facets, Pattern_Type::Facets, start_facets, Use::NotInFunctions},
    {TokenId::Function, Pattern_Type::Function, read_function},
    {TokenId::Gradient, Pattern_Type::Gradient, read_gradient},
    {TokenId::Granite, Pattern_Type::Granite},
    {TokenId::Hexagon, Pattern_Type::Hexagon, read_tiling},
    {TokenId::ImageMap, Pattern_Type::ImageMap, read_image_map, Use::NotInFunctions},
    {TokenId::ImagePattern, Pattern_Type::ImagePattern, read_image_pattern, Use::NotInFunctions},
    {TokenId::Julia, Pattern_Type::Julia, read_julia},
    {TokenId::Leopard, Pattern_Type::Leopard},
    {TokenId::Magnet, Pattern_Type::Magnet1Mandel, read_magnet},
    {TokenId::Mandel, Pattern_Type::Mandel, read_mandel},
    {TokenId::Marble, Pattern_Type::Marble, start_triangle_wave},
    {TokenId::Object, Pattern_Type::Object, read_object},
    {TokenId::Onion, Pattern_Type::Onion},
    {TokenId::PigmentPattern, Pattern_Type::PigmentPattern, read_pigment_pattern},
    {TokenId::Planar, Pattern_Type::Planar},
    {TokenId::Quilted, Pattern_Type::Quilted, start_quilted},
    {TokenId::Radial, Pattern_Type::Radial},
    {TokenId::Ripples, Pattern_Type::Ripples},
    {TokenId::Slope, Pattern_Type::Slope, read_slope, Use::NotInFunctions},
    {TokenId::Spherical, Pattern_Type::Spherical},
    {TokenId::Spiral1, Pattern_Type::Spiral1, read_spiral},
    {TokenId::Spiral2, Pattern_Type::Spiral2, read_spiral},
    {TokenId::Spotted, Pattern_Type::Spotted},
    {TokenId::UvMapping, Pattern_Type::UVMapping, read_uv_mapping, Use::NotInFunctions},
    {TokenId::Waves, Pattern_Type::Waves},
    {TokenId::Wood, Pattern_Type::Wood, start_triangle_wave},
    {TokenId::Wrinkles, Pattern_Type::Wrinkles},
};

const PatternKeyword* find_keyword(const Token& token, PatternOwner owner) {
    // Every token that can start a colour is sent to the one Colour row, and the rest are looked
    // up by their word.
    const TokenId word = Starts_Colour(token.id) ? TokenId::Colour : token.word_id;
    const auto* row = std::ranges::find(pattern_keywords, word, &PatternKeyword::word);
    if (row == std::end(pattern_keywords)) return nullptr;
    // A word barred from functions looks just like an unknown one, so the caller puts it back.
    return row->use == Use::NotInFunctions && owner == PatternOwner::Function ? nullptr : row;
}

}  // namespace

// The frequency, wave, warps and map of the pattern that was there before are kept.
bool Parse_Pattern_Keyword(const PatternTarget& target) {
    const PatternKeyword* keyword = find_keyword(Next_Token(), target.owner);
    if (!keyword) {
        Push_Back_Token();
        return false;
    }
    // Values of another type would not fit the new pattern. When the type stays the same they are
    // kept, which read_brick depends on.
    if (target.pattern.type != keyword->type) target.pattern.values = {};
    target.pattern.type = keyword->type;
    // A quick colour inherited with the old pattern is dropped, and a modifier further on may set
    // a new one.
    if (target.has_colours()) target.pigment().quick_colour.reset();
    if (keyword->read_values) keyword->read_values(target);
    return true;
}

}  // namespace corvel
