/*
 * Keeps the camera and texture that other statements start from and reads the block that changes
 * them. Each item is parsed into a local value and stored once it has been read, so the old
 * default stays available during parsing. Create_Defaults has to run before the block is read,
 * because single parts are changed inside the existing texture.
 */
#include "language/statements/defaults.h"

#include "base/scoped_value.h"
#include "language/parsing.h"
#include "language/statements/camera_statement.h"
#include "language/statements/texture_statements.h"

namespace corvel {
namespace {

struct Defaults {
    Camera camera;
    Shared<Texture> texture;
    bool inside_statement = false;
};

Defaults defaults;

void parse_camera() {
    Camera camera = defaults.camera;
    Parse_Camera_Statement(camera);
    defaults.camera = std::move(camera);
}

void parse_texture() {
    Shared<Texture> texture = Parse_Texture_Block();
    // These checks precede the assignment and keep the promise made in the header; parse_part
    // relies on it when it edits just the top layer.
    if (!texture->is_plain()) Report_Error("Default texture cannot be material map or tiles.");
    if (texture->layers.size() > 1) Report_Error("Default texture cannot be layered.");
    defaults.texture = std::move(texture);
}

// Works on a copy, because the text being read may itself start from the default.
template <typename Part>
void parse_part(Part TextureLayer::*member, void (*parse)(Part&)) {
    Part part = defaults.texture->top_layer().*member;
    parse(part);
    // Default_Texture hands out shared references, so the change goes through Writable and not
    // straight into the shared texture.
    Writable(defaults.texture).top_layer().*member = std::move(part);
}

bool parse_item() {
    switch (Next_Word()) {
        case TokenId::Camera: parse_camera(); break;
        case TokenId::Finish: parse_part(&TextureLayer::finish, Parse_Finish_Statement); break;
        case TokenId::Normal: parse_part(&TextureLayer::normal, Parse_Normal_Block); break;
        case TokenId::Pigment: parse_part(&TextureLayer::pigment, Parse_Pigment_Block); break;
        case TokenId::Texture: parse_texture(); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

}  // namespace

const Camera& Default_Camera() {
    return defaults.camera;
}

const Shared<Texture>& Default_Texture() {
    return defaults.texture;
}

bool Inside_Default_Statement() {
    return defaults.inside_statement;
}

void Parse_Default_Statement() {
    // Nested parsers can ask Inside_Default_Statement while the block is being read.
    const ScopedValue inside(defaults.inside_statement, true);
    Expect_Open_Brace();
    while (parse_item()) {
    }
    Expect_Close_Brace();
}

void Create_Defaults() {
    defaults.texture = Create_Texture();
}

// Resets the camera and the flag and drops the reference to the texture, so Create_Defaults is
// needed again before the next scene.
void Release_Defaults() {
    defaults = Defaults{};
}

}  // namespace corvel
