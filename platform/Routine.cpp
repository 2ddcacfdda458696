#include "platform/Routine.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/Log.h"

namespace sf {

namespace {

// Size classes of 64 bytes up to 4 KiB; larger frames go to the general heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;

struct FreeNode {
    FreeNode* next;
};

// Frames of a class are made in chunks that double with the number made so far. Chunks are
// cut from slabs taken from the heap a megabyte at a time (its pages are only touched as
// chunks are cut), so a routine of a kind first started in the middle of play, or a new peak
// of routines, allocates nothing.
struct Chunk {
    Chunk* next;
};
constexpr std::size_t kChunkHeader = kClassBytes;  // keeps the frames after it aligned
constexpr std::size_t kFirstChunk = 4;
constexpr std::size_t kLargestChunk = 256;
constexpr std::size_t kSlabBytes = std::size_t{1} << 20;

struct FrameRecycler {
    FreeNode* heads[kClasses] = {};
    std::size_t made[kClasses] = {};
    Chunk* chunks = nullptr;  // the slabs
    char* cut = nullptr;      // the unused rest of the newest slab
    std::size_t left = 0;
    ~FrameRecycler() {
        while (chunks) {
            Chunk* n = chunks->next;
            ::operator delete(chunks);
            chunks = n;
        }
    }
};

thread_local FrameRecycler recycler;

std::size_t ClassOf(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes;
}

void Refill(std::size_t c) {
    const std::size_t count = std::min(std::max(recycler.made[c], kFirstChunk), kLargestChunk);
    const std::size_t bytes = c * kClassBytes;
    const std::size_t need = count * bytes;
    if (recycler.left < need) {
        const std::size_t slab = std::max(kSlabBytes, kChunkHeader + need);
        auto* chunk = static_cast<Chunk*>(::operator new(slab));
        chunk->next = recycler.chunks;
        recycler.chunks = chunk;
        recycler.cut = reinterpret_cast<char*>(chunk) + kChunkHeader;
        recycler.left = slab - kChunkHeader;
    }
    char* first = recycler.cut;
    recycler.cut += need;
    recycler.left -= need;
    for (std::size_t i = count; i-- > 0;) {
        auto* n = reinterpret_cast<FreeNode*>(first + i * bytes);
        n->next = recycler.heads[c];
        recycler.heads[c] = n;
    }
    recycler.made[c] += count;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (!recycler.heads[c]) Refill(c);
    FreeNode* n = recycler.heads[c];
    recycler.heads[c] = n->next;
    return n;
}

void FreeRoutineFrame(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = recycler.heads[c];
    recycler.heads[c] = n;
}

void Routine::promise_type::unhandled_exception() {
    LogLine("routine", "a routine threw an exception; stopping the game");
    std::abort();
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<promise_type> h) {
    promise->scheduler->Suspend(promise->slot, h, kind, amount, std::move(condition));
}

void Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> h) {
    auto& p = child.promise();
    p.scheduler = parent->scheduler;
    p.slot = parent->slot;
    p.continuation = h;
    parent->scheduler->StartChild(parent->slot, child);
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return {child.Release(), this};
}

// Room for the routines a full shop runs at once (about 70; the soak bounds them at 256), so
// a new peak needs no more.
RoutineScheduler::RoutineScheduler() {
    constexpr size_t kSlots = 256;
    ids_.Reserve(kSlots);
    slots_.reserve(kSlots);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

void RoutineScheduler::SetClock(uint64_t frame, uint64_t step, double gameTime, double realTime) {
    frame_ = frame;
    step_ = step;
    gameTime_ = gameTime;
    realTime_ = realTime;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    auto root = routine.Release();
    if (!root) return {};
    const RoutineHandle handle = ids_.Acquire();
    const uint32_t slot = handle.Slot();
    if (slot >= slots_.size()) slots_.emplace_back();
    Slot& s = slots_[slot];
    s.root = root;
    s.current = root;
    s.owner = owner;
    s.kind = WaitKind::None;
    s.stopRequested = false;
    root.promise().scheduler = this;
    root.promise().slot = slot;
    Resume(slot);
    return handle;
}

void RoutineScheduler::StartChild(uint32_t slot,
                                  std::coroutine_handle<Routine::promise_type> child) {
    slots_[slot].current = child;
    slots_[slot].kind = WaitKind::None;  // Resume runs it at once
}

void RoutineScheduler::Suspend(uint32_t slot, std::coroutine_handle<Routine::promise_type> h,
                               WaitKind kind, double amount, Callback<bool()> condition) {
    Slot& s = slots_[slot];
    s.current = h;
    s.kind = kind;
    s.suspendedFrame = frame_;
    s.suspendedStep = step_;
    s.condition = std::move(condition);
    if (kind == WaitKind::Seconds) s.resumeAt = gameTime_ + amount;
    if (kind == WaitKind::RealSeconds) s.resumeAt = realTime_ + amount;
}

// Runs the slot until it waits: a routine that starts a child runs the child next, and a
// child that ends hands back to the routine that awaited it.
void RoutineScheduler::Resume(uint32_t slot) {
    while (true) {
        // The slot vector may grow while the routine runs, so never hold a reference across it.
        auto h = slots_[slot].current;
        slots_[slot].running = true;
        slots_[slot].kind = WaitKind::None;
        h.resume();
        Slot& s = slots_[slot];
        s.running = false;
        if (s.stopRequested || s.root.done()) {
            Release(slot);
            return;
        }
        if (s.current.done()) {
            s.current = s.current.promise().continuation;
            continue;
        }
        if (s.kind != WaitKind::None) return;  // waiting; otherwise a child was just started
    }
}

void RoutineScheduler::Release(uint32_t slot) {
    Slot& s = slots_[slot];
    if (!InUse(slot)) return;
    if (s.running) {  // stopped from inside itself: finish when it next suspends
        s.stopRequested = true;
        return;
    }
    auto root = s.root;
    s.root = {};
    s.current = {};
    s.owner = nullptr;
    s.condition.Reset();
    s.stopRequested = false;
    ids_.Release(ids_.IdOf(slot));
    root.destroy();  // may destroy child routines' frames; none of them touch the scheduler
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Release(handle.Slot());
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // A routine stopped from inside itself still holds its slot until it suspends.
    return ids_.IsValid(handle) && !slots_[handle.Slot()].stopRequested;
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    if (!owner) return;
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (InUse(i) && slots_[i].owner == owner) Release(i);
}

void RoutineScheduler::StopAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (InUse(i)) {
            slots_[i].running = false;
            Release(i);
        }
}

void RoutineScheduler::ResumePhysicsStep() {
    const size_t n = slots_.size();
    for (uint32_t i = 0; i < n; ++i) {
        const Slot& s = slots_[i];
        if (InUse(i) && !s.running && !s.stopRequested && s.kind == WaitKind::PhysicsStep &&
            s.suspendedStep < step_)
            Resume(i);
    }
}

void RoutineScheduler::ResumeFrame() {
    const size_t n = slots_.size();
    for (uint32_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (!InUse(i) || s.running || s.stopRequested || s.suspendedFrame >= frame_) continue;
        bool ready = false;
        switch (s.kind) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Seconds:
                ready = gameTime_ >= s.resumeAt - 1e-9;
                break;
            case WaitKind::RealSeconds:
                ready = realTime_ >= s.resumeAt - 1e-9;
                break;
            case WaitKind::Until:
                ready = s.condition();
                break;
            case WaitKind::While:
                ready = !s.condition();
                break;
            default:
                break;
        }
        if (ready && InUse(i) && !slots_[i].stopRequested) Resume(i);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    const size_t n = slots_.size();
    for (uint32_t i = 0; i < n; ++i) {
        const Slot& s = slots_[i];
        if (InUse(i) && !s.running && !s.stopRequested && s.kind == WaitKind::EndOfFrame &&
            s.suspendedFrame <= frame_)
            Resume(i);
    }
}

}  // namespace sf
