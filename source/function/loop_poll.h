// A scene can ask a function for any number of turns of a loop, so the user must be able to stop it there.
#pragma once

#include "base/cooperate.h"

namespace corvel {

inline void Poll_In_Loop() {
    Engine_Cooperate();
    if (User_Abort_Flag) [[unlikely]]
        Engine_Abort(exit_user_abort);
}

}  // namespace corvel
