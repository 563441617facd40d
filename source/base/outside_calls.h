// The stretches in which the engine's thread is outside the engine's own computation: in the system's or the C
// library's calls (files, the environment, printf, strtod), in the picture libraries, which read the environment and
// format messages, or in a front end's hook, which may reach the window system, files and extensions. There the thread
// may hold a lock of theirs, such as a file's, the current folder's, the C library's locale or number conversion's, or
// the window system's.
//
// A front end that must end the engine's thread from outside, as a last resort when the program quits, marks that
// thread, which then counts how deep it is in such calls. The front end stops the thread, reads the count, and ends
// the thread only where the count is 0: in the engine's own code, which takes no lock but, for a moment, a heap's
// (which the front end takes before it stops the thread), one of those with which the system hands on an exception or
// unwinds a C++ one other than the engine's exit, or the C++ runtime's as the thread first meets a thread_local
// variable, first throws, or initialises a function's static (the engine's own functions have none: a table is made
// at namespace scope instead). Counting takes a few plain instructions, with no call and no locked one, and no other
// thread ever waits for it.
#pragma once

#include <atomic>
#include <cstdint>

namespace corvel {

// The system's number for the calling thread, never 0.
#if defined(_WIN32) && defined(__x86_64__)
// Read where the system's own GetCurrentThreadId reads it, in the thread's environment block, which GS addresses: a
// call into the system would cost more than the rest of an outside call's counting.
inline std::uint64_t Current_Thread_Number() {
    constexpr int thread_id_offset = 0x48;  // of ClientId.UniqueThread
    std::uint64_t number;
    asm("movq %%gs:%c1, %0" : "=r"(number) : "i"(thread_id_offset));
    return number;
}
#else
std::uint64_t Current_Thread_Number();
#endif

// The thread that the front end may end, by its number; 0 while there is none.
inline std::atomic<std::uint64_t> thread_that_may_be_ended = 0;

// How deep that thread is in outside calls. Only that thread writes it, and the front end reads it only while the
// thread is stopped, so the thread's plain writes need only stay in their place among its own instructions.
inline std::atomic<int> outside_call_depth = 0;

inline void Mark_Thread_That_May_Be_Ended() {
    outside_call_depth.store(0, std::memory_order_relaxed);
    thread_that_may_be_ended = Current_Thread_Number();
}

inline void Unmark_Thread_That_May_Be_Ended() {
    thread_that_may_be_ended = 0;
}

// Counts its lifetime on the marked thread; elsewhere it does nothing.
class [[nodiscard]] OutsideCall {
public:
    OutsideCall() : OutsideCall(true) {}
    // For a stretch that reaches outside only sometimes, such as a call to the extensions, of which there may be none.
    explicit OutsideCall(bool reaches_outside) : counted_(reaches_outside && on_marked_thread()) {
        if (counted_) step(+1);
    }
    OutsideCall(const OutsideCall&) = delete;
    OutsideCall& operator=(const OutsideCall&) = delete;
    ~OutsideCall() {
        if (counted_) step(-1);
    }

private:
    static bool on_marked_thread() {
        const std::uint64_t marked = thread_that_may_be_ended.load(std::memory_order_relaxed);
        return marked != 0 && marked == Current_Thread_Number();
    }
    static void step(int by) {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        outside_call_depth.store(outside_call_depth.load(std::memory_order_relaxed) + by, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }

    bool counted_;
};

// For a thread that has jumped out of its calls, past their ends.
inline void Abandon_Outside_Calls() {
    outside_call_depth.store(0, std::memory_order_relaxed);
}

}  // namespace corvel
