/*
 * Reads textures, pigments, normals and materials into the structures that describe a surface. A
 * texture statement tries its forms in turn: an identifier, loose parts and blocks on top of the
 * default texture, tiles or a material map, and last a pattern. This works because a reader that
 * does not find its item pushes the token back, leaving it for the next. Textures are shared
 * pointers that may also be held elsewhere, as the default one is, so changes to a top layer go
 * through a single helper that asks for a writable texture. Materials gather layers of textures
 * and an interior, and apply each transformation to what they have so far.
 */
#include "language/statements/texture_statements.h"

#include <utility>

#include "language/parsing.h"
#include "language/statements/defaults.h"
#include "language/statements/image_statements.h"
#include "language/statements/media_statements.h"
#include "language/statements/pattern_statements.h"
#include "language/statements/texture_items.h"
#include "language/statements/transform_statements.h"

namespace corvel {
namespace {

// Get the layer through here before changing it; writing through the shared pointer directly would
// change the texture for its other holders too.
TextureLayer& top_layer(Shared<Texture>& texture) {
    return Writable(texture).top_layer();
}

Shared<Texture> create_unlayered_texture(Pattern_Type type) {
    Shared<Texture> texture = Make_Shared<Texture>("texture");
    texture->type = type;
    return texture;
}

bool accept_transformation(Shared<Texture>& texture) {
    const auto transform = Accept_Transformation();
    if (transform) Transform_Textures(texture, *transform);
    return transform.has_value();
}

bool accept_no_bump_scale(Shared<Texture>& texture) {
    if (!Accept(TokenId::NoBumpScale)) return false;
    Set_No_Bump_Scale(texture);
    return true;
}

// True when anything but `no_bump_scale` was read.
bool read_plain_items(Shared<Texture>& texture) {
    // Part identifiers are looked for only at the front; once the loop below has started, one of
    // them ends it. `no_bump_scale` does not count as content, so a texture that has only this
    // word before its pattern still returns false, and the caller goes on to look for the pattern.
    bool has_content = false;
    while (Accept_Part_Identifier(texture, true)) has_content = true;
    for (;;) {
        if (Accept_Texture_Item(texture)) {
            has_content = true;
        } else if (!accept_no_bump_scale(texture)) {
            return has_content;
        }
    }
}

// The default texture when no pattern follows.
Shared<Texture> read_patterned_texture(bool no_bump_scale) {
    Shared<Texture> texture = create_unlayered_texture(Pattern_Type::Plain);
    texture->flags.set(PatternFlag::NO_BUMP_SCALE, no_bump_scale);
    Parse_Pattern_Body(*texture);
    // A texture that is still plain after the body was read had no pattern, so the new one is
    // dropped.
    return texture->is_plain() ? Default_Texture() : texture;
}

Shared<Texture> read_tile() {
    // Any number of textures in a row become the layers of one tile. With none at all the pointer
    // stays null and the default texture steps in.
    Shared<Texture> tile;
    while (Accept(TokenId::Texture)) Layer_Textures(tile, Parse_Texture_Block());
    return tile ? tile : Default_Texture();
}

Shared<Texture> Parse_Tiles_Texture() {
    Expect_Open_Brace();
    const Shared<Texture> first = read_tile();
    Expect(TokenId::Tile2);
    const Shared<Texture> second = read_tile();
    Expect_Close_Brace();

    Shared<Texture> texture = create_unlayered_texture(Pattern_Type::Checker);
    texture->frequency = 0.0f;
    // The entries ascend from 0.0 to 1.0, which puts the second tile before the first although it
    // was read later.
    texture->blend_map =
        Make_Shared<Blend_Map>("blend map", Blend_Map{Blend_Map_Type::Texture, {{0.0f, second}, {1.0f, first}}});
    return texture;
}

Shared<Texture> Parse_Material_Map_Texture() {
    Expect_Open_Brace();
    const Shared<Image> image = Parse_Image_File_Spec(material_map_formats);
    image->value_source = ImageValueSource::Index;
    while (Parse_Image_Placement(*image)) continue;

    Shared<Texture> texture = create_unlayered_texture(Pattern_Type::ImageMap);
    texture->values = image;
    Expect(TokenId::Texture);
    // The keyword of the first texture has already been taken by the line above, so at least one
    // material is required. Their order in the text is their order in the list.
    do {
        texture->materials.push_back(Parse_Texture_Block());
    } while (Accept(TokenId::Texture));
    Expect_Close_Brace();
    return texture;
}

void add_declared_material(Material& material, const Material& declared) {
    Layer_Textures(material.texture, declared.texture);
    Layer_Textures(material.interior_texture, declared.interior_texture);
    // The material gets its own copy, so a later transformation or interior block in it leaves the
    // declared material alone. Textures are added as layers, but the interior is replaced: a
    // declared material without one clears what was there.
    material.interior = declared.interior ? Make_Shared<Interior>("interior", *declared.interior) : nullptr;
}

bool read_material_item(Material& material) {
    switch (Next_Word()) {
        case TokenId::Texture: Layer_Textures(material.texture, Parse_Texture_Block()); return true;
        case TokenId::InteriorTexture: Layer_Textures(material.interior_texture, Parse_Texture_Block()); return true;
        case TokenId::Interior: Parse_Interior_Statement(material.interior); return true;
        default: Push_Back_Token();
    }
    // Tried only after the word was pushed back, since it reads its own keyword. It moves what has
    // been read so far: in `texture {A} translate x texture {B}` only A is moved.
    const auto transform = Accept_Transformation();
    if (!transform) return false;
    Transform_Textures(material.texture, *transform);
    Transform_Interior(material.interior, *transform);
    return true;
}

}  // namespace

bool Accept_Part_Identifier(Shared<Texture>& texture, bool warn_of_placement) {
    TokenId statement;
    if (const auto pigment = Accept_Identifier<TokenId::PigmentIdentifier>()) {
        top_layer(texture).pigment = *pigment;
        statement = TokenId::Pigment;
    } else if (const auto normal = Accept_Identifier<TokenId::NormalIdentifier>()) {
        // The layer owns its normal, so it gets a copy that later items can modify without
        // touching the declared one.
        top_layer(texture).normal = Make_Cloned<TNormal>("normal", *normal);
        statement = TokenId::Normal;
    } else if (const auto finish = Accept_Identifier<TokenId::FinishIdentifier>()) {
        top_layer(texture).finish = *finish;
        statement = TokenId::Finish;
    } else {
        return false;
    }
    if (warn_of_placement) Warn_Statement_Placement(current_token.word_id, statement);
    return true;
}

bool Accept_Texture_Item(Shared<Texture>& texture) {
    switch (Next_Word()) {
        case TokenId::Pigment: Parse_Pigment_Block(top_layer(texture).pigment); return true;
        case TokenId::Normal: Parse_Normal_Block(top_layer(texture).normal); return true;
        case TokenId::Finish: Parse_Finish_Statement(top_layer(texture).finish); return true;
        default: Push_Back_Token(); return accept_transformation(texture);
    }
}

Shared<Texture> Accept_Tiles_Or_Material_Map() {
    Shared<Texture> texture;
    switch (Next_Word()) {
        case TokenId::Tiles: texture = Parse_Tiles_Texture(); break;
        case TokenId::MaterialMap: texture = Parse_Material_Map_Texture(); break;
        default: Push_Back_Token(); return nullptr;
    }
    // Reached only when one of the two was found, so the transformations never meet a null
    // texture.
    Parse_Texture_Transforms(texture);
    return texture;
}

void Parse_Texture_Transforms(Shared<Texture>& texture) {
    while (accept_transformation(texture) || accept_no_bump_scale(texture)) continue;
}

TNormal& Ensure_Normal(Cloned<TNormal>& normal) {
    // The default texture may have no normal either, hence the second test; after both, the
    // reference returned is to a real normal.
    if (!normal) normal = Default_Texture()->top_layer().normal;
    if (!normal) normal = Make_Cloned<TNormal>("normal");
    return *normal;
}

Shared<Texture> Parse_Texture_Statement() {
    if (language_version < 300) return Parse_Texture_Body();

    if (Shared<Texture> declared = Accept_Identifier<TokenId::TextureIdentifier>()) {
        // A plain texture has a top layer whose parts can be replaced. Any other kind takes only
        // transformations and `no_bump_scale`. The result of the call is not needed, as the
        // identifier alone makes a complete texture.
        if (declared->is_plain()) {
            read_plain_items(declared);
        } else {
            Parse_Texture_Transforms(declared);
        }
        return declared;
    }
    Shared<Texture> plain = Default_Texture();
    if (read_plain_items(plain)) return plain;
    if (Shared<Texture> mapped = Accept_Tiles_Or_Material_Map()) return mapped;
    // The flag is handed over because the earlier attempt may have consumed `no_bump_scale`, which
    // cannot be read again. An empty texture block also ends up here and yields the default
    // texture.
    return read_patterned_texture(plain->top_layer().no_bump_scale);
}

Shared<Texture> Parse_Texture_Block() {
    Expect_Open_Brace();
    Shared<Texture> texture = Parse_Texture_Statement();
    Expect_Close_Brace();
    return texture;
}

void Parse_Pigment_Statement(Pigment& pigment) {
    if (const auto declared = Accept_Identifier<TokenId::PigmentIdentifier>()) pigment = *declared;
    Parse_Pattern_Body(pigment);
    // Checked after the body, when an identifier or a pattern has had its chance to set the type.
    // A default statement may leave it open without a warning.
    if (pigment.type == Pattern_Type::None && !Inside_Default_Statement()) {
        Report_Warning(155, "Pigment type unspecified or not 1st item.");
    }
}

void Parse_Pigment_Block(Pigment& pigment) {
    Expect_Open_Brace();
    Parse_Pigment_Statement(pigment);
    Expect_Close_Brace();
}

void Parse_Normal_Statement(Cloned<TNormal>& normal) {
    if (const auto declared = Accept_Identifier<TokenId::NormalIdentifier>()) {
        normal = Make_Cloned<TNormal>("normal", *declared);
    }
    // The default values are used only if the normal is still null, so a declared or existing one
    // is modified as it stands.
    Parse_Pattern_Body(Ensure_Normal(normal));
}

void Parse_Normal_Block(Cloned<TNormal>& normal) {
    Expect_Open_Brace();
    Parse_Normal_Statement(normal);
    Expect_Close_Brace();
}

void Parse_Material_Statement(Material& material) {
    Expect_Open_Brace();
    if (const auto declared = Accept_Identifier<TokenId::MaterialIdentifier>()) {
        add_declared_material(material, *declared);
    }
    while (read_material_item(material)) continue;
    Expect_Close_Brace();
}

}  // namespace corvel
