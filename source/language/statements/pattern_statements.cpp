#include "language/statements/pattern_statements.h"

#include "language/parsing.h"
#include "language/statements/pattern_target.h"

namespace corvel {
namespace {

// After these a further pattern keyword is accepted, and replaces them.
bool may_be_replaced(Pattern_Type type) {
    return type == Pattern_Type::UVMapping || type == Pattern_Type::Slope || type == Pattern_Type::PigmentPattern;
}

void check_map(const PatternTarget& target) {
    const TPattern& pattern = target.pattern;
    // A colour or slope map inherited from an identifier is nothing to average.
    if (pattern.type == Pattern_Type::Average &&
        (!pattern.blend_map || pattern.blend_map->type != target.item_type())) {
        Report_Error("Average must have map.");
    }
    if (target.owner == PatternOwner::Texture && pattern.type != Pattern_Type::Plain && !pattern.blend_map) {
        Report_Error("Patterned texture must have texture_map.");
    }
}

void parse_body(const PatternTarget& target) {
    // A blob's texture is finished as soon as the blob is read, yet a copy of the blob may go on to change it.
    target.pattern.flags.clear(PatternFlag::POST_DONE);
    while (Parse_Pattern_Keyword(target) && may_be_replaced(target.pattern.type)) continue;
    if (target.owner == PatternOwner::Normal) {
        Skip_Optional_Comma();
        target.normal().amount = Read_Optional_Float(target.normal().amount);
    }
    while (Parse_Pattern_Modifier(target)) continue;
    check_map(target);
}

}  // namespace

void Parse_Pattern_Body(Pigment& pigment) {
    parse_body({pigment, PatternOwner::Pigment});
}

void Parse_Pattern_Body(TNormal& normal) {
    parse_body({normal, PatternOwner::Normal});
}

void Parse_Pattern_Body(Texture& texture) {
    parse_body({texture, PatternOwner::Texture});
}

void Parse_Density_Pattern(Pigment& density) {
    parse_body({density, PatternOwner::Density});
}

void Parse_Pattern_Function(TPattern& pattern) {
    parse_body({pattern, PatternOwner::Function});
}

void Require_Owner(const PatternTarget& target, PatternOwner owner, const char* statement) {
    if (target.owner != owner) Report_Keyword_Only_In(Keyword_Text(current_token.word_id), statement);
}

}  // namespace corvel
