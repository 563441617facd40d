// What the status bar says about a render in progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::gui {

// Pixels a second, or a minute or an hour when that would be too few to tell.
std::string SpeedText(std::uint64_t pixels, std::uint64_t seconds);

// What to show for a text of the status stream, if anything. After a slow row the speed of that row is added.
std::optional<std::string> StatusText(std::string_view text, int row_width, int row_seconds);

// The fragments of the engine's progress line that mean nothing on their own.
bool IsStatusFragment(std::string_view text);

// How long the render has yet to rest, in this second since start-up; 0 while it is its turn to run.
unsigned SecondsToRest(unsigned second, int duty_cycle);

}  // namespace corvel::gui
