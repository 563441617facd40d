// The stream of tokens that all parsers read. Comments, directives and macro calls are dealt with inside the stream,
// and one token can be pushed back into it.
#pragma once

#include <string_view>

#include "language/token_id.h"
#include "language/value.h"

namespace corvel {

struct Token {
    TokenId id = TokenId::EndOfFile;       // the category: FloatFunction for `sin`, `2.5` and float identifiers alike
    TokenId word_id = TokenId::EndOfFile;  // the word or mark itself; for an identifier, its kind
    bool pushed_back = false;
    std::string_view text;  // as written, a string literal without its quotes; valid until the next token is read
    double value = 0.0;     // of a float constant
    Value data;             // of a declared identifier
    const char* file_name = nullptr;
    int line = 0;  // counted from 0
};

// The token that was read last. Only the scanner changes it.
inline Token current_token;

// The slow half of Next_Token.
void Scan_Token();

inline const Token& Next_Token() {
    // A '#' or a macro's name that was read while directives were held back may be due by now.
    const bool may_be_due = current_token.id == TokenId::Hash || current_token.id == TokenId::MacroIdentifier;
    if (current_token.pushed_back && !may_be_due) {
        current_token.pushed_back = false;
    } else {
        Scan_Token();
    }
    return current_token;
}

// The next Next_Token delivers the current token again.
inline void Push_Back_Token() {
    current_token.pushed_back = true;
}

inline const Token& Peek_Token() {
    Next_Token();
    Push_Back_Token();
    return current_token;
}

}  // namespace corvel
