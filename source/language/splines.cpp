/*
 * Builds one spline from an optional declared spline, any type words and then pairs of parameter
 * and value, ending at the first token that can't begin a number.
 */
#include "language/splines.h"

#include <algorithm>
#include <optional>

#include "language/parsing.h"

namespace corvel {
namespace {

std::optional<SplineType> accept_spline_type() {
    switch (Next_Word()) {
        case TokenId::LinearSpline: return SplineType::Linear;
        case TokenId::QuadraticSpline: return SplineType::Quadratic;
        case TokenId::NaturalSpline: return SplineType::Natural;
        case TokenId::CubicSpline: return SplineType::Cubic;
        default: Push_Back_Token(); return std::nullopt;
    }
}

}  // namespace

Spline Read_Spline() {
    Spline spline;
    // Entries read below join those of the declared spline, and a type word after it replaces its
    // type.
    if (const auto declared = Accept_Identifier<TokenId::SplineIdentifier>()) spline = *declared;
    while (const std::optional<SplineType> type = accept_spline_type()) spline.type = *type;

    while (Starts_Float(Peek_Token().id)) {
        const double parameter = Read_Float();
        Skip_Optional_Comma();
        const ExprValue value = Evaluate_Condition(2);
        Skip_Optional_Comma();
        // The widest value counts: terms of 2 and then 4 raise it to at least 4, and a narrower
        // one never lowers it.
        spline.term_count = std::max(spline.term_count, value.count);
        Add_Spline_Entry(spline, parameter, value.terms);
    }
    if (spline.entries.empty()) Report_Error("Spline must have at least one entry.");
    return spline;
}

}  // namespace corvel
