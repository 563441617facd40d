// A colour is at most one value, followed by any number of words that set single components.
#include "language/conditionals.h"
#include "language/expressions.h"
#include "language/parsing.h"

namespace corvel {
namespace {

// How many terms follow the word; 0 if it is none of the four.
int rgb_term_count(TokenId word) {
    switch (word) {
        case TokenId::Rgb: return 3;
        case TokenId::Rgbf:
        case TokenId::Rgbt: return 4;
        case TokenId::Rgbft: return 5;
        default: return 0;
    }
}

Colour read_rgb(TokenId word) {
    const ExprValue value = Evaluate_Condition(rgb_term_count(word));
    if (value.count != rgb_term_count(word)) Report_Warning(0, "Suspicious expression after %s.", Keyword_Text(word));
    Colour colour = To_Colour(value);
    if (word == TokenId::Rgbt) colour.transmit = std::exchange(colour.filter, 0.0F);
    return colour;
}

// A macro may supply the start of the colour even where directives are held back after it.
const Token& peek_past_colour_word() {
    const auto enabled = Enable_Directives();
    Accept(TokenId::Colour);
    return Peek_Token();
}

Colour read_leading_value() {
    const Token& first = peek_past_colour_word();
    if (rgb_term_count(first.word_id) > 0) return read_rgb(Next_Word());
    const bool is_keyword = first.id == TokenId::ColourKeyword || first.id == TokenId::Colour;
    return Starts_Expression(first.id) && !is_keyword ? To_Colour(Evaluate_Condition(max_terms)) : Colour{};
}

bool read_component(Colour& colour) {
    const auto read = [] { return static_cast<float>(Read_Float()); };
    switch (Next_Word()) {
        case TokenId::Red: colour.red = read(); break;
        case TokenId::Green: colour.green = read(); break;
        case TokenId::Blue: colour.blue = read(); break;
        case TokenId::Alpha: Report_Warning(155, "Keyword ALPHA discontinued. Use FILTER instead."); [[fallthrough]];
        case TokenId::Filter: colour.filter = read(); break;
        case TokenId::Transmit: colour.transmit = read(); break;
        case TokenId::Gray: break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

}  // namespace

Colour Read_Colour() {
    Colour colour = read_leading_value();
    while (read_component(colour)) {
    }
    return colour;
}

Colour To_Colour(const ExprValue& value) {
    return Make_Colour(value.terms[0], value.terms[1], value.terms[2], value.terms[3], value.terms[4]);
}

}  // namespace corvel
