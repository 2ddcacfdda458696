#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace sf {
namespace {

// Handlers that change the subscriptions while the event is being sent: each is called at most
// once per send, none is skipped that was subscribed for the whole send, and nothing touches
// a destroyed handler (the suite runs under AddressSanitizer).
struct Recorder {
    Event<> event;
    std::vector<std::string> calls;
    int owners[8] = {};
    const void* Owner(int i) const { return &owners[i]; }
    void Add(int i, std::function<void()> extra = {}) {
        // The handler owns heap memory, so a use after its destruction is caught.
        struct State {
            std::string name;
            std::function<void()> extra;
        };
        auto state = std::make_shared<State>(State{"h" + std::to_string(i), std::move(extra)});
        event.Subscribe(Owner(i), [this, state] {
            calls.push_back(state->name);
            if (state->extra) state->extra();
        });
    }
};

TEST(Event, HandlersMayChangeTheSubscriptionsWhileTheEventIsSent) {
    struct Case {
        const char* what;
        std::vector<std::string> first, second;  // the calls of two sends
    };
    // h1 does something to the list while it runs; h0 and h2 just record.
    auto run = [](int kind) {
        Recorder r;
        r.Add(0);
        switch (kind) {
            case 0:
                r.Add(1, [&r] { r.event.Unsubscribe(r.Owner(1)); });
                break;  // itself
            case 1:
                r.Add(1, [&r] { r.event.Unsubscribe(r.Owner(2)); });
                break;  // a later one
            case 2:
                r.Add(1, [&r] { r.Add(3); });
                break;  // a new one
            case 3:
                r.Add(1, [&r] { r.Add(2); });
                break;  // a later one again, new handler
            case 4:
                r.Add(1, [&r] { r.Add(1); });
                break;  // itself again
            case 5:     // many new ones: the list would have to grow while it is walked
                r.Add(1, [&r] {
                    if (r.event.Count() < 8)
                        for (int i = 3; i < 8; ++i) r.Add(i);
                });
                break;
        }
        r.Add(2);
        r.event.Invoke();
        std::vector<std::string> first = r.calls;
        r.calls.clear();
        r.event.Invoke();
        return std::pair{first, r.calls};
    };
    const Case cases[] = {
        {"unsubscribes itself", {"h0", "h1", "h2"}, {"h0", "h2"}},
        {"unsubscribes a later one", {"h0", "h1"}, {"h0", "h1"}},
        {"subscribes a new one", {"h0", "h1", "h2"}, {"h0", "h1", "h2", "h3"}},
        {"subscribes a later one again", {"h0", "h1", "h2"}, {"h0", "h1", "h2"}},
        {"subscribes itself again", {"h0", "h1", "h2"}, {"h0", "h2", "h1"}},
        {"subscribes many", {"h0", "h1", "h2"}, {"h0", "h1", "h2", "h3", "h4", "h5", "h6", "h7"}},
    };
    for (int kind = 0; kind < 6; ++kind) {
        const auto [first, second] = run(kind);
        EXPECT_EQ(first, cases[kind].first) << cases[kind].what;
        EXPECT_EQ(second, cases[kind].second) << cases[kind].what;
    }
}

TEST(Event, ASendInsideASendCallsEveryoneOnceEachTime) {
    Recorder r;
    int depth = 0;
    r.Add(0, [&] {
        if (depth++ == 0) r.event.Invoke();  // a handler that changes the wallet again
    });
    r.Add(1, [&r] {
        r.event.Unsubscribe(r.Owner(2));
        r.Add(2);
    });
    r.Add(2);
    r.event.Invoke();
    // Outer h0, inner h0 h1 h2, outer h1; h2 was renewed in the outer send after its turn
    // there had not come yet, so it keeps that turn.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"h0", "h0", "h1", "h2", "h1", "h2"}));
    EXPECT_EQ(r.event.Count(), 3u);
}

TEST(Event, ClearWhileSendingStopsTheRestAndLeavesNothing) {
    Recorder r;
    r.Add(0, [&r] { r.event.Clear(); });
    r.Add(1);
    r.event.Invoke();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"h0"}));
    EXPECT_EQ(r.event.Count(), 0u);
    EXPECT_FALSE(r.event.IsSubscribed(r.Owner(0)));
}

}  // namespace
}  // namespace sf
