/*
 * Turns the string expressions of the scene language into 16-bit text. Read_String_Expression
 * takes a literal, a string identifier or a function call; for a call it looks up a reader by the
 * word, and that reader consumes the arguments between the parentheses, calling
 * Read_String_Expression again for nested strings. A literal is decoded by the current charset
 * first and unescaped afterwards. Read_C_String narrows the finished result to bytes. Errors go
 * through Report_Error, and the code after such a call relies on its not returning.
 */
#include "language/string_expressions.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/charset.h"
#include "base/number_text.h"
#include "base/text.h"
#include "language/parsing.h"

namespace corvel {
namespace {

constexpr char16_t first_non_ascii = 128;
constexpr int last_character = 0xFFFF;
constexpr char16_t replacement_character = 0xFFFD;

// Doubling a string in a loop would otherwise take all the memory there is.
constexpr std::size_t longest_string = std::size_t{1} << 27;

// The length is checked before the text grows, so a refused string costs no memory.
void append(std::u16string& text, std::u16string_view more) {
    if (text.size() + more.size() > longest_string) Report_Error("String too long.");
    text += more;
}

// The character 0 ends a string.
template <typename Text>
Text up_to_terminator(Text text) {
    // When there is no terminator, find gives npos and substr returns the whole text.
    return text.substr(0, text.find(typename Text::value_type{}));
}

std::u16string decode_ascii(std::string_view bytes) {
    std::u16string text;
    // The bytes are taken as unsigned, since a signed char above 127 would be negative and pass
    // for ASCII. Before version 350 such a byte becomes the character of the same number: 0xE9
    // gives U+00E9.
    for (const unsigned char byte : bytes) {
        const bool replace = byte >= first_non_ascii && language_version >= 350;
        if (replace) Report_Possible_Error("Non-ASCII character has been replaced by space character.");
        text.push_back(replace ? u' ' : char16_t{byte});
    }
    return text;
}

std::u16string decode_utf8(std::string_view bytes) {
    constexpr int longest_sequence = 6;
    std::u16string text;
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes.front());
        // The leading one bits of the first byte give the length of the sequence. An ASCII byte
        // has none and is raised to 1; a stray continuation byte has one and so also stands alone.
        const std::size_t length = std::clamp(std::countl_one(lead), 1, longest_sequence);
        const std::string_view sequence = bytes.substr(0, length);
        bytes.remove_prefix(sequence.size());

        // The mask keeps the payload bits of the lead byte, and every further byte adds six. For
        // E2 82 AC the length is 3 and the mask 0x0F, so the code runs 0x2, 0x82, 0x20AC.
        std::uint32_t code = length == 1 ? lead : lead & (0x7FU >> length);
        for (const char byte : sequence.substr(1)) code = code << 6 | (byte & 0x3FU);
        // A sequence cut off by the end of the text and a code above 0xFFFF each yield one
        // replacement character, because a character has only 16 bits and no surrogate pairs are
        // made.
        const bool fits = sequence.size() == length && code <= last_character;
        text.push_back(fits ? static_cast<char16_t>(code) : replacement_character);
    }
    return text;
}

std::u16string decode(std::string_view bytes) {
    if (charset == Charset::System) Report_Error("Cannot convert system specific text format to Unicode.");
    return charset == Charset::Utf8 ? decode_utf8(bytes) : decode_ascii(bytes);
}

char16_t take_hexadecimal_escape(std::u16string_view& rest) {
    constexpr std::size_t digit_count = 4;
    if (rest.size() < digit_count) Report_Error("Unexpected end of escape sequence in text string.");
    const std::string digits(rest.begin(), rest.begin() + digit_count);
    rest.remove_prefix(digit_count);
    return static_cast<char16_t>(C_Strtoul(digits.c_str(), nullptr, 16));
}

// `rest` begins after the backslash.
char16_t take_escape(std::u16string_view& rest) {
    // The two lists run in parallel, and `u` has no partner: its index, 10, equals the size of
    // `meanings`, which leads to the hexadecimal form. A new letter must go before `u`, with its
    // meaning at the same index.
    constexpr std::u16string_view letters = u"\\'\"abfnrtvu";
    constexpr std::u16string_view meanings = u"\\'\"\a\b\f\n\r\t\v";
    const std::size_t index = rest.empty() ? letters.npos : letters.find(rest.front());
    if (index == letters.npos) Report_Error("Illegal escape sequence in string.");
    rest.remove_prefix(1);
    return index < meanings.size() ? meanings[index] : take_hexadecimal_escape(rest);
}

std::u16string unescape(std::u16string_view rest, Escapes escapes) {
    std::u16string text;
    while (!rest.empty()) {
        const char16_t character = rest.front();
        rest.remove_prefix(1);
        // A quote can be in a literal only behind a backslash, which is therefore dropped even where others are kept.
        const bool escaped = character == u'\\' && (escapes == Escapes::Interpret || rest.starts_with(u'"'));
        text.push_back(escaped ? take_escape(rest) : character);
    }
    return text;
}

struct NumberFormat {
    int width = 0;      // negative: padded with zeros
    int precision = 0;  // negative: the default of six decimals
};

NumberFormat read_number_format() {
    NumberFormat format;
    // The bounds limit the padding and digits that String_Printf has to produce, and they make it
    // possible to negate the width without overflow. A negative precision needs no bound, as it
    // selects the default.
    format.width = Read_Int();
    Skip_Optional_Comma();
    format.precision = Read_Int();
    constexpr int most = static_cast<int>(longest_string);
    if (format.width < -most || format.width > most || format.precision > most) Report_Error("String too long.");
    return format;
}

std::u16string format_number(double value, const NumberFormat& format) {
    value = Without_Signed_Nan(value);
    // A negative width is passed as its magnitude with the 0 flag: width -8 and precision 2 print
    // 3.14159 as 00003.14.
    const std::string text = format.width < 0 ? String_Printf("%0*.*f", -format.width, format.precision, value)
                                              : String_Printf("%*.*f", format.width, format.precision, value);
    return {text.begin(), text.end()};
}

// The functions below read what stands between the parentheses.

std::u16string read_str(Escapes) {
    const double value = Read_Float();
    Skip_Optional_Comma();
    return format_number(value, read_number_format());
}

std::u16string read_vstr(Escapes escapes) {
    // A count outside the range is adjusted silently, so 1 gives two terms; the upper bound keeps
    // the index below within max_terms.
    const int count = std::clamp(Read_Int(), 2, max_terms);
    Skip_Optional_Comma();
    const ExprValue vector = Read_Any_Expression();
    Skip_Optional_Comma();
    const std::u16string separator = Read_String_Expression(escapes);
    Skip_Optional_Comma();
    const NumberFormat format = read_number_format();

    std::u16string text;
    for (int index = 0; index < count; ++index) {
        if (index > 0) append(text, separator);
        append(text, format_number(vector.terms[index], format));
    }
    return text;
}

std::u16string read_concat(Escapes escapes) {
    std::u16string text = Read_String_Expression(escapes);
    // The closing parenthesis is only peeked at, because Read_String_Expression expects it after
    // the reader returns.
    while (Peek_Word() != TokenId::RightParen) {
        Skip_Optional_Comma();
        append(text, Read_String_Expression(escapes));
    }
    return text;
}

std::u16string read_chr(Escapes) {
    const double value = Read_Float();
    // Written as a negated range so that a NaN, which fails every comparison, is refused too. The
    // fraction is cut off afterwards: 65535.9 is accepted as 65535, and -0.5 becomes 0, which
    // gives an empty string.
    if (!(value > -1.0 && value < last_character + 1.0)) {
        Report_Error("Value %.0f cannot be used in chr(...).", Without_Signed_Nan(std::trunc(value)));
    }
    return up_to_terminator(std::u16string(1, static_cast<char16_t>(value)));
}

std::u16string read_substr(Escapes escapes) {
    const std::u16string text = Read_String_Expression(escapes);
    Skip_Optional_Comma();
    const double start = std::trunc(Read_Float());
    Skip_Optional_Comma();
    const double length = std::trunc(Read_Float());
    // Positions count from 1: start 2 and length 3 in "abcdef" give "bcd". A start one past the
    // end is allowed with length 0 and gives an empty string. The negation refuses NaN here as
    // well.
    if (!(start >= 1.0 && length >= 0.0 && start + length - 1.0 <= static_cast<double>(text.size()))) {
        Report_Error("Illegal parameters in substr.");
    }
    return text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(length));
}

// Characters from 128 up are left as they are, and one warning covers the whole string however
// many there are.
std::u16string change_case(std::u16string text, char (*change)(char), const char* function) {
    bool all_ascii = true;
    for (char16_t& character : text) {
        if (character < first_non_ascii) {
            character = static_cast<char16_t>(change(static_cast<char>(character)));
        } else {
            all_ascii = false;
        }
    }
    if (!all_ascii) Report_Warning(0, "Non-ASCII charcater in string, %s may not work as expected.", function);
    return text;
}

std::u16string read_strupr(Escapes escapes) {
    return change_case(Read_String_Expression(escapes), To_Upper, "strupr");
}

std::u16string read_strlwr(Escapes escapes) {
    return change_case(Read_String_Expression(escapes), To_Lower, "strlwr");
}

using StringFunction = std::u16string (*)(Escapes);

// Both Starts_String and Read_String_Expression ask this function, so a new string function needs
// only its reader and a case here.
StringFunction string_function(TokenId word) {
    switch (word) {
        case TokenId::Chr: return read_chr;
        case TokenId::Concat: return read_concat;
        case TokenId::Str: return read_str;
        case TokenId::Strlwr: return read_strlwr;
        case TokenId::Strupr: return read_strupr;
        case TokenId::Substr: return read_substr;
        case TokenId::Vstr: return read_vstr;
        default: return nullptr;
    }
}

}  // namespace

bool Starts_String(TokenId id) {
    return id == TokenId::StringLiteral || id == TokenId::StringIdentifier || string_function(id) != nullptr;
}

std::u16string Read_String_Expression(Escapes escapes) {
    const TokenId word = Next_Word();
    // The literal is converted before another token is read, since the token's text is valid only
    // until then.
    if (word == TokenId::StringLiteral) return Convert_String_Literal(current_token.text, escapes);
    if (word == TokenId::StringIdentifier) return *current_token.data.as<TokenId::StringIdentifier>();

    const StringFunction read_arguments = string_function(word);
    if (!read_arguments) Report_Expected_Text("string expression");
    // Arguments can contain further string functions, so the recursion goes as deep as the scene
    // nests them.
    Check_Stack_Room();
    Expect(TokenId::LeftParen);
    std::u16string text = read_arguments(escapes);
    Expect(TokenId::RightParen);
    return text;
}

std::string Read_C_String(Escapes escapes) {
    std::string bytes;
    for (const char16_t character : Read_String_Expression(escapes)) {
        // Before version 350 only the low byte is kept, so U+00E9 becomes 0xE9 but U+0100 becomes
        // 0, which ends the result below.
        bytes.push_back(character < first_non_ascii || language_version < 350 ? static_cast<char>(character) : ' ');
    }
    return up_to_terminator(std::move(bytes));
}

std::u16string Convert_String_Literal(std::string_view text, Escapes escapes) {
    text = up_to_terminator(text);
    return text.empty() ? std::u16string() : up_to_terminator(unescape(decode(text), escapes));
}

double Without_Signed_Nan(double value) {
    // std::abs clears the sign bit of a NaN; other values, negative ones and -0.0 included, pass
    // unchanged.
    return std::isnan(value) ? std::abs(value) : value;
}

}  // namespace corvel
