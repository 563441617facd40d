// Everything a statement parser needs: tokens, expressions, strings, braces and the standard errors.
//
// A statement is its braces around a loop over its keywords; statements/radiosity_settings.cpp is a plain example.
// The arguments of one call are evaluated in no fixed order, so read values in separate statements.
#pragma once

#include "base/language_version.h"
#include "base/messages.h"
#include "language/expressions.h"
#include "language/parse_errors.h"
#include "language/reserved_words.h"
#include "language/string_expressions.h"
#include "language/token.h"

namespace corvel {

// For a switch over keywords.
inline TokenId Next_Word() {
    return Next_Token().word_id;
}

inline TokenId Peek_Word() {
    return Peek_Token().word_id;
}

// Reads the next token only if it is this word, mark or kind of identifier.
inline bool Accept(TokenId word) {
    if (Next_Word() == word) return true;
    Push_Back_Token();
    return false;
}

inline void Expect(TokenId word) {
    if (Next_Word() != word) Report_Expected_Token(word);
}

inline void Skip_Optional_Comma() {
    Accept(TokenId::Comma);
}

// Call it right after the keyword that opens the block: errors about either brace name that keyword. It also bounds
// the depth of recursion for every statement that has braces.
void Expect_Open_Brace();
void Expect_Open_Brace(TokenId keyword);  // for a caller that has already looked past the keyword
void Expect_Close_Brace();

// These stand in for the braces around a record that is nested in another without any.
void Enter_Nested_Record();
void Leave_Nested_Record();

// For recursion on scene text that passes through no braces: a fatal error when the stack is about to run out.
void Check_Stack_Room();

// Counts the current identifier's record as part of the block being read.
void Note_Identifier_Nesting();

// What the current token holds; it must be an identifier of this kind. A record is shared with the identifier, so
// copy it before changing it.
template <TokenId Kind>
ContentOf<Kind> Token_Value() {
    Note_Identifier_Nesting();
    return current_token.data.as<Kind>();
}

// Reads the next token only if it is an identifier of this kind, and gives its record; else null.
//     if (const auto declared = Accept_Identifier<TokenId::FinishIdentifier>()) finish = *declared;
template <TokenId Kind>
ContentOf<Kind> Accept_Identifier() {
    return Accept(Kind) ? Token_Value<Kind>() : nullptr;
}

// Fatal unless the file being read has declared this version (times 100) of the edition's extensions, or a later one.
void Require_Edition_Version(int minimum);

}  // namespace corvel
