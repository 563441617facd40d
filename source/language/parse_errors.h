// The standard complaints of the parsers. Any other fatal parse error is a plain Report_Error, which adds the position.
#pragma once

#include "language/token_id.h"

namespace corvel {

// "<text> '<name>', <the current token> found instead"
[[noreturn]] void Report_Found_Instead(const char* text, const char* name);
[[noreturn]] void Report_Expected_Token(TokenId id);
[[noreturn]] void Report_Expected_Text(const char* expected);

[[noreturn]] void Report_Keyword_Only_In(const char* keyword, const char* statement);
[[noreturn]] void Report_Keyword_Not_With(const char* keyword, const char* what);

// For scenes up to version 1.5: `found` belongs inside a `statement` block.
void Warn_Statement_Placement(TokenId found, TokenId statement);

// From version 3.0 on: the current token belongs in global_settings.
void Warn_Global_Setting_Placement();

void Warn_Old_Syntax(bool certainly_incompatible, const char* text);

}  // namespace corvel
