// Reads the body of a user function into a syntax tree. Its grammar is not that of scene expressions: comparisons need
// no parentheses, `&` binds tighter than `|`, and there is no `!`, no `?:` and no doubled sign.
#pragma once

#include <string>

#include "function/syntax_tree.h"
#include "language/token_id.h"

namespace corvel {

// Whether a word can name a parameter or a loop variable.
bool Is_Variable_Name(TokenId word);

// Reads up to a closing parenthesis, a closing brace or a comma, and simplifies the result. `own_name` is the name of
// the function being declared, if it has one.
ExprNode Build_Function_Tree(const std::string& own_name);

}  // namespace corvel
