/*
 * Reads a statement that can be named and wraps the result in a Value tagged with its kind. Two
 * switches are tried in turn: kinds that never hold their own kind, then kinds that may, with
 * object statements as the last resort. A switch that does not know the word pushes it back, so
 * the next reader starts at the same token. Values from the second group also record how deeply
 * their parts were nested.
 */
#include "language/declared_records.h"

#include "base/experimental.h"
#include "language/arrays.h"
#include "language/conditionals.h"
#include "language/functions.h"
#include "language/nesting.h"
#include "language/parsing.h"
#include "language/splines.h"
#include "language/statements/atmosphere_statements.h"
#include "language/statements/blend_map_statements.h"
#include "language/statements/camera_statement.h"
#include "language/statements/defaults.h"
#include "language/statements/media_statements.h"
#include "language/statements/object_statements.h"
#include "language/statements/texture_statements.h"
#include "language/statements/transform_statements.h"

namespace corvel {
namespace {

// The record moves into a shared allocation of its own, and Kind has to be the tag whose stored
// type is a shared Record.
template <TokenId Kind, typename Record>
Value declared(Record record) {
    return Value::of<Kind>(Make_Shared<Record>("identifier", std::move(record)));
}

// For the statements that change a record rather than make one.
template <typename Record>
Record modified(Record record, void (*parse)(Record&)) {
    // The record was taken by value, so the statement edits this copy and the default it may have
    // come from stays as it was.
    parse(record);
    return record;
}

template <typename Reader>
auto in_braces(Reader read) {
    Expect_Open_Brace();
    auto record = read();
    Expect_Close_Brace();
    return record;
}

Value read_object() {
    ObjectPtr object = Dispatch_Object_Statement();
    if (!object) return {};
    // The returned pointer addresses the object itself but shares ownership with the holder of the
    // ObjectPtr, so the object lives as long as any copy of the value.
    const auto owner = Make_Shared<ObjectPtr>("identifier", std::move(object));
    return Value::of<TokenId::ObjectIdentifier>(Shared<SceneObject>(owner, owner->get()));
}

// The directive that follows the last layer may well use the texture being declared.
bool accept_further_layer(std::size_t condition_depth) {
    // The hold covers only the search for another 'texture' and ends on return, so directives work
    // as before inside the next layer.
    const auto hold = Hold_Directives(condition_depth);
    return Accept(TokenId::Texture);
}

// The first 'texture' was consumed by the caller's switch and later ones by accept_further_layer,
// so each pass starts at a block. For two texture blocks in a row, Layer_Textures runs twice on
// the same layers, in source order.
Value read_texture_layers(std::size_t condition_depth) {
    Shared<Texture> layers;
    do {
        Layer_Textures(layers, Parse_Texture_Block());
    } while (accept_further_layer(condition_depth));
    return Value::of<TokenId::TextureIdentifier>(std::move(layers));
}

Value read_normal() {
    // Starts from the normal of the default texture's top layer, so whatever the block leaves
    // unsaid comes from there.
    Cloned<TNormal> normal = modified(Default_Texture()->top_layer().normal, Parse_Normal_Block);
    return declared<TokenId::NormalIdentifier>(std::move(*normal));
}

Value read_function(std::string_view name) {
    FunctionID function = Read_Declared_Function(std::string(name));
    // A return size of 0 marks a function that yields a single float; any other size makes it a
    // vector function. The kind chosen here decides how later code reads a call.
    if (Function_Signature(function).return_size == 0) return Value::of<TokenId::FunctionIdentifier>(function);
    return Value::of<TokenId::VectorFunctionIdentifier>(function);
}

Value read_spline() {
    Note_Experimental(Experimental::Spline);
    return declared<TokenId::SplineIdentifier>(in_braces(Read_Spline));
}

// The records that never hold another of their own kind. Not set, with the token pushed back, for any other.
Value read_flat_record() {
    switch (Next_Word()) {
        case TokenId::Array: return Value::of<TokenId::ArrayIdentifier>(Declare_Array());
        case TokenId::ColourMap: return Value::of<TokenId::ColourMapIdentifier>(Read_Colour_Map());
        case TokenId::Finish:
            // The finish begins as a copy of the default texture's, as pigments and normals do in
            // the other switch.
            return declared<TokenId::FinishIdentifier>(
                modified(Default_Texture()->top_layer().finish, Parse_Finish_Statement));
        case TokenId::Fog: return declared<TokenId::FogIdentifier>(Parse_Fog_Statement());
        case TokenId::Rainbow: return declared<TokenId::RainbowIdentifier>(Parse_Rainbow_Statement());
        case TokenId::SlopeMap: return Value::of<TokenId::SlopeMapIdentifier>(Read_Blend_Map(Blend_Map_Type::Slope));
        case TokenId::Spline: return read_spline();
        case TokenId::Transform: return declared<TokenId::TransformIdentifier>(Parse_Transform());
        default: Push_Back_Token(); return {};
    }
}

// Only two cases need the arguments: a function is read under the declared name, and texture
// layers use the condition depth when looking for the next layer.
Value read_nesting_record(std::string_view name, std::size_t condition_depth) {
    switch (Next_Word()) {
        case TokenId::Camera:
            return declared<TokenId::CameraIdentifier>(modified(Default_Camera(), Parse_Camera_Statement));
        case TokenId::Density: return declared<TokenId::DensityIdentifier>(in_braces(Parse_Density_Body));
        case TokenId::DensityMap:
            return Value::of<TokenId::DensityMapIdentifier>(Read_Blend_Map(Blend_Map_Type::Density));
        case TokenId::Function: return read_function(name);
        case TokenId::Interior:
            // The interior starts from an empty pointer and the material below from a blank
            // record; neither takes anything from the defaults.
            return Value::of<TokenId::InteriorIdentifier>(modified(Shared<Interior>(), Parse_Interior_Statement));
        case TokenId::Material:
            return declared<TokenId::MaterialIdentifier>(modified(Material{}, Parse_Material_Statement));
        case TokenId::Media: return declared<TokenId::MediaIdentifier>(Parse_Media_Statement());
        case TokenId::Normal: return read_normal();
        case TokenId::NormalMap: return Value::of<TokenId::NormalMapIdentifier>(Read_Blend_Map(Blend_Map_Type::Normal));
        case TokenId::Pigment:
            return declared<TokenId::PigmentIdentifier>(
                modified(Default_Texture()->top_layer().pigment, Parse_Pigment_Block));
        case TokenId::PigmentMap:
            return Value::of<TokenId::PigmentMapIdentifier>(Read_Blend_Map(Blend_Map_Type::Pigment));
        case TokenId::SkySphere: return declared<TokenId::SkySphereIdentifier>(Parse_Sky_Sphere_Statement());
        case TokenId::Texture: return read_texture_layers(condition_depth);
        case TokenId::TextureMap:
            return Value::of<TokenId::TextureMapIdentifier>(Read_Blend_Map(Blend_Map_Type::Texture));
        // The word has to go back first, because the object dispatcher reads it again. If no
        // object starts there either, the result is not set, and a declaration then reports that
        // it expected a value.
        default: Push_Back_Token(); return read_object();
    }
}

}  // namespace

Value Read_Declared_Record(std::string_view name, std::size_t condition_depth) {
    // Has to exist before anything is read, since the depth taken from it at the end is meant to
    // cover the whole record.
    const NestingMeter meter;
    Value record = read_flat_record();
    // A flat record returns here, so its nesting stays as its reader left it.
    if (record.is_set()) return record;

    record = read_nesting_record(name, condition_depth);
    record.nesting = meter.depth();
    return record;
}

}  // namespace corvel
