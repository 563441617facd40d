// The stretches in which the engine's thread is outside the engine's own computation: in the system's or the C
// library's calls (files, the environment, printf, strtod), in the picture libraries that read the environment or
// format messages, or in a front end's hook, which may reach the window system, files and extensions. There the
// thread may hold a lock of theirs, such as a file's, the current folder's, the C library's locale or number
// conversion's, or the window system's.
//
// A front end that must end the engine's thread from outside, as a last resort when the program quits, marks that
// thread, and ends it only while it holds this lock itself: the thread is then in the engine's own code, which takes no
// lock but, for a moment, a heap's, one of those with which the system hands on an exception, or the C++ runtime's as
// the thread first meets a thread_local variable, first throws, or initialises a function's static (the engine's own
// functions have none: a table is made at namespace scope instead). On any other thread an outside call takes no lock,
// so no other thread ever waits for the engine's, which may be inside a call that waits for them. Uncontended, the lock
// costs about as much as a few function calls.
#pragma once

#include <mutex>

namespace corvel {

// Recursive, because a hook may open a file and opening a file asks a hook for permission.
inline std::recursive_mutex outside_call_lock;

// Set by the front end on the thread that it may end from outside.
inline thread_local bool thread_may_be_ended = false;

// How often that thread holds the lock.
inline thread_local int outside_call_depth = 0;

// On that thread, holds the lock for its lifetime.
class [[nodiscard]] OutsideCall {
public:
    OutsideCall() : locked_(thread_may_be_ended) {
        if (!locked_) return;
        outside_call_lock.lock();
        ++outside_call_depth;
    }
    OutsideCall(const OutsideCall&) = delete;
    OutsideCall& operator=(const OutsideCall&) = delete;
    ~OutsideCall() {
        if (!locked_) return;
        --outside_call_depth;
        outside_call_lock.unlock();
    }

private:
    bool locked_;
};

// For a thread that has jumped out of its calls, past their ends: lets the lock go as often as it still holds it.
inline void Abandon_Outside_Calls() {
    for (; outside_call_depth > 0; --outside_call_depth) outside_call_lock.unlock();
}

}  // namespace corvel
