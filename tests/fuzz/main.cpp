// libFuzzer's entry points. libFuzzer ignores arguments with two dashes, so these are free to be ours:
//
//     --list           prints the targets' names
//     --target=NAME    chooses one
//     --dictionary     prints its dictionary
//     --messages       shows what the engine says
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "mutators.h"
#include "sandbox.h"
#include "targets.h"

using namespace corvel::fuzz;

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

// Set once by LLVMFuzzerInitialize, which ends the process if no target matches, so the other
// entry points use it without a check. It points into what Targets() returns, which has to stay
// alive for the whole run.
const Target* target = nullptr;
std::vector<std::string> dictionary;

// Formats other than these two count as text, so a new binary format has to be added here.
bool input_is_text() {
    return target->format != Format::Binary && target->format != Format::PNG;
}

std::string as_string(const std::uint8_t* data, std::size_t size) {
    return {data, data + size};
}

// The cut comes before the repair, so the checksums fit the bytes that are really handed back. The
// input is a copy, since the buffer it came from may be the one written to.
std::size_t hand_back(std::string input, std::uint8_t* data, std::size_t max_size) {
    input.resize(std::min(input.size(), max_size));
    if (target->format == Format::PNG) Repair_PNG_Checksums(input);
    std::ranges::copy(input, data);
    return input.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const auto given = [&](const std::string& argument) { return std::count(*argv, *argv + *argc, argument) != 0; };
    for (const Target& candidate : Targets()) {
        if (given("--list")) std::puts(candidate.name.c_str());
        if (given("--target=" + candidate.name)) target = &candidate;
    }
    // Waits until the loop has printed all the names.
    if (given("--list")) std::exit(EXIT_SUCCESS);
    if (!target) {
        std::fputs("Choose a target with --target=NAME; --list shows the names.\n", stderr);
        std::exit(EXIT_FAILURE);
    }

    dictionary = Dictionary(target->format);
    if (given("--dictionary")) {
        std::printf("\"%s\"\n", target->input_name.c_str());
        for (const std::string& word : dictionary) std::printf("\"%s\"\n", word.c_str());
        std::exit(EXIT_SUCCESS);
    }
    // Comes last because it sends standard output to the null device, where the lists printed
    // above would be lost.
    Open_Sandbox(given("--messages"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run_Target(*target, as_string(data, size));
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned seed) {
    Random random(seed);
    // Binary formats always take libFuzzer's own mutation. Text takes it about one time in eight,
    // which also lets in changes that ignore words and blocks. All choices follow from the seed,
    // so a run can be repeated.
    if (!input_is_text() || random() % 8 == 0) {
        return hand_back(as_string(data, LLVMFuzzerMutate(data, size, max_size)), data, max_size);
    }
    std::string text = as_string(data, size);
    Mutate_Text(text, dictionary, random);
    return hand_back(text, data, max_size);
}

// The result is the first input with one item of the second added. It is written to a separate
// buffer, so both inputs stay as they were.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data, std::size_t size, const std::uint8_t* other,
                                                 std::size_t other_size, std::uint8_t* out, std::size_t max_size,
                                                 unsigned seed) {
    // Binary input is left to the crossing that LLVMFuzzerMutate does.
    if (!input_is_text()) return 0;
    Random random(seed);
    std::string text = as_string(data, size);
    Splice_Text(text, as_string(other, other_size), random);
    return hand_back(text, out, max_size);
}
