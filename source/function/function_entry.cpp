#include "function/function_entry.h"

#include <iterator>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/scoped_value.h"

namespace corvel {
namespace {

constexpr int max_functions = 0xfffff;

int live_functions = 0;

// While a function is being released: the callees that are still to be let go.
std::vector<FunctionID>* awaiting_release = nullptr;

}  // namespace

FunctionEntry::FunctionEntry(FunctionCode code, PrivateData data) : private_data(std::move(data)) {
    const Instruction first = code.program.front();
    if (first.opcode() == Opcode::Grow) {
        program = Decode_Program(code);
        Tighten_Program(program);
        Link_Program(program);
    } else {
        routine = (first.opcode() == Opcode::Trap ? Internal_Functions() : Special_Functions())[first.k()].routine;
        program.cells.resize(Frame_Size(code.signature));
    }
    signature = std::move(code.signature);
    callees = std::move(code.callees);
    ++live_functions;
}

// A scene's loop can build a chain of calls of any length, so the outermost destructor releases all of them in turn.
FunctionEntry::~FunctionEntry() {
    --live_functions;
    std::vector<FunctionID> queue;
    const ScopedValue releasing(awaiting_release, awaiting_release ? awaiting_release : &queue);
    std::ranges::move(callees, std::back_inserter(*awaiting_release));
    while (!queue.empty()) {
        const FunctionID callee = std::move(queue.back());
        queue.pop_back();
    }
}

FunctionID Register_Function(FunctionCode code, PrivateData data) {
    if (live_functions == max_functions) {
        Report_Error("Maximum number (%d) of functions per scene reached.", max_functions);
    }
    return Make_Shared<FunctionEntry>("fn: FunctionEntry", std::move(code), std::move(data));
}

const FunctionSignature& Function_Signature(const FunctionID& function) {
    return function->signature;
}

}  // namespace corvel
