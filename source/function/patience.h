// A scene can ask a function for any number of turns of a loop, so the user must be able to stop it there.
#pragma once

#include "base/cooperate.h"

namespace corvel {

inline void Poll_Long_Loop(unsigned turn) {
    constexpr unsigned turns_between_polls = 4096;
    if ((turn + 1) % turns_between_polls != 0) return;
    Engine_Cooperate();
    if (User_Abort_Flag) Engine_Abort(exit_user_abort);
}

}  // namespace corvel
