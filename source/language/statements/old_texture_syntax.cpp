/*
 * Reads the body of a texture and accepts pigment, normal and finish settings that stand in it
 * loose, without their blocks. Parse_Texture_Body starts from a declared or the default texture
 * and takes items for as long as the texture stays plain. A word that the earlier item readers
 * decline is looked up in loose_items, whose row gives the statement to name in a warning and the
 * function that writes the setting into the top layer. Settings act in written order, so a colour
 * map or wave setting is judged by the pattern read before it.
 */
#include <algorithm>
#include <utility>

#include "language/parsing.h"
#include "language/statements/blend_map_statements.h"
#include "language/statements/defaults.h"
#include "language/statements/finish_statement.h"
#include "language/statements/pattern_target.h"
#include "language/statements/texture_items.h"

namespace corvel {
namespace {

// The version that brought the `pigment`, `normal` and `finish` blocks.
constexpr int block_version = 150;

// A bare number in a texture is taken as its crand value. The number's first token has been read
// already and goes back, so that Read_Float sees the whole of it.
void read_loose_crand(TextureLayer& layer) {
    Push_Back_Token();
    layer.finish.crand = Read_Float();
    Report_Warning(block_version, "Should use crand keyword in finish statement.");
}

// The keywords are those of today's syntax, except that marble and wood do not yet choose the triangle wave.
void read_pigment_pattern(TokenId, TextureLayer& layer) {
    const Wave_Type wave = layer.pigment.wave_type;
    // Parse_Pattern_Keyword reads the keyword itself, so the word that led here goes back first.
    // The other readers that push a token back do so for the same reason.
    Push_Back_Token();
    Parse_Pattern_Keyword({layer.pigment, PatternOwner::Pigment});
    layer.pigment.wave_type = wave;
}

// Only colours: a `pigment` that follows is the texture's next item.
void read_colour_list(TokenId word, TextureLayer& layer) {
    Pigment& pigment = layer.pigment;
    // The table sends only Checker and Hexagon here. The type must be set before the list is read,
    // as Read_Blend_List is told which pattern it reads for.
    pigment.type = word == TokenId::Checker ? Pattern_Type::Checker : Pattern_Type::Hexagon;
    pigment.values = {};
    pigment.frequency = 0.0f;
    pigment.quick_colour.reset();
    pigment.blend_map = Read_Blend_List(pigment.type, Blend_Map_Type::Colour);
}

void read_colour_map(TokenId, TextureLayer& layer) {
    using enum Pattern_Type;
    const Pattern_Type type = layer.pigment.type;
    // The map is read whether or not this warns; left unread, its tokens would be taken for the
    // next items.
    if (type == Plain || type == ImageMap || type == Checker || type == Hexagon) {
        Report_Warning(block_version, "Cannot use color map with this pigment type.");
    }
    layer.pigment.blend_map = Read_Colour_Map();
}

void read_pigment_modifier(TokenId, TextureLayer& layer) {
    Push_Back_Token();
    Parse_Pattern_Modifier({layer.pigment, PatternOwner::Pigment});
}

void read_normal_pattern(TokenId word, TextureLayer& layer) {
    TNormal& normal = Ensure_Normal(layer.normal);
    Push_Back_Token();
    Parse_Pattern_Keyword({normal, PatternOwner::Normal});
    // In the loose form the amount follows the pattern directly: `bumps 0.4` gives an amount of
    // 0.4. After bump_map no such number is read here.
    if (word != TokenId::BumpMap) normal.amount = Read_Float();
}

void read_wave_setting(TokenId word, TextureLayer& layer) {
    TNormal* normal = layer.normal.get();
    // The normal is looked up, not created, so `ripples 0.5 frequency 3` passes without a warning,
    // while `frequency 3` ahead of any normal warns.
    if (!normal || (normal->type != Pattern_Type::Ripples && normal->type != Pattern_Type::Waves)) {
        Report_Warning(block_version, "Cannot use %s with this normal.", Keyword_Text(word));
    }
    // Read even when there is no normal to take it, since the number would otherwise come up as a
    // loose crand value.
    const double value = Read_Float();
    if (normal) (word == TokenId::Frequency ? normal->frequency : normal->phase) = value;
}

Colour read_grey() {
    return Make_Colour(Uniform_Vector(Read_Float()));
}

// Metallic takes no number and is set to 1. The default case serves the rest of the table's finish
// words: brilliance, crand, diffuse, phong, phong_size, roughness and specular.
void read_finish_value(TokenId word, TextureLayer& layer) {
    Finish& finish = layer.finish;
    switch (word) {
        case TokenId::Ambient: finish.ambient = read_grey(); break;
        case TokenId::Metallic: finish.metallic = 1.0f; break;
        case TokenId::Reflection: Set_Plain_Reflection(finish, read_grey()); break;
        case TokenId::Ior: finish.ior = Read_Outdated_Ior(); break;
        case TokenId::Refraction: finish.refraction = Read_Outdated_Refraction(); break;
        default: Read_Finish_Number(word, finish); break;
    }
}

// `statement` serves the warning alone and does not steer where the value goes: the rows for ior
// and refraction name Interior, yet their reader writes to the layer's finish.
struct LooseItem {
    TokenId word;
    TokenId statement;  // where it belongs today
    void (*read)(TokenId word, TextureLayer& layer);
};

constexpr LooseItem loose_items[] = {
    {TokenId::Colour, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Agate, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Bozo, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Gradient, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Granite, TokenId::Pigment, read_pigment_pattern},
    {TokenId::ImageMap, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Leopard, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Mandel, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Marble, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Onion, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Spotted, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Wood, TokenId::Pigment, read_pigment_pattern},
    {TokenId::Checker, TokenId::Pigment, read_colour_list},
    {TokenId::Hexagon, TokenId::Pigment, read_colour_list},
    {TokenId::ColourMap, TokenId::Pigment, read_colour_map},
    {TokenId::QuickColour, TokenId::Pigment, read_pigment_modifier},
    {TokenId::Turbulence, TokenId::Pigment, read_pigment_modifier},
    {TokenId::Octaves, TokenId::Pigment, read_pigment_modifier},
    {TokenId::Omega, TokenId::Pigment, read_pigment_modifier},
    {TokenId::Lambda, TokenId::Pigment, read_pigment_modifier},
    {TokenId::BumpMap, TokenId::Normal, read_normal_pattern},
    {TokenId::Bumps, TokenId::Normal, read_normal_pattern},
    {TokenId::Dents, TokenId::Normal, read_normal_pattern},
    {TokenId::Ripples, TokenId::Normal, read_normal_pattern},
    {TokenId::Waves, TokenId::Normal, read_normal_pattern},
    {TokenId::Wrinkles, TokenId::Normal, read_normal_pattern},
    {TokenId::Frequency, TokenId::Normal, read_wave_setting},
    {TokenId::Phase, TokenId::Normal, read_wave_setting},
    {TokenId::Ambient, TokenId::Finish, read_finish_value},
    {TokenId::Brilliance, TokenId::Finish, read_finish_value},
    {TokenId::Crand, TokenId::Finish, read_finish_value},
    {TokenId::Diffuse, TokenId::Finish, read_finish_value},
    {TokenId::Metallic, TokenId::Finish, read_finish_value},
    {TokenId::Phong, TokenId::Finish, read_finish_value},
    {TokenId::PhongSize, TokenId::Finish, read_finish_value},
    {TokenId::Reflection, TokenId::Finish, read_finish_value},
    {TokenId::Roughness, TokenId::Finish, read_finish_value},
    {TokenId::Specular, TokenId::Finish, read_finish_value},
    {TokenId::Ior, TokenId::Interior, read_finish_value},
    {TokenId::Refraction, TokenId::Interior, read_finish_value},
};

// Numbers are tested first because they have no row in the table. The tokens that can start a
// colour are folded into the one word Colour for the lookup, but the warning still names the word
// that was written. `word` is a copy, so it stays good while the item's reader takes further
// tokens.
bool accept_loose_item(Shared<Texture>& texture) {
    const Token& token = Next_Token();
    if (Starts_Float(token.id)) {
        read_loose_crand(Writable(texture).top_layer());
        return true;
    }
    const TokenId word = Starts_Colour(token.id) ? TokenId::Colour : token.word_id;
    const auto* item = std::ranges::find(loose_items, word, &LooseItem::word);
    if (item == std::end(loose_items)) {
        Push_Back_Token();
        return false;
    }
    Warn_Statement_Placement(token.word_id, item->statement);
    item->read(word, Writable(texture).top_layer());
    return true;
}

// Replaces the whole texture, so items read before it in the same body are lost. If the new
// texture is not plain, the loop in Parse_Texture_Body ends there.
bool accept_overwriting_identifier(Shared<Texture>& texture) {
    Shared<Texture> declared = Accept_Identifier<TokenId::TextureIdentifier>();
    if (!declared) return false;
    Report_Warning(0, "Texture identifier overwriting previous values.");
    texture = std::move(declared);
    return true;
}

bool accept_item(Shared<Texture>& texture) {
    // Tried from left to right up to the first that reads something. Loose items thus get only
    // what the first two decline, and an identifier for a whole texture comes last.
    return Accept_Part_Identifier(texture, false) || Accept_Texture_Item(texture) || accept_loose_item(texture) ||
           accept_overwriting_identifier(texture);
}

}  // namespace

Shared<Texture> Parse_Texture_Body() {
    // Tiles or a material map make up the whole result: neither the pigment test nor the
    // transformations below are reached.
    if (Shared<Texture> mapped = Accept_Tiles_Or_Material_Map()) return mapped;
    Shared<Texture> texture = Accept_Identifier<TokenId::TextureIdentifier>();
    if (!texture) texture = Default_Texture();

    while (texture->is_plain() && accept_item(texture)) continue;
    // Tested after the items, so a pigment may come from the declared or default texture as well
    // as from the body. Without one, version 149 goes on and version 150 reports an error, except
    // inside a default statement.
    const bool lacks_pigment = texture->is_plain() && texture->top_layer().pigment.type == Pattern_Type::None;
    if (lacks_pigment && language_version >= block_version && !Inside_Default_Statement()) {
        Report_Expected_Token(TokenId::PigmentIdentifier);
    }
    Parse_Texture_Transforms(texture);
    return texture;
}

}  // namespace corvel
