// The vocabulary of the scene language, for the scanner, for messages and for the editor.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "language/token_id.h"

namespace corvel {

struct ReservedWord {
    TokenId id;
    const char* word;
};

std::span<const ReservedWord> Reserved_Words();

// The word, mark or description ("float identifier") by which messages name a token.
const char* Keyword_Text(TokenId id);

// The prefix, then every reserved word, one to a line.
std::string Build_Keyword_List(std::string_view prefix);

}  // namespace corvel
