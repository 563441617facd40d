/*
 * Builds the maps that assign colours, pigments, normals, textures, densities or slopes to values.
 * A braced map is either a declared identifier or a run of bracketed entries, while a pattern's
 * item list takes its values from the pattern's default colours and replaces the contents one by
 * one. All kinds except bracketed colour entries get their contents through read_item, which picks
 * the parser by map type. Colour entries have a reader of their own because they accept an older
 * form with two values.
 */
#include "language/statements/blend_map_statements.h"

#include <algorithm>
#include <utility>

#include "language/parsing.h"
#include "language/statements/defaults.h"
#include "language/statements/media_statements.h"
#include "language/statements/texture_statements.h"
#include "surface/default_colour_maps.h"

namespace corvel {
namespace {

constexpr int most_map_entries = 256;
// Bracketed colour maps have this lower limit, checked in add_colour; the other maps use the one
// above.
constexpr int most_colours = 255;

using Contents = Blend_Map_Entry::Contents;

Shared<Blend_Map> create_map(Blend_Map_Type type) {
    Shared<Blend_Map> map = Make_Shared<Blend_Map>("blend map");
    map->type = type;
    return map;
}

Shared<Pigment> default_pigment() {
    // Makes a copy, so that parsing a pigment on top of it leaves the default texture unchanged.
    return Make_Shared<Pigment>("pigment", Default_Texture()->top_layer().pigment);
}

Shared<TNormal> share(const Cloned<TNormal>& normal) {
    // A missing normal stays a null pointer; a present one is copied into shared storage.
    return normal ? Make_Shared<TNormal>("normal", *normal) : nullptr;
}

// The body of an item, without braces.
Contents read_item(Blend_Map_Type type) {
    switch (type) {
        case Blend_Map_Type::Pigment: {
            Shared<Pigment> pigment = default_pigment();
            Parse_Pigment_Statement(*pigment);
            return pigment;
        }
        case Blend_Map_Type::Normal: {
            Cloned<TNormal> normal;
            Parse_Normal_Statement(normal);
            return share(normal);
        }
        case Blend_Map_Type::Texture: return Parse_Texture_Statement();
        case Blend_Map_Type::Density: return Make_Shared<Pigment>("pigment", Parse_Density_Body());
        case Blend_Map_Type::Slope: return Read_UV_Vector();
        // Colour goes on to the final return, which is also what the function falls back on for a
        // value outside the list.
        case Blend_Map_Type::Colour: break;
    }
    return Read_Colour();
}

Shared<Blend_Map> accept_map_identifier() {
    switch (Next_Word()) {
        case TokenId::ColourMapIdentifier: return Token_Value<TokenId::ColourMapIdentifier>();
        case TokenId::PigmentMapIdentifier: return Token_Value<TokenId::PigmentMapIdentifier>();
        case TokenId::NormalMapIdentifier: return Token_Value<TokenId::NormalMapIdentifier>();
        case TokenId::SlopeMapIdentifier: return Token_Value<TokenId::SlopeMapIdentifier>();
        case TokenId::TextureMapIdentifier: return Token_Value<TokenId::TextureMapIdentifier>();
        case TokenId::DensityMapIdentifier: return Token_Value<TokenId::DensityMapIdentifier>();
        // Null tells the caller that no identifier was there and that the entries are still to be
        // read. The kind of map found is not compared here; Read_Blend_Map does that.
        default: Push_Back_Token(); return nullptr;
    }
}

// An average's entry may leave out its weight, but whatever can begin an expression is read as one, a colour too.
bool weight_follows() {
    return Starts_Expression(Peek_Token().id);
}

Shared<Blend_Map> read_entries(Blend_Map_Type type, bool values_optional) {
    Shared<Blend_Map> map = create_map(type);
    while (Accept(TokenId::LeftBracket)) {
        // Tested before the entry is added, so 256 entries pass and the 257th is an error.
        if (map->entries.size() == most_map_entries) {
            Report_Error("Too many entries in map. The maximum is %d entries per map.", most_map_entries);
        }
        // Outside an average the value is required. In an average, an entry of weight 3 followed
        // by an item gets 3, and a bare item gets 1.
        const float value = values_optional && !weight_follows() ? 1.0 : Read_Float();
        Skip_Optional_Comma();
        map->entries.push_back({value, read_item(type)});
        Expect(TokenId::RightBracket);
    }
    if (map->entries.empty()) Report_Error("Must have at least one entry in map.");
    return map;
}

void add_colour(Blend_Map& map, float value, const Colour& colour) {
    // An old-form entry comes through here twice and uses two places. Repeats are removed only
    // after reading, so they count towards the limit as well.
    if (map.entries.size() == most_colours) Report_Error("Blend_Map too long.");
    map.entries.push_back({value, colour});
}

// Either [value colour], or the old form [value value colour colour], which stands for two entries.
void read_colour_entry(Blend_Map& map) {
    const float value = Read_Float();
    Skip_Optional_Comma();
    const TokenId next = Peek_Token().id;
    if (Starts_Colour(next)) return add_colour(map, value, Read_Colour());
    if (!Starts_Float(next)) Report_Expected_Text("color");

    const ExprValue second = Evaluate_Condition(1);
    // Without a colour keyword the number of terms decides: a full set is the colour itself, while
    // a single term is the second value of the old form.
    if (second.count == max_terms) return add_colour(map, value, To_Colour(second));
    if (second.count != 1) Report_Error("Illegal expression syntax in color_map.");
    add_colour(map, value, Read_Colour());
    Expect(TokenId::Colour);
    // [0.2 0.6 color A color B] becomes 0.2 with A and 0.6 with B. The keyword before the second
    // colour is required.
    add_colour(map, second.terms[0], Read_Colour());
}

Shared<Blend_Map> read_colour_entries() {
    Shared<Blend_Map> map = create_map(Blend_Map_Type::Colour);
    while (Accept(TokenId::LeftBracket)) {
        read_colour_entry(*map);
        Expect(TokenId::RightBracket);
    }
    if (map->entries.empty()) Report_Error("Must have at least one color in color map.");

    // The old form repeats the end of one span as the start of the next.
    const auto repeats = std::ranges::unique(map->entries, [](const Blend_Map_Entry& a, const Blend_Map_Entry& b) {
        // Entries 0 A, 0.5 B, 0.5 B, 1 C shrink to 0 A, 0.5 B, 1 C. Two different colours at the
        // same value both stay, which keeps a sharp edge in the map.
        return a.value == b.value && a.colour() == b.colour();
    });
    // The call above only moves the kept entries to the front and returns the leftover tail, which
    // must be cut off here.
    map->entries.erase(repeats.begin(), repeats.end());
    return map;
}

TokenId item_keyword(Blend_Map_Type type) {
    switch (type) {
        case Blend_Map_Type::Normal: return TokenId::Normal;
        case Blend_Map_Type::Texture: return TokenId::Texture;
        case Blend_Map_Type::Density: return TokenId::Density;
        default: return TokenId::Pigment;
    }
}

// False when the list has ended.
bool read_list_item(Blend_Map_Entry& entry, Blend_Map_Type type) {
    if (type == Blend_Map_Type::Colour) {
        // Returning before anything is read leaves the entry with the pattern's own colour.
        if (!Starts_Expression(Peek_Token().id)) return false;
        entry.contents = Read_Colour();
    } else {
        if (!Accept(item_keyword(type))) return false;
        Expect_Open_Brace();
        entry.contents = read_item(type);
        Expect_Close_Brace();
    }
    Skip_Optional_Comma();
    return true;
}

void fill_missing_item(Blend_Map_Entry& entry, Blend_Map_Type type) {
    switch (type) {
        case Blend_Map_Type::Pigment: entry.contents = default_pigment(); break;
        case Blend_Map_Type::Normal: entry.contents = share(Default_Texture()->top_layer().normal); break;
        case Blend_Map_Type::Texture: entry.contents = Default_Texture(); break;
        case Blend_Map_Type::Density: entry.contents = Shared<Pigment>(); break;
        default: break;  // the pattern's own colour stays
    }
}

}  // namespace

Shared<Blend_Map> Read_Colour_Map() {
    Expect_Open_Brace();
    Shared<Blend_Map> map = Accept_Identifier<TokenId::ColourMapIdentifier>();
    if (!map) map = read_colour_entries();
    Expect_Close_Brace();
    return map;
}

Shared<Blend_Map> Read_Blend_Map(Blend_Map_Type type, Pattern_Type pattern) {
    Expect_Open_Brace();
    Shared<Blend_Map> map = accept_map_identifier();
    if (!map) map = read_entries(type, pattern == Pattern_Type::Average);
    // Can only fail for an identifier, since read_entries creates its map with the type asked for.
    if (map->type != type) Report_Error("Wrong identifier type");
    Expect_Close_Brace();
    return map;
}

Shared<Blend_Map> Read_Blend_List(Pattern_Type pattern, Blend_Map_Type type) {
    // A pigment list whose first word is not `pigment` is taken as plain colours. This must be
    // settled before the loop, as the type decides how each item is read and how a missing one is
    // filled in.
    if (type == Blend_Map_Type::Pigment && Peek_Word() != TokenId::Pigment) type = Blend_Map_Type::Colour;
    if (type == Blend_Map_Type::Normal && Peek_Word() != TokenId::Normal) return nullptr;

    // The pattern's own colours give the number of items and their values.
    Shared<Blend_Map> map = Default_Colour_Map(pattern);
    map->type = type;
    for (Blend_Map_Entry& entry : map->entries) {
        // With two entries and one item, the first entry takes the item and the second is filled
        // in. A missing item consumes nothing, so the remaining entries are filled in the same
        // way.
        if (!read_list_item(entry, type)) fill_missing_item(entry, type);
    }
    return map;
}

Shared<Blend_Map> Read_Single_Entry_Map(Blend_Map_Type type) {
    Shared<Blend_Map> map = create_map(type);
    // The two calls must enclose read_item as a pair, because the item is read from inside a block
    // that is already open.
    Enter_Nested_Record();
    map->entries.push_back({0.0f, read_item(type)});
    Leave_Nested_Record();
    return map;
}

}  // namespace corvel
