/*
 * Carries out the scene's file directives on shared UserFile records, each of which holds either a
 * source text with a cursor or an output stream. Reading lends the file's cursor to the tokenizer
 * for one value and the token after it, then gives the scene its own position back. Writing turns
 * each item into text and sends it to the stream. Output files are also listed in
 * files_being_written, so that those the scene leaves open can be closed at its end.
 */
#include "language/user_files.h"

#include <algorithm>
#include <string>

#include "base/file_stream.h"
#include "language/declarations.h"
#include "language/lexer.h"
#include "language/parsing.h"
#include "language/tokenizer.h"

namespace corvel {

struct UserFile {
    Name* identifier = nullptr;
    std::string name;

    Owned<SourceText> text;  // of a file opened for reading
    Cursor cursor;

    OutputStreamPtr output;  // of a file opened for writing or appending
    // A count, not a flag: working out an item can call a macro that writes to the same file
    // again.
    int writes_under_way = 0;
    bool close_requested = false;
};

namespace {

// Shares ownership, so an output file outlives its identifier until close_output takes it off the
// list.
Array<Shared<UserFile>> files_being_written;

[[noreturn]] void report_write_failure(const UserFile& file) {
    Report_Error("Cannot write to user file %s.", file.name.c_str());
}

void close_output(UserFile& file) {
    // Moving the stream out first leaves `output` null, which marks the file as closed for later
    // calls.
    const OutputStreamPtr output = std::move(file.output);
    Forget_Include_Files();
    if (!FileStream_Close(*output)) report_write_failure(file);
    // Comes last because it may give up the last share of the file.
    std::erase_if(files_being_written, [&file](const Shared<UserFile>& open) { return open.get() == &file; });
}

bool open_for_reading(UserFile& file) {
    file.text = Load_Source_Text(file.name, FileKind::UserData);
    if (file.text) file.cursor = Start_Of(*file.text);
    return file.text != nullptr;
}

bool open_for_writing(const Shared<UserFile>& file, bool append) {
    file->output = New_Output_Stream(file->name, FileKind::UserData, append);
    if (!file->output) return false;
    // A remembered include file may be the one that is now being overwritten or extended.
    Forget_Include_Files();
    files_being_written.push_back(file);
    return true;
}

Shared<UserFile> read_file_argument() {
    Expect(TokenId::LeftParen);
    Expect(TokenId::FileIdentifier);
    return Token_Value<TokenId::FileIdentifier>();
}

// A lone number is written bare, as 2.5, while several become a vector such as "<1,2,3> " with a
// space after it. %g keeps six significant digits, so 0.1234567 is written as 0.123457.
std::string format_terms(const ExprValue& value) {
    const auto format = [](double term) { return String_Printf("%g", Without_Signed_Nan(term)); };
    if (value.count == 1) return format(value.terms[0]);

    std::string text;
    for (int index = 0; index < value.count; ++index)
        text.append(index == 0 ? "<" : ",").append(format(value.terms[index]));
    return text + "> ";
}

std::string read_write_item() {
    const TokenId id = Peek_Token().id;
    if (Starts_String(id)) return Read_C_String();
    // Colours are turned away here although they start an expression.
    if (!Starts_Expression(id) || Starts_Colour(id)) Report_Expected_Text("string");
    return format_terms(Read_Any_Expression());
}

// Data files go through the bare lexer: nothing in them is ever looked up or carried out.
TokenId next_datum() {
    Scan_Lexeme(Input_Cursor(), current_token);
    Count_Tokens(1);
    return current_token.word_id;
}

// A sign is a token of its own, so -5 arrives as a minus and then a constant.
bool starts_number(TokenId datum) {
    return datum == TokenId::FloatConstant || datum == TokenId::Minus || datum == TokenId::Plus;
}

// A '#' or an undeclared word gets the message that lists everything a data file may hold; other
// tokens get the caller's narrower one.
[[noreturn]] void report_bad_datum(const char* expected) {
    const bool is_scene_text = current_token.id == TokenId::Hash || current_token.id == TokenId::UndeclaredIdentifier;
    Report_Expected_Text(is_scene_text ? "float, vector, or string literal" : expected);
}

// Starts at the current token.
double read_signed_float() {
    while (current_token.id == TokenId::Plus) next_datum();
    // Any number of plus signs may lead, but just one minus, with the constant right after it: "+
    // + -3" is read as -3, while "- -3" is an error.
    const bool negative = current_token.id == TokenId::Minus;
    if (negative) next_datum();
    if (current_token.word_id != TokenId::FloatConstant) report_bad_datum(Keyword_Text(TokenId::FloatConstant));
    return negative ? -current_token.value : current_token.value;
}

ExprValue read_data_vector() {
    ExprValue vector{.count = 0};
    // Commas may be left out, so "<1 2 3>" equals "<1,2,3>". Below two components the loop goes on
    // whatever the token is, so that read_signed_float rejects a vector such as "<1>" at its '>'.
    for (TokenId datum = next_datum(); vector.count < 2 || starts_number(datum);) {
        // Checked before the store, which would otherwise run past the end of `terms`.
        if (vector.count == max_terms) Report_Error("Vector data too long");
        vector.terms[vector.count++] = read_signed_float();
        datum = next_datum();
        if (datum == TokenId::Comma) datum = next_datum();
    }
    if (current_token.id != TokenId::RightAngle) report_bad_datum("vector");
    return vector;
}

// Not set at the end of the file.
Value read_datum() {
    const TokenId datum = next_datum();
    if (starts_number(datum)) return Value::of<TokenId::FloatIdentifier>(read_signed_float());
    switch (datum) {
        case TokenId::LeftAngle: return Numeric_Value(read_data_vector());
        case TokenId::StringLiteral:
            return String_Value(Convert_String_Literal(current_token.text, Escapes::Interpret));
        case TokenId::EndOfFile: return {};
        default: Report_Expected_Text("float, vector, or string literal");
    }
}

struct FileValue {
    Value value;
    bool was_last = false;
};

// Also takes the token after the value, which should be a comma.
FileValue read_from(UserFile& file) {
    // Both guards put the scene's state back on return. The second matters to
    // read_into_current_identifier, which asks what the current token is after the value has been
    // read.
    const ScopedValue messages_name_the_file(Input_Cursor(), file.cursor);
    const ScopedValue scene_token(current_token, Token{});
    FileValue result{read_datum()};
    result.was_last = next_datum() == TokenId::EndOfFile;
    // The position must be copied out while the input cursor is still the file's, or the next
    // #read would get the same value again.
    file.cursor = Input_Cursor();
    return result;
}

bool is_read_target(TokenId kind) {
    switch (kind) {
        case TokenId::UndeclaredIdentifier:
        case TokenId::EmptyArray:
        case TokenId::FloatIdentifier:
        case TokenId::UvVectorIdentifier:
        case TokenId::VectorIdentifier:
        case TokenId::Vector4Identifier:
        case TokenId::ColourIdentifier:
        case TokenId::StringIdentifier: return true;
        default: return false;
    }
}

// Says whether the data have ended.
bool read_into_current_identifier(UserFile& file) {
    // The value is read before the target is touched, so an identifier keeps its old value when
    // the data have run out.
    FileValue next = read_from(file);
    if (!next.value.is_set()) return true;

    // An unknown name is declared globally, even inside a macro; anything else is assigned where
    // it was found.
    if (current_token.id == TokenId::UndeclaredIdentifier) {
        Add_Symbol(global_level, *Current_Identifier().name, Slot(std::move(next.value)));
    } else {
        Current_Identifier().slot().assign(std::move(next.value));
    }
    return next.was_last;
}

}  // namespace

void Process_Fopen() {
    const auto file = Make_Shared<UserFile>("user file");
    Expect(TokenId::UndeclaredIdentifier);
    // Kept now, because reading the file name moves on to other tokens.
    file->identifier = Current_Identifier().name;
    file->name = Read_C_String();

    const TokenId mode = Next_Word();
    if (mode != TokenId::Read && mode != TokenId::Write && mode != TokenId::Append) {
        Report_Expected_Text("read or write");
    }
    if (!(mode == TokenId::Read ? open_for_reading(*file) : open_for_writing(file, mode == TokenId::Append))) {
        Report_Error("Cannot open user file %s (%s).", file->name.c_str(), Keyword_Text(mode));
    }
    // The name is declared only after the file has been opened.
    Add_Symbol(global_level, *file->identifier, Slot(Value::of<TokenId::FileIdentifier>(file)));
}

// Any other word is passed over without an error. That covers a file which #read has already
// closed, since its identifier is gone by then.
void Process_Fclose() {
    if (Next_Word() == TokenId::FileIdentifier) Close_User_File(*Token_Value<TokenId::FileIdentifier>());
}

void Process_Read() {
    // This share keeps the file alive even if its identifier is removed before the directive ends.
    const Shared<UserFile> file = read_file_argument();
    if (!file->text) {
        Report_Error("Cannot read from file %s because the file is open for writing only.", file->name.c_str());
    }

    // Lets a target be an array element that has no value yet.
    const auto use = Use_Elements_As(ElementUse::Target);
    bool ended = false;
    Skip_Optional_Comma();
    while (!Accept(TokenId::RightParen)) {
        const TokenId target = Next_Word();
        // Once the data have ended, the remaining targets are still parsed up to the parenthesis
        // but are left unchanged.
        if (ended && target == TokenId::Comma) continue;
        if (!is_read_target(target)) Report_Expected_Token(TokenId::UndeclaredIdentifier);
        if (!ended) ended = read_into_current_identifier(*file);
        Skip_Optional_Comma();
    }
    // Using up the data removes the identifier, so a scene can loop for as long as the name is
    // declared.
    if (ended) Close_User_File(*file);
}

void Process_Write() {
    const Shared<UserFile> file = read_file_argument();
    if (!file->output) {
        Report_Error("Cannot write to file %s because the file is open for reading only.", file->name.c_str());
    }

    ++file->writes_under_way;
    while (!Accept(TokenId::RightParen)) {
        if (Accept(TokenId::Comma)) continue;
        const std::string item = read_write_item();
        if (!FileStream_Write(*file->output, item)) report_write_failure(*file);
    }
    // A close requested while items were being read is carried out here, by the outermost #write,
    // because the inner ones still leave the count above zero.
    if (--file->writes_under_way == 0 && file->close_requested) close_output(*file);
}

// A file being read has no stream, so just its identifier goes. Closing an output file a second
// time finds neither a stream nor a binding and changes nothing.
void Close_User_File(UserFile& file) {
    file.close_requested = true;
    if (file.output && file.writes_under_way == 0) close_output(file);

    // The name may have been given to something else since the directive began.
    const Binding* const binding = file.identifier->at_level(global_level);
    // The kind alone is not enough: the name may by now stand for another open file, which must
    // stay declared.
    if (binding && binding->slot.kind() == TokenId::FileIdentifier &&
        binding->slot.value().as<TokenId::FileIdentifier>().get() == &file) {
        Remove_Symbol(global_level, *file.identifier);
    }
}

// Ends because close_output takes each file off the list, newest first.
void Finish_User_Files() {
    while (!files_being_written.empty()) close_output(*files_being_written.back());
}

// Drops the shares without going through close_output, and so without its error report.
void Release_User_Files() {
    files_being_written = Array<Shared<UserFile>>();
}

}  // namespace corvel
