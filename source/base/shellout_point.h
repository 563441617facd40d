// The points of a run at which an external command can be started, and what its failure can do to the run.
#pragma once

#include <cstddef>

namespace corvel {

enum ShelloutPoint {
    SHELLOUT_PRE_SCENE,
    SHELLOUT_PRE_FRAME,
    SHELLOUT_POST_FRAME,
    SHELLOUT_POST_SCENE,
    SHELLOUT_USER_ABORT,
    SHELLOUT_FATAL_ERROR,
};
constexpr std::size_t shellout_point_count = 6;

enum class ShelloutAction { Ignore, Quit, UserAbort, Fatal, Skip, SkipAll };

}  // namespace corvel
