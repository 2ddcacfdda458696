// Callback: a move-only function object stored inline, so that tweens, buttons, events and
// routine conditions never allocate. Captures larger than the buffer fail to compile.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace sf {

template <typename Signature, std::size_t Capacity = 48>
class Callback;

template <typename R, typename... Args, std::size_t Capacity>
class Callback<R(Args...), Capacity> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // Excluding Callback itself keeps a non-const Callback lvalue from matching this template and
    // being wrapped inside another; it falls to the deleted copy and fails to compile.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(F&& f) {  // NOLINT: implicit like std::function
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "callback capture too large: capture less");
        static_assert(alignof(Fn) <= alignof(std::max_align_t));
        new (storage_) Fn(std::forward<F>(f));
        // Both lambdas capture nothing, so they become plain function pointers that still know Fn
        // after this constructor has returned.
        invoke_ = [](void* s, Args... args) -> R {
            return (*static_cast<Fn*>(s))(std::forward<Args>(args)...);
        };
        // One function both moves and destroys: with a target it move-constructs there and then
        // ends the source, with a null target it only destroys.
        manage_ = [](void* dst, void* src) {
            if (dst) new (dst) Fn(std::move(*static_cast<Fn*>(src)));
            static_cast<Fn*>(src)->~Fn();
        };
    }

    Callback(Callback&& other) noexcept { MoveFrom(other); }
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            // The old callable must be destroyed first, because MoveFrom writes over the storage
            // without looking.
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    void Reset() {
        if (manage_) manage_(nullptr, storage_);
        invoke_ = nullptr;
        manage_ = nullptr;
    }
    explicit operator bool() const { return invoke_ != nullptr; }
    // The Callback must not be empty: invoke_ is null then, so test it with bool first. A const
    // Callback may still change its callable's captured state.
    R operator()(Args... args) const {
        return invoke_(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

private:
    void MoveFrom(Callback& other) {
        if (other.manage_) {
            other.manage_(storage_, other.storage_);
            invoke_ = other.invoke_;
            manage_ = other.manage_;
            other.invoke_ = nullptr;
            other.manage_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(void*, void*) = nullptr;
};

using Action = Callback<void()>;

}  // namespace sf
