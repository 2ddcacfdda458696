/*
 * Plays one shop session in simulated time and turns it into a JSON report, an SVG money plot and
 * an exit code. RunAutoplay brings up the scene by one of three routes, then repeats one cycle:
 * the bot steers, the simulator runs and is timed for one frame, and the logs and checkers look at
 * the world. The report is put together from those observers after the loop. ReportSummary later
 * picks headline figures out of it by key, so a key renamed in one must be renamed in the other.
 */
#include "app/sim/Autoplay.h"

#include <chrono>
#include <cmath>
#include <ostream>
#include <sstream>

#include "app/sim/AutoPlayer.h"
#include "app/sim/EconomyLog.h"
#include "app/sim/OrdersLog.h"
#include "app/sim/Plot.h"
#include "app/sim/Sim.h"
#include "app/sim/SoakChecker.h"
#include "core/Constants.h"
#include "core/DataManager.h"
#include "platform/LocalAdService.h"
#include "platform/Services.h"
#include "scenes/BuiltShop.h"
#include "staff/DeliveryBoyManager.h"

namespace sf {

namespace {

constexpr int kSettleFrames = 2;        // a first entry resets the area and loads it again
constexpr double kLongestWarmUp = 180;  // seconds: the pools have grown to a busy shop's size
constexpr float kBusySpawnTime = 3;     // seconds between customers of a built shop's spawners

// 10, or 2.5: at most one decimal.
std::string Rounded(double v) {
    // Rounding to tenths leaves the stream nothing more to print: 2.46 becomes 24.6, then 25, then
    // "2.5", while 10.0 prints as "10".
    std::ostringstream out;
    out << std::round(v * 10) / 10;
    return out.str();
}

// A negative warmUp means "choose for me": a quarter of the run, at most 180 s, so 400 s gives 100
// and 3600 s gives 180. An explicit value is capped at the run's length.
double WarmUpOf(const AutoplayOptions& o) {
    if (o.warmUp >= 0) return std::min(o.warmUp, o.seconds);
    return std::min(kLongestWarmUp, o.seconds / 4);
}

}  // namespace

// The app's own start: the start-up scene, whose loader goes on to the area saved as
// CurrentArea (consent and the loading screen first).
bool StartAt(Simulator& sim, int area) {
    // Tested before the save is touched, so an unknown area leaves CurrentArea as it was.
    if (!sim.GetWorld().HasScene(area)) return false;
    sim.GetWorld().GetServices().Prefs().SetInt(Constants::CurrentArea, area);
    // True means only that the start-up scene loaded; the area itself comes up in later frames.
    return sim.Load(0);
}

// Enters the area twice. The first entry gets its reset over with, so the built shop is written
// after it and not wiped by it; the second goes through the normal start and picks up what was
// written.
bool BuildAreaBySave(Simulator& sim, int area) {
    if (!sim.Load(area)) return false;
    sim.RunFrames(kSettleFrames);
    WriteBuiltShop(sim.GetWorld(), area, kBusySpawnTime);
    if (!StartAt(sim, area)) return false;
    sim.RunFrames(kSettleFrames);
    return true;
}

// Returns 0 for a good run, 1 when the soak check found violations and 2 when nothing loaded. On
// 2, report and plotSvg are left untouched; on 1 both are filled.
int RunAutoplay(Simulator& sim, const AutoplayOptions& o, nlohmann::json& report,
                std::string& plotSvg, std::ostream& err) {
    // built wins over wholeGame. The whole game loads the start-up scene without setting
    // CurrentArea, so the existing save decides where it begins.
    const bool loaded = o.built       ? BuildAreaBySave(sim, o.area)
                        : o.wholeGame ? sim.Load(0)
                                      : StartAt(sim, o.area);
    if (!loaded) {
        err << "shop-sim: no shop area " << o.area << "\n";
        return 2;
    }
    // BuildAreaBySave has already run its own settling frames.
    if (!o.built) sim.RunFrames(kSettleFrames);
    World& w = sim.GetWorld();
    AutoPlayer bot(w);
    EconomyLog economy(o.seconds);
    OrdersLog orders;
    // Rewarded ads for the rushes after the free one: the ad service starts as the game's
    // ads wrapper would start it; the bot watches them.
    if (o.bot && !w.GetServices().Ads().IsInitialised())
        w.GetServices().Ads().Initialise("shop-sim");
    CostMeter cost(o.allocations);
    SoakChecker soak(err);
    const double warmUp = WarmUpOf(o);
    const double dt = sim.FrameSeconds();
    // Loading and settling have already moved the world's clock, so the run is measured as a
    // difference from here.
    const double start = w.time.time;
    double elapsed = 0;
    // No real second is -1, so the first frame gets a soak check, and after that one follows
    // whenever the whole second changes.
    long long second = -1;
    cost.Start();
    // The small tolerance keeps a rounding shortfall in the summed frame times from adding an
    // extra frame.
    while (elapsed < o.seconds - 1e-9 && !sim.QuitRequested()) {
        // Must come before the frame it steers, and stays outside the timed span so the bot's
        // thinking is not charged to the game.
        if (o.bot) bot.BeforeFrame(dt);
        const auto t0 = std::chrono::steady_clock::now();
        sim.Frame();
        const auto t1 = std::chrono::steady_clock::now();
        elapsed = w.time.time - start;
        economy.Observe(w);
        orders.Observe(w);
        // Checked before the warm-up ends, so a run shorter than a frame's worth of warm-up
        // still has its peaks seen when the bounds are set from them.
        if (o.soak && static_cast<long long>(elapsed) != second) {
            second = static_cast<long long>(elapsed);
            soak.Check(w);
        }
        // The frame that crosses the boundary reaches the cost meter after EndWarmUp.
        if (!cost.WarmedUp() && elapsed >= warmUp) {
            cost.EndWarmUp(elapsed);
            soak.EndWarmUp();
            if (o.traceAllocations) o.traceAllocations(true);
        }
        cost.Frame(std::chrono::duration<double>(t1 - t0).count());
    }
    cost.Stop(elapsed);
    // Switched off before the report is built, so the JSON's own allocations are not traced.
    if (o.traceAllocations) o.traceAllocations(false);

    report = nlohmann::json::object();
    report["run"] = {{"area", o.wholeGame ? nlohmann::json("whole game") : nlohmann::json(o.area)},
                     {"seed", sim.Options().seed},
                     {"frameSeconds", dt},
                     {"gameSeconds", elapsed},
                     {"bot", o.bot},
                     {"built", o.built},
                     {"soak", o.soak},
                     {"warmUpSeconds", warmUp}};
    report["economy"] = economy.Json();
    report["orders"] = orders.Json();
    if (o.bot) {
        nlohmann::json steps = nlohmann::json::array();
        for (const TutorialStepSeen& t : bot.TutorialSteps()) {
            // Stays null for a step still on screen, whose closedAt is -1.
            nlohmann::json closed = nullptr;
            if (t.closedAt >= 0) closed = t.closedAt;
            steps.push_back({{"step", t.step}, {"shownAt", t.shownAt}, {"closedAt", closed}});
        }
        report["bot"] = {{"skipped", bot.Skipped()},           {"restockTrips", bot.Trips()},
                         {"truckTrips", bot.TruckTrips()},     {"rushTaps", bot.RushesTapped()},
                         {"walksGivenUp", bot.WalksGivenUp()}, {"tutorial", steps}};
    }
    // Falls back to 1 when no time passed, to avoid dividing by zero. Three ads in 1800 s are 3 /
    // 0.5 = 6 per hour.
    const double gameHours = elapsed > 0 ? elapsed / 3600 : 1;
    // Only the local ad service is asked for its count; with another one the cast gives null and
    // the report says 0.
    const auto* ads = dynamic_cast<const LocalAdService*>(&w.GetServices().Ads());
    const int interstitials = ads ? ads->Shows(AdFormat::Interstitial) : 0;
    const int rewarded = o.bot ? bot.RewardedWatched() : 0;
    report["ads"] = {{"consentAccepted", o.bot ? bot.ConsentAccepted() : 0},
                     {"interstitialsShown", interstitials},
                     {"interstitialsClosed", o.bot ? bot.InterstitialsClosed() : 0},
                     {"rewardedWatched", rewarded},
                     {"interstitialsPerGameHour", interstitials / gameHours},
                     {"rewardedWatchedPerGameHour", rewarded / gameHours}};
    report["cost"] = cost.Json();
    // Each hired assistant's work: products put on its shelf, and unloadings that filled it.
    auto staff = nlohmann::json::array();
    if (const DataManager* data = DataManager::Instance)
        for (int i = 0; i < kProductCount; ++i) {
            const GameObject* boy = data->Assistant(static_cast<ProductType>(i));
            const auto* d = boy ? boy->GetComponent<DeliveryBoyManager>() : nullptr;
            // An assistant that is missing or inactive is left out, so the array may be empty.
            if (!d || !boy->ActiveSelf()) continue;
            staff.push_back({{"assistant", boy->name},
                             {"itemsDelivered", d->itemsDelivered},
                             {"timesFilled", d->timesFilled}});
        }
    report["assistants"] = std::move(staff);
    if (o.soak) report["soak"] = soak.Json();
    const bool hours = elapsed > 2 * 3600;
    // 9000 s reads "2.5 game hours"; exactly 7200 s still reads "120 game minutes".
    const std::string span =
        hours ? Rounded(elapsed / 3600) + " game hours" : Rounded(elapsed / 60) + " game minutes";
    // A built area 2 without the bot, run for 600 s, is titled "Area 2, built, customers alone:
    // money over 10 game minutes".
    plotSvg = MoneyPlotSvg(
        economy, (o.wholeGame ? std::string("The whole game") : "Area " + std::to_string(o.area)) +
                     (o.built ? ", built" : "") + (o.bot ? "" : ", customers alone") +
                     ": money over " + span);
    if (o.soak && soak.Violations() > 0) {
        err << "soak: " << soak.Violations() << " violation(s) in " << soak.Checks() << " checks\n";
        return 1;
    }
    return 0;
}

// The run, economy and cost sections must be present, since reading a missing key of a const JSON
// object is undefined. Sections that depend on the options are tested with contains first.
nlohmann::json ReportSummary(const nlohmann::json& r) {
    nlohmann::json s;
    const auto& e = r["economy"];
    const auto& c = r["cost"];
    s["gameSeconds"] = r["run"]["gameSeconds"];
    s["finalMoney"] = e["finalMoney"];
    // The list of purchases is reduced to its length.
    s["purchases"] = e["purchases"].size();
    s["customersServed"] = e["customersServed"];
    s["billsCollected"] = e["billsCollected"];
    s["timeToSecondShelf"] = e["timeToSecondShelf"];
    s["timeToCashier"] = e["timeToCashier"];
    s["timeToAllShelves"] = e["timeToAllShelves"];
    s["timeToShop2"] = e["timeToShop2"];
    s["timeToShop3"] = e["timeToShop3"];
    s["timeToFirstAssistant"] = e["timeToFirstAssistant"];
    s["timeToAllAssistants"] = e["timeToAllAssistants"];
    s["timeToFirstUpgrade"] = e["timeToFirstUpgrade"];
    s["levels"] = e["levels"];
    s["simulatedPerWallSecond"] = c["simulatedPerWallSecond"];
    s["frameMedianMicroseconds"] = c["afterWarmUp"]["frameMedianMicroseconds"];
    s["frameP99Microseconds"] = c["afterWarmUp"]["frameP99Microseconds"];
    s["allocationsPerFrame"] = c["afterWarmUp"]["allocationsPerFrame"];
    if (c["afterWarmUp"].contains("framesThatAllocated"))
        s["framesThatAllocated"] = c["afterWarmUp"]["framesThatAllocated"];
    s["peakResidentMB"] = c["memory"]["peakResidentMB"];
    s["memoryGrowthMB"] = c["memory"]["growthMB"];
    if (r.contains("bot")) s["skipped"] = r["bot"]["skipped"];
    if (r.contains("ads")) {
        s["interstitialsPerGameHour"] = r["ads"]["interstitialsPerGameHour"];
        s["rewardedWatchedPerGameHour"] = r["ads"]["rewardedWatchedPerGameHour"];
    }
    if (r.contains("orders")) {
        const auto& o = r["orders"];
        s["ordersFilled"] = o["ordersFilled"];
        s["orderMoneyPerGameHour"] = o["orderMoneyPerGameHour"];
        s["rushesTaken"] = o["rushesTaken"];
        s["moneyDuringRushes"] = o["moneyDuringRushes"];
        s["incomeShares"] = o["incomeShares"];
    }
    // Present only when the run was made with the soak option.
    if (r.contains("soak")) {
        s["soakChecks"] = r["soak"]["checks"];
        s["soakViolations"] = r["soak"]["violations"];
    }
    return s;
}

}  // namespace sf
