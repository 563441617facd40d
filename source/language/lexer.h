// Cuts text into words, numbers, strings and punctuation. It knows nothing of what words mean, so it serves scenes,
// skipped branches and data files alike.
#pragma once

#include <optional>
#include <string_view>

#include "language/expressions.h"
#include "language/source_text.h"
#include "language/token.h"

namespace corvel {

// Reads past white space and comments and sets the token's ids, text, value and position. Every word comes out as an
// undeclared identifier. A string literal keeps all its backslashes, those before quotes too.
void Scan_Lexeme(Cursor& cursor, Token& token);

// Moves past white space, but not past comments.
void Skip_White_Space(Cursor& cursor);

// A shortcut for the bulk of large scenes: the rest of a vector after its '<', if it consists of nothing but signed
// numbers and commas. Otherwise the cursor stays where it is.
struct PlainVector {
    ExprValue value;
    int token_count = 0;
};
std::optional<PlainVector> Scan_Plain_Vector(Cursor& cursor);

// The signed decimal number at the start of the text, after any white space; 0 if there is none.
double Leading_Number(std::string_view text);

}  // namespace corvel
