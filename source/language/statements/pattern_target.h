// What the files of the pattern parser share: the record being filled, and the readers of a pattern's pieces.
#pragma once

#include "language/token_id.h"
#include "surface/normal.h"
#include "surface/pigment.h"

namespace corvel {

// The statement that a pattern stands in, which decides the keywords it may use.
enum class PatternOwner { Pigment, Normal, Texture, Density, Function };

struct PatternTarget {
    TPattern& pattern;
    PatternOwner owner;

    bool has_colours() const { return owner == PatternOwner::Pigment || owner == PatternOwner::Density; }

    // Each is valid only for an owner of that kind.
    Pigment& pigment() const { return static_cast<Pigment&>(pattern); }
    TNormal& normal() const { return static_cast<TNormal&>(pattern); }

    Blend_Map_Type item_type() const {
        switch (owner) {
            case PatternOwner::Normal: return Blend_Map_Type::Normal;
            case PatternOwner::Texture: return Blend_Map_Type::Texture;
            case PatternOwner::Density: return Blend_Map_Type::Density;
            default: return Blend_Map_Type::Pigment;
        }
    }
};

// Each reads one keyword with its values; false, with nothing read, when the next token is none of its own.
bool Parse_Pattern_Keyword(const PatternTarget& target);
bool Parse_Pattern_Modifier(const PatternTarget& target);

// A fatal error, naming the current keyword and `statement`, unless the pattern has this owner.
void Require_Owner(const PatternTarget& target, PatternOwner owner, const char* statement);

}  // namespace corvel
