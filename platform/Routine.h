// Timed routines: C++20 coroutines that wait across frames.
//
//   Routine Blink(Light* l) {
//       while (true) { l->on = !l->on; co_await WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));
//
// A routine runs at once until its first wait. It belongs to the component it was started on
// and is stopped when that component's object is switched off or destroyed. A routine may
// co_await another Routine and continues when that one ends. Frames come from a recycling
// allocator, so a steady game allocates nothing for them.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Function.h"
#include "platform/SlotMap.h"

namespace sf {

class Component;
class RoutineScheduler;
using RoutineHandle = SlotId<RoutineScheduler>;

struct WaitForSeconds {  // game time, scaled
    float seconds;
};
struct WaitForSecondsRealtime {  // real time, not scaled
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};  // after LateUpdate of this frame
struct NextPhysicsStep {};
struct WaitUntil {  // checked once a frame, after Update
    Callback<bool()> condition;
};
struct WaitWhile {
    Callback<bool()> condition;
};

// Recycles coroutine frames by size class; one per thread.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);

enum class WaitKind : uint8_t {
    None,
    Seconds,
    RealSeconds,
    NextFrame,
    EndOfFrame,
    PhysicsStep,
    Until,
    While
};

struct [[nodiscard]] Routine {
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        std::coroutine_handle<promise_type> continuation;  // the routine awaiting this one

        static void* operator new(std::size_t n) { return AllocateRoutineFrame(n); }
        static void operator delete(void* p, std::size_t n) { FreeRoutineFrame(p, n); }

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // A finished routine stays suspended; the scheduler then resumes whoever awaited it.
        // (No symmetric transfer: the browser build has no WebAssembly tail calls.)
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            promise_type* promise;
            WaitKind kind;
            double amount;
            Callback<bool()> condition;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h);
            void await_resume() const noexcept {}
        };
        struct ChildAwaiter {
            std::coroutine_handle<promise_type> child;
            promise_type* parent;
            ~ChildAwaiter() {
                if (child) child.destroy();
            }
            bool await_ready() const noexcept { return !child || child.done(); }
            void await_suspend(std::coroutine_handle<promise_type> h);
            void await_resume() const noexcept {}
        };

        WaitAwaiter await_transform(WaitForSeconds w) {
            return {this, WaitKind::Seconds, w.seconds, {}};
        }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) {
            return {this, WaitKind::RealSeconds, w.seconds, {}};
        }
        WaitAwaiter await_transform(NextFrame) { return {this, WaitKind::NextFrame, 0, {}}; }
        WaitAwaiter await_transform(EndOfFrame) { return {this, WaitKind::EndOfFrame, 0, {}}; }
        WaitAwaiter await_transform(NextPhysicsStep) {
            return {this, WaitKind::PhysicsStep, 0, {}};
        }
        WaitAwaiter await_transform(WaitUntil w) {
            return {this, WaitKind::Until, 0, std::move(w.condition)};
        }
        WaitAwaiter await_transform(WaitWhile w) {
            return {this, WaitKind::While, 0, std::move(w.condition)};
        }
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    std::coroutine_handle<promise_type> Release() { return std::exchange(handle, {}); }

    std::coroutine_handle<promise_type> handle;
};

// Runs the routines of one world, phase by phase of the frame loop.
class RoutineScheduler {
public:
    RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Starts a routine owned by `owner` (may be null for engine-owned routines) and runs it
    // to its first wait.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return ids_.LiveCount(); }

    // The clock that waits are measured against; set by the frame loop before each phase.
    void SetClock(uint64_t frame, uint64_t step, double gameTime, double realTime);
    // Frame-loop phases.
    void ResumePhysicsStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    void StopAll();

private:
    friend struct Routine::promise_type;
    struct Slot {
        std::coroutine_handle<Routine::promise_type> root;     // null exactly when the slot is free
        std::coroutine_handle<Routine::promise_type> current;  // the innermost running routine
        const Component* owner = nullptr;
        WaitKind kind = WaitKind::None;
        double resumeAt = 0;
        Callback<bool()> condition;
        uint64_t suspendedFrame = 0;
        uint64_t suspendedStep = 0;
        bool running = false;
        bool stopRequested = false;
    };
    void Suspend(uint32_t slot, std::coroutine_handle<Routine::promise_type> h, WaitKind kind,
                 double amount, Callback<bool()> condition);
    void StartChild(uint32_t slot, std::coroutine_handle<Routine::promise_type> child);
    void Resume(uint32_t slot);
    void Release(uint32_t slot);

    // The frame's loops read this beside the rest of the slot; ids_ alone says which ids hold.
    bool InUse(uint32_t slot) const { return slots_[slot].root != nullptr; }

    SlotMap<RoutineScheduler> ids_;
    std::vector<Slot> slots_;  // by slot of ids_
    uint64_t frame_ = 0;
    uint64_t step_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
};

}  // namespace sf
