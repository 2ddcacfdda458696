// A parameterised event with subscribers keyed by their owner, so an owner can unsubscribe
// in OnDisable what it subscribed in OnEnable. Safe against subscribing and unsubscribing
// while the event is being invoked.
#pragma once

#include <vector>

#include "platform/Function.h"

namespace sf {

template <typename... Args>
class Event {
public:
    using Handler = Callback<void(Args...)>;

    void Subscribe(const void* owner, Handler handler) {
        Unsubscribe(owner);
        entries_.push_back({owner, std::move(handler)});
    }
    void Unsubscribe(const void* owner) {
        for (auto& e : entries_)
            if (e.owner == owner) {
                e.owner = nullptr;
                e.handler.Reset();
                dirty_ = true;
            }
        if (depth_ == 0) Compact();
    }
    bool IsSubscribed(const void* owner) const {
        for (const auto& e : entries_)
            if (e.owner == owner) return true;
        return false;
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i)
            if (entries_[i].owner && entries_[i].handler) entries_[i].handler(args...);
        --depth_;
        if (depth_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.owner != nullptr;
        return n;
    }
    void Clear() {
        for (auto& e : entries_) {
            e.owner = nullptr;
            e.handler.Reset();
        }
        dirty_ = true;
        if (depth_ == 0) Compact();
    }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    void Compact() {
        if (!dirty_) return;
        size_t w = 0;
        for (size_t r = 0; r < entries_.size(); ++r)
            if (entries_[r].owner) {
                if (w != r) entries_[w] = std::move(entries_[r]);
                ++w;
            }
        entries_.resize(w);
        dirty_ = false;
    }
    std::vector<Entry> entries_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace sf
