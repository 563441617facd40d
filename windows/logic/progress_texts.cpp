/*
 * Turns the figures and raw texts of a render into what is shown, and works out its pauses. The
 * functions keep no state and do not call each other.
 */
#include "logic/progress_texts.h"

#include "base/messages.h"
#include "logic/texts.h"

namespace corvel::gui {
namespace {

constexpr std::uint64_t lowest_telling_rate = 5;
constexpr std::size_t shortest_status = 4;
constexpr std::size_t longest_held_status = 255;
constexpr int slow_row_seconds = 10;
constexpr unsigned duty_period = 10;

}  // namespace

// `seconds` must not be 0. 300 pixels in 100 seconds are 3 a second, too few to tell, so the
// result is "180 PPM".
std::string SpeedText(std::uint64_t pixels, std::uint64_t seconds) {
    if (pixels / seconds >= lowest_telling_rate) return std::to_string(pixels / seconds) + " PPS";
    if (pixels * 60 / seconds >= lowest_telling_rate) return std::to_string(pixels * 60 / seconds) + " PPM";
    return std::to_string(pixels * 3600 / seconds) + " PPH";
}

std::optional<std::string> StatusText(std::string_view text, int row_width, int row_seconds) {
    if (text.size() < shortest_status || text.starts_with(' ')) return std::nullopt;
    std::string cleaned = CleanText(text);
    if (StartsWithIgnoringCase(cleaned, "reclaiming memory")) return std::nullopt;
    if (row_seconds >= slow_row_seconds && StartsWithIgnoringCase(cleaned, "Rendering line ")) {
        return String_Printf("%.128s [last line %d PPS]", cleaned.c_str(), row_width / row_seconds);
    }
    if (cleaned.size() > longest_held_status) cleaned.resize(longest_held_status);
    return cleaned;
}

bool IsStatusFragment(std::string_view text) {
    // The length is tested first, so both colons can be looked up.
    const bool is_clock = text.size() == 10 && text[3] == ':' && text[6] == ':';
    return is_clock || text == "       " || text.starts_with(" at ");
}

unsigned SecondsToRest(unsigned second, int duty_cycle) {
    const unsigned phase = second % duty_period;
    // With a duty cycle of 4, second 37 has phase 7 and 3 seconds are left to rest. Phases 0 to 4
    // run, and a value of 9 or more never rests. The cast keeps a negative duty cycle from being
    // compared as a huge unsigned number.
    return static_cast<int>(phase) > duty_cycle ? duty_period - phase : 0;
}

}  // namespace corvel::gui
