// A parameterised event with subscribers keyed by their owner, so an owner can unsubscribe
// in OnDisable what it subscribed in OnEnable.
//
// Handlers may subscribe and unsubscribe (themselves or others) while the event is being sent:
// the list being walked never moves and no running handler is destroyed. A handler removed
// before its turn is not called; one added during the send waits for the next send; an owner
// that subscribes again, also after unsubscribing, keeps its turn (called once in the send, with
// the new handler if its turn is still to come).
#pragma once

#include <array>
#include <vector>

#include "platform/Function.h"

namespace sf {

template <typename... Args>
class Event {
public:
    using Handler = Callback<void(Args...)>;

    void Subscribe(const void* owner, Handler handler) {
        if (depth_ == 0) {
            Unsubscribe(owner);
            entries_.push_back({owner, std::move(handler), nullptr});
            return;
        }
        for (size_t j = 0; j < entries_.size(); ++j) {
            Entry& e = entries_[j];
            const bool mine = e.owner == owner || (!e.owner && e.former == owner);
            if (!mine) continue;
            if (!Visited(j)) {  // its turn is still to come and it is not running: swap in place
                e.owner = owner;
                e.handler = std::move(handler);
                return;
            }
            if (e.owner) Retire(e);  // called or running already: the new one waits
        }
        for (auto& e : added_)
            if (e.owner == owner) {
                e.handler = std::move(handler);
                return;
            }
        added_.push_back({owner, std::move(handler), nullptr});
    }
    void Unsubscribe(const void* owner) {
        for (auto& e : entries_)
            if (e.owner == owner) Retire(e);
        for (auto& e : added_)
            if (e.owner == owner) e.owner = nullptr;
        if (depth_ == 0) Compact();
    }
    bool IsSubscribed(const void* owner) const {
        for (const auto& e : entries_)
            if (e.owner == owner) return true;
        for (const auto& e : added_)
            if (e.owner == owner) return true;
        return false;
    }
    void Invoke(Args... args) {
        const int frame = depth_++;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (frame < kTracked) at_[static_cast<size_t>(frame)] = i;
            if (entries_[i].owner && entries_[i].handler) entries_[i].handler(args...);
        }
        if (frame < kTracked) at_[static_cast<size_t>(frame)] = kDone;
        --depth_;
        if (depth_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.owner != nullptr;
        for (const auto& e : added_) n += e.owner != nullptr;
        return n;
    }
    void Clear() {
        for (auto& e : entries_) Retire(e);
        for (auto& e : added_) e.owner = nullptr;
        if (depth_ == 0) Compact();
    }

private:
    struct Entry {
        const void* owner;
        Handler handler;
        const void* former = nullptr;  // the owner of a retired entry, until compacted
    };
    static constexpr int kTracked = 8;  // nested sends deeper than this swap nothing in place
    static constexpr size_t kDone = static_cast<size_t>(-1);

    // Entry j has had its turn, or is running, in some send under way.
    bool Visited(size_t j) const {
        if (depth_ > kTracked) return true;
        for (int f = 0; f < depth_; ++f)
            if (j <= at_[static_cast<size_t>(f)]) return true;
        return false;
    }
    // Out of the list; the handler itself is destroyed only once no send is under way, as it
    // may be the one running.
    void Retire(Entry& e) {
        e.former = e.owner;
        e.owner = nullptr;
        if (depth_ == 0) e.handler.Reset();
        dirty_ = true;
    }
    void Compact() {
        if (dirty_) {
            size_t w = 0;
            for (size_t r = 0; r < entries_.size(); ++r)
                if (entries_[r].owner) {
                    if (w != r) entries_[w] = std::move(entries_[r]);
                    ++w;
                }
            entries_.resize(w);
            dirty_ = false;
        }
        for (auto& e : added_)
            if (e.owner) entries_.push_back(std::move(e));
        added_.clear();
    }
    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // subscribed during a send
    std::array<size_t, kTracked> at_{};
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace sf
