// What an identifier can stand for. Records are held by shared pointer and never changed once declared, so values are
// cheap to copy; a statement that starts from a declared record makes its own copy of it.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

#include "base/memory.h"
#include "language/token_id.h"
#include "math/colour.h"
#include "math/vector.h"

namespace corvel {

struct Blend_Map;
struct Camera;
struct Finish;
struct Fog;
struct FunctionEntry;
struct Interior;
struct Macro;
struct Material;
struct Media;
struct Pigment;
struct Rainbow;
struct SceneObject;
struct Sky_Sphere;
struct Spline;
struct SymbolArray;
struct Texture;
struct TNormal;
struct Transform;
struct UserFile;

// Several kinds of identifier hold the same type of record; the kind makes each an alternative of its own.
template <TokenId Kind, typename Content>
struct Holding {
    static constexpr TokenId kind = Kind;
    Content content;
};

template <typename... Alternatives>
struct KindedVariant {
    using Variant = std::variant<Alternatives...>;
    static constexpr TokenId kinds[sizeof...(Alternatives)] = {Alternatives::kind...};

    static constexpr std::size_t index_of(TokenId kind) {
        std::size_t index = 0;
        while (kinds[index] != kind) ++index;
        return index;
    }
};

// clang-format off
using ValueKinds = KindedVariant<
    Holding<TokenId::UndeclaredIdentifier,     std::monostate>,
    Holding<TokenId::FloatIdentifier,          double>,
    Holding<TokenId::UvVectorIdentifier,       UVVector>,
    Holding<TokenId::VectorIdentifier,         Vector3>,
    Holding<TokenId::Vector4Identifier,        Vector4>,
    Holding<TokenId::ColourIdentifier,         Colour>,
    Holding<TokenId::StringIdentifier,         Shared<std::u16string>>,
    Holding<TokenId::ObjectIdentifier,         Shared<SceneObject>>,
    Holding<TokenId::CameraIdentifier,         Shared<Camera>>,
    Holding<TokenId::TransformIdentifier,      Shared<Transform>>,
    Holding<TokenId::TextureIdentifier,        Shared<Texture>>,
    Holding<TokenId::PigmentIdentifier,        Shared<Pigment>>,
    Holding<TokenId::DensityIdentifier,        Shared<Pigment>>,
    Holding<TokenId::NormalIdentifier,         Shared<TNormal>>,
    Holding<TokenId::FinishIdentifier,         Shared<Finish>>,
    Holding<TokenId::MaterialIdentifier,       Shared<Material>>,
    Holding<TokenId::InteriorIdentifier,       Shared<Interior>>,
    Holding<TokenId::MediaIdentifier,          Shared<Media>>,
    Holding<TokenId::FogIdentifier,            Shared<Fog>>,
    Holding<TokenId::RainbowIdentifier,        Shared<Rainbow>>,
    Holding<TokenId::SkySphereIdentifier,      Shared<Sky_Sphere>>,
    Holding<TokenId::ColourMapIdentifier,      Shared<Blend_Map>>,
    Holding<TokenId::PigmentMapIdentifier,     Shared<Blend_Map>>,
    Holding<TokenId::NormalMapIdentifier,      Shared<Blend_Map>>,
    Holding<TokenId::SlopeMapIdentifier,       Shared<Blend_Map>>,
    Holding<TokenId::TextureMapIdentifier,     Shared<Blend_Map>>,
    Holding<TokenId::DensityMapIdentifier,     Shared<Blend_Map>>,
    Holding<TokenId::FunctionIdentifier,       Shared<FunctionEntry>>,
    Holding<TokenId::VectorFunctionIdentifier, Shared<FunctionEntry>>,
    Holding<TokenId::SplineIdentifier,         Shared<Spline>>,
    Holding<TokenId::ArrayIdentifier,          Shared<SymbolArray>>,
    Holding<TokenId::MacroIdentifier,          Shared<Macro>>,
    Holding<TokenId::FileIdentifier,           Shared<UserFile>>>;
// clang-format on

// The type that an identifier of this kind holds.
template <TokenId Kind>
using ContentOf = decltype(std::variant_alternative_t<ValueKinds::index_of(Kind), ValueKinds::Variant>::content);

// Whether a token with this word id is an identifier that has a value.
constexpr bool Is_Declared_Kind(TokenId word) {
    for (const TokenId kind : ValueKinds::kinds) {
        if (kind == word) return kind != TokenId::UndeclaredIdentifier;
    }
    return false;
}

class Value {
public:
    template <TokenId Kind>
    static Value of(ContentOf<Kind> content) {
        Value value;
        value.held_ = Holding<Kind, ContentOf<Kind>>{std::move(content)};
        return value;
    }

    TokenId kind() const { return ValueKinds::kinds[held_.index()]; }
    bool is_set() const { return held_.index() != 0; }

    // The value must be of this kind.
    template <TokenId Kind>
    const ContentOf<Kind>& as() const {
        return std::get<Holding<Kind, ContentOf<Kind>>>(held_).content;
    }

    // How many blocks deep the record would be if it were written out in full. A loop can wrap a declaration in itself
    // again and again, and everything that walks the result does so recursively.
    int nesting = 0;

private:
    ValueKinds::Variant held_;
};

}  // namespace corvel
