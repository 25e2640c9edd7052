/*
 * Carries wait requests from a suspended coroutine to the code that resumes it. A co_await on one
 * of the wait types leaves a relative request in the coroutine's promise. RoutineRunner turns it
 * into a time, a frame number or a condition in `wait`, and resumes the handle once that is met.
 * The Routine object is the sole owner of the coroutine frame, so it must stay alive for as long
 * as the coroutine may be resumed.
 */
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/routines/Coroutine.h"
#include "engine/scene/SmallBlockPool.h"

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, Frames, EndOfFrame, Until } kind = Kind::None;
    double seconds = 0;  // Seconds: scene time at which to resume
    long frames = 0;     // Frames: frame number at which to resume
    std::function<bool()> until;
};

// A timed routine written as a C++20 coroutine: `co_await Seconds(0.5f)`, `co_await Frames(1)`,
// `co_await EndOfFrame()`, `co_await WaitUntil(pred)`. It runs at once up to its first wait and
// is resumed by the scene; destroying the Routine destroys the coroutine frame.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        // Written at each suspension and cleared once the runner has armed the wait. The amounts
        // below are relative: at scene time 2.0, Seconds(0.5) stores 0.5 in requestSeconds, and
        // the runner sets wait.seconds to 2.5.
        RoutineWait::Kind requested = RoutineWait::Kind::None;
        double requestSeconds = 0;
        long requestFrames = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        static void* operator new(std::size_t bytes) { return SmallBlockPool::Allocate(bytes); }
        // The sized form is used because Release must be told the block's byte count.
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            SmallBlockPool::Release(frame, bytes);
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        // Stays suspended at the end, so done() and the stored error can still be read; the frame
        // is then freed by destroy().
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Keeps the exception in the promise instead of letting it escape from resume(); the
        // runner rethrows it.
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // An empty Routine counts as done, so the runner's Start drops it.
    bool done() const { return !handle_ || handle_.done(); }
    promise_type& promise() const { return handle_.promise(); }
    // What the routine threw, if anything; nothing for an empty Routine.
    std::exception_ptr error() const { return handle_ ? handle_.promise().error : nullptr; }
    // Valid only while done() is false: resuming an empty or finished handle is undefined
    // behaviour.
    void Resume() { handle_.resume(); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    coro::coroutine_handle<promise_type> handle_;
};

struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().requested = RoutineWait::Kind::Seconds;
        h.promise().requestSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct Frames {
    long frames;
    explicit Frames(long n = 1) : frames(n) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().requested = RoutineWait::Kind::Frames;
        h.promise().requestFrames = frames;
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().requested = RoutineWait::Kind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    // A condition that already holds lets the routine run on without suspending.
    bool await_ready() const { return predicate(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) {
        h.promise().requested = RoutineWait::Kind::Until;
        // From here on the promise owns the predicate, and the runner polls it during Step until
        // it returns true.
        h.promise().wait.until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
