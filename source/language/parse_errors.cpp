/*
 * Words the parser's standard complaints and shows where in the scene text they arose. The reports
 * of something expected all end in Report_Found_Instead, which adds a description of the current
 * token and does not return. The location functions print the file and line to a stream, and the
 * one for errors also quotes the text just read and tells the front end.
 */
#include "language/parse_errors.h"

#include <string>

#include "base/engine_stage.h"
#include "base/frontend_hooks.h"
#include "base/scene_position.h"
#include "base/streams.h"
#include "language/parsing.h"
#include "language/tokenizer.h"

namespace corvel {
namespace {

std::optional<ScenePosition> print_position(Stream stream) {
    const Cursor& cursor = Input_Cursor();
    if (!cursor.source) return std::nullopt;
    // Cursor lines count from 0 and messages from 1, so a cursor line of 41 is printed as 42.
    ScenePosition position{cursor.source->name, cursor.line + 1};
    Stream_Printf(stream, "File: %s  Line: %d\n", position.file.c_str(), position.line);
    return position;
}

std::string describe(const Token& token) {
    switch (token.id) {
        case TokenId::FloatFunction:
        case TokenId::VectorFunction:
        case TokenId::ColourKeyword:
            // These ids each cover a whole group of words; word_id tells which one was written.
            return String_Printf("%s '%s'", Keyword_Text(token.id), Keyword_Text(token.word_id));
        case TokenId::UndeclaredIdentifier:
            // The copy supplies the closing zero byte that %s needs, and it lives until the
            // formatting is done.
            return String_Printf("%s '%s'", Keyword_Text(token.id), std::string(token.text).c_str());
        default: return Keyword_Text(token.id);
    }
}

}  // namespace

std::optional<ScenePosition> Report_Warning_Location() {
    return print_position(Stream::Warning);
}

std::optional<ScenePosition> Report_Error_Location() {
    std::optional<ScenePosition> position = print_position(Stream::Fatal);
    // Without a source there is nothing to quote, and Echo_Before would follow a null pointer.
    if (!position) return position;

    const Echo echo = Echo_Before(Input_Cursor());
    Frontend_Parse_Error_Location(position->file, position->line, echo.current, static_cast<int>(echo.current.size()),
                                  current_token.text);
    Stream_Write(Stream::Fatal, echo.previous);
    // The quoted text stops at the cursor, so the marker stands right after the last character
    // read. Just after a line break the current line is empty and the marker stands alone.
    Stream_Write(Stream::Fatal, std::string(echo.current) + " <----ERROR\n");
    return position;
}

void Report_Found_Instead(const char* text, const char* name) {
    // Set first, since Report_Error does not come back.
    engine_stage = STAGE_PARSE_EXPECTED;
    Report_Error("%s '%s', %s found instead", text, name, describe(current_token).c_str());
}

void Report_Expected_Token(TokenId id) {
    Report_Expected_Text(Keyword_Text(id));
}

void Report_Expected_Text(const char* expected) {
    Report_Found_Instead("Expected", expected);
}

void Report_Keyword_Only_In(const char* keyword, const char* statement) {
    Report_Error("Keyword '%s' can only be used in a %s statement.", keyword, statement);
}

void Report_Keyword_Not_With(const char* keyword, const char* what) {
    Report_Error("Keyword '%s' cannot be used with %s.", keyword, what);
}

void Warn_Statement_Placement(TokenId found, TokenId statement) {
    if (language_version > 150) return;
    Report_Warning(0, "Found '%s' that should be in '%s' statement.", Keyword_Text(found), Keyword_Text(statement));
}

void Warn_Global_Setting_Placement() {
    if (language_version < 300) return;
    Report_Warning(0, "'%s' should be in 'global_settings{...}' statement.", std::string(current_token.text).c_str());
}

// The flag only chooses between "is not" and "may not be"; unlike the placement warnings, this one
// does not look at the language version.
void Warn_Old_Syntax(bool certainly_incompatible, const char* text) {
    Report_Warning(0,
                   "%s\n  Use of this syntax %s backwards compatable with earlier versions of Corvel.\n"
                   "  The #version directive or +MV switch will not help.",
                   text, certainly_incompatible ? "is not" : "may not be");
}

}  // namespace corvel
