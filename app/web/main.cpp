// The game in a browser page (index.html loads it). Start-up, then the browser's main loop
// calls one Tick per display frame; the page is never shut down, only left (pagehide).
// The few functions the page calls by name are below: the pagehide hook and the read-only
// queries of window.shopfloor (state.js).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/web/WebApp.h"
#include "platform/GameObject.h"
#include "platform/LocalAdService.h"
#include "platform/Navigation.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "services/AdsManager.h"

namespace {

sf::WebApp* app = nullptr;  // lives as long as the page

constexpr int kMaxCorners = 64;
float answer[kMaxCorners * 3];  // the last query's points, x y z each, read by state.js

void Frame() {
    app->Tick();
}

// clang-format off
EM_JS(void, sf_web_start_failed, (), {
    if (Module.onStartFailed) Module.onStartFailed();
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void sf_web_page_hide() {
    if (app) app->PageHide();
}

// Where the object at `path` stands: 1 and its position in the answer, or 0 when none.
EMSCRIPTEN_KEEPALIVE int sf_web_position_of(const char* path) {
    const sf::GameObject* go = app && path ? app->FindObject(path) : nullptr;
    if (!go) return 0;
    const sf::Vector3 p = go->transform.Position();
    answer[0] = p.x;
    answer[1] = p.y;
    answer[2] = p.z;
    return 1;
}

// The walkable path from `from` to the object at `path`: its corner count (the corners in the
// answer), or 0 when there is no such object or path.
EMSCRIPTEN_KEEPALIVE int sf_web_path_to(float x, float y, float z, const char* path) {
    const sf::GameObject* go = app && path ? app->FindObject(path) : nullptr;
    if (!go) return 0;
    static std::vector<sf::Vector3> corners;
    corners.clear();
    if (!app->GetWorld().Navigation().FindPath({x, y, z}, go->transform.Position(), corners).Ok())
        return 0;
    const int n = std::min(static_cast<int>(corners.size()), kMaxCorners);
    for (int i = 0; i < n; ++i) {
        answer[i * 3] = corners[static_cast<size_t>(i)].x;
        answer[i * 3 + 1] = corners[static_cast<size_t>(i)].y;
        answer[i * 3 + 2] = corners[static_cast<size_t>(i)].z;
    }
    return n;
}

// The screen rectangle of the interface object at `path` (left, top, width, height in canvas
// CSS pixels) in the answer: 1, or 0 when there is none on screen.
EMSCRIPTEN_KEEPALIVE int sf_web_screen_rect(const char* path) {
    return app && path && app->ScreenRectOf(path, answer) ? 1 : 0;
}

// The full-screen house ad on screen: 0 none, 1 an interstitial not closable yet, 2 one that
// can be closed, 3 a rewarded ad still running, 4 a rewarded ad that has paid.
EMSCRIPTEN_KEEPALIVE int sf_web_house_ad() {
    const auto* ads =
        app ? dynamic_cast<const sf::LocalAdService*>(&app->GetWorld().GetServices().Ads())
            : nullptr;
    if (!ads || !ads->IsShowing()) return 0;
    if (ads->ShowingFormat() == sf::AdFormat::Rewarded) return ads->RewardEarned() ? 4 : 3;
    return ads->CanClose() ? 2 : 1;
}

// The last analytics events as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* sf_web_events() {
    return app ? app->RecentEvents().c_str() : "[]";
}

// Asks for a rewarded cash ad as a rewarded cash button does: the ad if one is ready, else
// the report of a missing one. 1 when an ad was shown. (The buttons themselves come with the
// upgrade panels; until then this is the page's way in for tests.)
EMSCRIPTEN_KEEPALIVE int sf_web_request_rewarded_cash() {
    sf::AdsManager* ads = sf::AdsManager::instance;
    if (!ads) return 0;
    if (!ads->isRewardedAvailable()) {
        ads->rewardedVideoNotAvailable(sf::adPlacements::cash_reward);
        return 0;
    }
    ads->ShowRewardedVideo(sf::adPlacements::cash_reward, nullptr);
    return 1;
}

EMSCRIPTEN_KEEPALIVE float* sf_web_answer() {
    return answer;
}

}  // extern "C"

int main() {
    app = new sf::WebApp();
    if (!app->Start()) {
        std::puts("shopfloor: cannot start here (see the lines above)");
        sf_web_start_failed();
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, true);  // requestAnimationFrame; never returns
    return 0;
}
