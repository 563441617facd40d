// The engine as a front end sees it. A run is
//
//     Engine_Init();
//     try {
//         Engine_Main(argc, argv);
//     } catch (const EngineExit& exit) {
//         ...
//     }
//     Engine_Terminate();
//
// and a process may make any number of them, one at a time. The front end's side is base/frontend_hooks.h.
#pragma once

#include <cstddef>

#include "base/cooperate.h"
#include "base/frontend_hooks.h"

namespace corvel {

// The parser and the tracer recurse as deeply as their limits allow; run them on a stack of this size.
constexpr std::size_t engine_stack_size = std::size_t{256} << 20;

void Engine_Init();

// Renders what the arguments ask for; the first is the program's name. Returns 0, or leaves through Frontend_Exit.
int Engine_Main(int argc, const char* const* argv);

// Releases every component, closes every file and sweeps up whatever memory is left. Call it after every run, however
// that ended; a second call does nothing.
void Engine_Terminate();

// How many blocks that sweep found. Anything but 0 is a leak.
std::size_t Blocks_Left_Behind();

}  // namespace corvel
