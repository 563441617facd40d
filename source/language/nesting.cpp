#include "language/nesting.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "language/parsing.h"
#include "language/tokenizer.h"

namespace corvel {
namespace {

constexpr int deepest_nesting = 5000;
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's frames are several times larger; the engine's own stack is far bigger than either figure.
constexpr std::uintptr_t stack_allowance = 24 << 20;
#else
constexpr std::uintptr_t stack_allowance = 4 << 20;
#endif

struct Nesting {
    std::uintptr_t stack_base = 0;

    // The keywords of the open blocks, for messages. Blocks beyond the last entry share it.
    std::array<TokenId, 200> keywords{};
    std::size_t top = 0;

    int depth = 0;
    int deepest = 0;
    std::uint64_t tokens_at_last_brace = 0;
};

Nesting state;

std::uintptr_t stack_position() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

[[noreturn]] void report_too_deep() {
    Report_Error("Scene is nested too deeply.");
}

void reach(int depth) {
    if (depth > deepest_nesting) report_too_deep();
    state.deepest = std::max(state.deepest, depth);
}

}  // namespace

void Start_Nesting_Watch() {
    state.stack_base = stack_position();
}

void Release_Nesting_Watch() {
    state = Nesting{};
}

void Check_Stack_Room() {
    if (stack_position() + stack_allowance < state.stack_base) report_too_deep();
}

void Enter_Nested_Record() {
    Check_Stack_Room();
    reach(++state.depth);
}

void Leave_Nested_Record() {
    --state.depth;
}

void Expect_Open_Brace() {
    Expect_Open_Brace(current_token.id);
}

void Expect_Open_Brace(TokenId keyword) {
    Enter_Nested_Record();
    if (state.top + 1 < state.keywords.size()) {
        ++state.top;
    } else {
        Report_Warning(0, "Too many nested '{' braces.");
    }
    state.keywords[state.top] = keyword;
    if (Next_Word() != TokenId::LeftBrace) Report_Found_Instead("Missing { after", Keyword_Text(keyword));
    state.tokens_at_last_brace = Tokens_Read();
}

void Expect_Close_Brace() {
    if (Next_Word() != TokenId::RightBrace) {
        // Entry 0 is reached only when the entries have overflowed; the outermost block is the best guess then.
        Report_Found_Instead("No matching } in", Keyword_Text(state.keywords[std::max<std::size_t>(state.top, 1)]));
    }
    Leave_Nested_Record();
    if (state.top > 0) {
        --state.top;
    } else {
        Report_Warning(0, "Possible '}' brace missmatch.");
    }
}

void Note_Identifier_Nesting() {
    // An identifier that opens a block takes the block's place, so moving an object in a loop makes it no deeper.
    const bool replaces_block = Tokens_Read() == state.tokens_at_last_brace + 1;
    reach(state.depth + current_token.data.nesting - (replaces_block ? 1 : 0));
}

NestingMeter::NestingMeter() : base_(state.depth), deepest_(state.deepest, state.depth) {}

int NestingMeter::depth() const {
    return state.deepest - base_;
}

}  // namespace corvel
