/*
 * Cuts the source text into lexemes: numbers, words, string literals and marks. White space and
 * comments are skipped first, and the cursor carries the position and line from one call to the
 * next. Words all come out as undeclared identifiers, with no keyword told apart here. The scans
 * look ahead without testing for the end, so they need a zero byte there, which stops every loop
 * over spaces, digits or word characters. Vectors of plain numbers have a shortcut that reads them
 * in one go or leaves the cursor untouched.
 */
#include "language/lexer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "base/messages.h"
#include "base/number_text.h"
#include "base/text.h"

namespace corvel {
namespace {

constexpr std::ptrdiff_t longest_lexeme = 255;
constexpr char end_of_file_mark = 26;

constexpr bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr auto word_characters = [] {
    std::array<bool, 256> table{};
    for (char c = 'a'; c <= 'z'; ++c) table[c] = table[To_Upper(c)] = true;
    for (char c = '0'; c <= '9'; ++c) table[c] = true;
    table['_'] = true;
    return table;
}();

constexpr bool is_word_character(char c) {
    // A char may be negative, which would index before the table, hence the cast.
    return word_characters[static_cast<unsigned char>(c)];
}

// EndOfFile for a character that is no mark.
constexpr auto marks = [] {
    using enum TokenId;
    constexpr std::pair<char, TokenId> rows[] = {
        {'!', Exclamation}, {'#', Hash},        {'$', Dollar},     {'%', Percent},      {'&', Ampersand},
        {'\'', Apostrophe}, {'(', LeftParen},   {')', RightParen}, {'*', Star},         {'+', Plus},
        {',', Comma},       {'-', Minus},       {'.', Period},     {'/', Slash},        {':', Colon},
        {';', Semicolon},   {'<', LeftAngle},   {'=', Equals},     {'>', RightAngle},   {'?', Question},
        {'@', AtSign},      {'[', LeftBracket}, {'\\', Backslash}, {']', RightBracket}, {'^', Caret},
        {'`', BackQuote},   {'{', LeftBrace},   {'|', Bar},        {'}', RightBrace},   {'~', Tilde},
    };
    std::array<TokenId, 256> table{};
    table.fill(EndOfFile);
    for (const auto& [character, id] : rows) table[character] = id;
    return table;
}();

void skip_line_comment(Cursor& cursor) {
    // Stops in front of the line break, so that Skip_White_Space counts the line.
    cursor.at = std::find_if(cursor.at, cursor.source->end(), [](char c) { return c == '\n' || c == '\r'; });
}

void skip_block_comment(Cursor& cursor) {
    std::size_t depth = 0;
    do {
        const char* const at = cursor.at;
        if (at == cursor.source->end()) Report_Error("No */ closing comment found.");
        if (at[0] == '/' && at[1] == '*') {
            ++depth;
            cursor.at += 2;
        } else if (at[0] == '*' && at[1] == '/') {
            --depth;
            cursor.at += 2;
        } else {
            cursor.line += at[0] == '\n';
            ++cursor.at;
        }
    } while (depth > 0);
}

void skip_to_lexeme(Cursor& cursor) {
    for (;;) {
        Skip_White_Space(cursor);
        const char* const at = cursor.at;
        if (at[0] == '/' && at[1] == '/') {
            skip_line_comment(cursor);
        } else if (at[0] == '/' && at[1] == '*') {
            skip_block_comment(cursor);
        } else if (at[0] == end_of_file_mark || (at[0] == '\0' && at != cursor.source->end())) {
            // Stray zero bytes within the text are passed over, but not the one at the end, or the
            // cursor would leave the source.
            ++cursor.at;
        } else {
            return;
        }
    }
}

bool starts_number(const char* at) {
    return Is_Digit(at[0]) || (at[0] == '.' && Is_Digit(at[1]));
}

double convert_decimal(const char* first, const char* last) {
    double value = 0.0;
    Read_Decimal(first, last, value);
    return value;
}

// An exponent letter and its sign belong to the number even when no digit follows.
double scan_number(const char*& position) {
    // Up to this many digits and the matching power of ten are exact doubles, so one division rounds correctly.
    constexpr int exact_digits = 15;
    static constexpr double powers_of_ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

    const char* const first = position;
    const char* at = first;
    std::uint64_t digits = 0;
    const auto scan_digits = [&] {
        const char* const start = at;
        // May wrap round in a long number, and takes in exponent digits too; in both cases the sum
        // is not used, as the text is converted instead.
        for (; Is_Digit(*at); ++at) digits = digits * 10 + static_cast<unsigned>(*at - '0');
        return at - start;
    };

    const std::ptrdiff_t whole_digits = scan_digits();
    std::ptrdiff_t decimals = 0;
    if (*at == '.') {
        ++at;
        decimals = scan_digits();
    }
    const bool has_exponent = *at == 'e' || *at == 'E';
    if (has_exponent) {
        ++at;
        if (*at == '+' || *at == '-') ++at;
        scan_digits();
    }
    position = at;
    if (has_exponent || whole_digits + decimals > exact_digits) return convert_decimal(first, at);
    // For `12.50` this is 1250 / 100 = 12.5. At most 15 digits get here, so the sum fits and
    // `decimals` stays within the table.
    return static_cast<double>(static_cast<std::int64_t>(digits)) / powers_of_ten[decimals];
}

// Gives the raw text between the quotes, with its escapes unresolved. An escaped quote does not
// end the literal.
std::string_view scan_string_literal(Cursor& cursor) {
    const auto take = [&cursor] {
        if (cursor.at == cursor.source->end()) Report_Error("No end quote for string.");
        return *cursor.at++;
    };

    const char* const first = ++cursor.at;
    std::ptrdiff_t length = 0;
    for (char c = take(); c != '"'; c = take()) {
        ++length;
        if (c == '\\') {
            const char escaped = take();
            if (escaped == '\n' || escaped == '\r') Report_Error("Unterminated string literal.");
            // An escaped quote counts as one character, any other escape as two: `a\"b\n` has
            // length 5.
            if (escaped != '"') ++length;
        }
        if (length > longest_lexeme) Report_Error("String too long.");
    }
    return {first, cursor.at - 1};
}

TokenId with_equals_sign(TokenId mark) {
    switch (mark) {
        case TokenId::Exclamation: return TokenId::NotEqual;
        case TokenId::LeftAngle: return TokenId::LessOrEqual;
        case TokenId::RightAngle: return TokenId::GreaterOrEqual;
        default: return mark;
    }
}

TokenId scan_mark(Cursor& cursor) {
    // The cursor does not move at the end, so further calls give EndOfFile again. Past this test,
    // EndOfFile from the table can only mean an illegal character.
    if (cursor.at == cursor.source->end()) return TokenId::EndOfFile;

    const auto character = static_cast<unsigned char>(*cursor.at++);
    const TokenId mark = marks[character];
    if (mark == TokenId::EndOfFile) Report_Error("Illegal character in input file, value is %02x.", character);
    // An unchanged result means that the mark does not combine with `=`; thus `==` is read as two
    // Equals marks.
    if (*cursor.at != '=' || with_equals_sign(mark) == mark) return mark;
    ++cursor.at;
    return with_equals_sign(mark);
}

}  // namespace

void Skip_White_Space(Cursor& cursor) {
    const char* at = cursor.at;
    int line = cursor.line;
    // Only '\n' counts, so a line break of '\r' and '\n' is one line.
    for (; is_space(*at); ++at) line += *at == '\n';
    cursor.at = at;
    cursor.line = line;
}

void Scan_Lexeme(Cursor& cursor, Token& token) {
    // Must come before the line is noted, so that the token gets the line it starts on.
    skip_to_lexeme(cursor);
    token.file_name = cursor.source->name.c_str();
    token.line = cursor.line;

    const char* const first = cursor.at;
    // Tested before words, because digits are word characters too: `2x` is the number 2 and then
    // the word x.
    if (starts_number(first)) {
        token.value = scan_number(cursor.at);
        token.id = TokenId::FloatFunction;
        token.word_id = TokenId::FloatConstant;
    } else if (is_word_character(*first)) {
        const char* at = first + 1;
        while (is_word_character(*at)) ++at;
        cursor.at = at;
        token.id = token.word_id = TokenId::UndeclaredIdentifier;
    } else if (*first == '"') {
        token.text = scan_string_literal(cursor);
        token.id = token.word_id = TokenId::StringLiteral;
        return;
    } else {
        token.id = token.word_id = scan_mark(cursor);
    }
    token.text = {first, cursor.at};
    if (cursor.at - first > longest_lexeme) Report_Error("String too long.");
}

// Expects the cursor behind the opening `<` and takes two to five constants, each with an optional
// minus directly before it. Anything else, even a comment, gives nothing, and the caller's cursor
// has not moved, so the text can still be read token by token.
std::optional<PlainVector> Scan_Plain_Vector(Cursor& cursor) {
    Cursor ahead = cursor;
    PlainVector vector;
    for (int count = 1; count <= max_terms; ++count) {
        Skip_White_Space(ahead);
        const bool negative = *ahead.at == '-';
        ahead.at += negative;
        const char* const first = ahead.at;
        if (!starts_number(first)) break;
        const double magnitude = scan_number(ahead.at);
        if (ahead.at - first > longest_lexeme) break;
        vector.value.terms[count - 1] = negative ? -magnitude : magnitude;
        // Counts the tokens that ordinary reading would have taken: the number, the mark after it
        // and a minus if there is one. `1, -2, 3>` adds 2 + 3 + 2 = 7.
        vector.token_count += negative ? 3 : 2;

        Skip_White_Space(ahead);
        const char mark = *ahead.at++;
        // A `>` directly before `=` would be the mark `>=`, so it does not close the vector here.
        if (mark == '>' && count > 1 && *ahead.at != '=') {
            vector.value.count = count;
            cursor = ahead;
            return vector;
        }
        if (mark != ',') break;
    }
    return std::nullopt;
}

double Leading_Number(std::string_view text) {
    // A view need not end in a zero byte, which scan_number relies on, hence the copy. Text after
    // the number is ignored: `  -12.5abc` gives -12.5, and text that does not start with a number
    // gives 0.
    const std::string terminated(std::ranges::find_if_not(text, is_space), text.end());
    const char* at = terminated.c_str();
    const bool negative = *at == '-';
    if (negative || *at == '+') ++at;
    if (!starts_number(at)) return 0.0;
    const double magnitude = scan_number(at);
    return negative ? -magnitude : magnitude;
}

}  // namespace corvel
