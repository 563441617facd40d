// How a run is interrupted. Long computations poll here; a poll is one flag test until somebody asks for attention.
#pragma once

#include <atomic>

namespace corvel {

// The codes handed to Engine_Abort.
constexpr int exit_quit = 0;
constexpr int exit_fatal_error = 1;
constexpr int exit_user_abort = 2;

// Ends the run through Frontend_Exit. (Defined with Engine_Main.)
[[noreturn]] void Engine_Abort(int code);

// The user has stopped this run.
inline bool User_Abort_Flag = false;

// The checks that Check_User_Abort still lets pass before it turns to the front end.
inline int test_abort_count = 0;

inline std::atomic<bool> attention_requested = false;

// Makes the next poll deliver the queued messages and call Frontend_Test_Abort. Any thread and any signal handler may
// call it; a front end that wants every poll calls it again from its hook.
inline void Request_Attention() {
    attention_requested.store(true);
}

// The slow half of a poll. With mode 1 queued messages are left waiting. (Defined with Engine_Main.)
void Give_Attention(int mode);

inline void Engine_Cooperate(int mode = 0) {
    if (attention_requested.load(std::memory_order_relaxed)) [[unlikely]] {
        Give_Attention(mode);
    }
}

// The poll made for each pixel. Does not return once the user has stopped the run.
inline void Check_User_Abort() {
    if (test_abort_count > 1) {
        --test_abort_count;
    } else {
        Engine_Cooperate();
    }
    if (User_Abort_Flag) [[unlikely]] {
        Engine_Abort(exit_user_abort);
    }
}

}  // namespace corvel
