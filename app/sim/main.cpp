// shop-sim: runs the game headless on simulated time, faster than real time.
//   shop-sim [--scene N] [--seconds S] [--frame-time F] [--seed N] [--data-dir DIR]
//            [--services FILE] [--events FILE] [--dump FILE] [scenario-file]
//   shop-sim --autoplay MINUTES | --soak HOURS  [--area N] [--built] [--no-bot]
//            [--warm-up S] [--report FILE.json] [--plot FILE.svg]
// Prints a JSON summary on stdout at the end. shop-sim-gl is the same with the GL backend,
// so that scenarios can take screenshots. Exit codes: 0 ok, 1 a scenario failed or the soak
// found violations, 2 bad input (options or a scenario line that cannot be parsed) or output
// that cannot be written.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/common/AllocationCounter.h"
#include "app/sim/Autoplay.h"
#include "app/sim/Numbers.h"
#include "app/sim/Sim.h"
#include "platform/SceneDump.h"

#if SHOPFLOOR_SIM_GL
#include "app/sim/gl/GlScreenshots.h"
#endif

namespace {

// Writes and checks: a full disk or a closed pipe must not pass for a report written.
bool WriteFile(const std::string& path, const std::string& text) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream f(path, std::ios::binary);
    if (f) f << text;
    if (f) f.close();
    if (!f) {
        std::cerr << "shop-sim: cannot write '" << path << "' (" << std::strerror(errno) << ")\n";
        return false;
    }
    return true;
}

// A numeric option given as text, read through its rule once the command line is parsed.
struct NumberOption {
    NumberOption(const char* n, const sf::NumberRule& r) : name(n), rule(&r) {}
    const char* name;
    const sf::NumberRule* rule;
    std::string text;
    double value = 0;
};

constexpr sf::NumberRule kSceneRule{"a scene's build index", 0, 999, false, true};
constexpr sf::NumberRule kFrameTimeRule{"seconds per frame", 0.0001, 1};
constexpr sf::NumberRule kMinutesRule{"game minutes", 0, 60'000, true};
constexpr sf::NumberRule kHoursRule{"game hours", 0, 1000, true};
constexpr sf::NumberRule kAreaRule{"shop area", 1, 3, false, true};
constexpr sf::NumberRule kWarmUpRule{"game seconds", 0, sf::kMostSeconds};

bool ReadSeed(const std::string& text, uint64_t& out) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || text[0] == '+' || !end || *end != '\0' || errno) {
        std::cerr << "shop-sim: --seed: '" << text
                  << "' is not a whole number from 0 to 18446744073709551615 (seed)\n";
        return false;
    }
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe fails the write instead of killing the process silently.
    std::signal(SIGPIPE, SIG_IGN);
    sf::SimOptions options;
    std::string scenarioFile;
    std::string dumpFile;
    bool noSummary = false;
    sf::AutoplayOptions autoplay;
    std::string reportFile, plotFile, seedText;
    NumberOption scene{"--scene", kSceneRule}, seconds{"--seconds", sf::kSecondsRule},
        frameTime{"--frame-time", kFrameTimeRule}, minutes{"--autoplay", kMinutesRule},
        hours{"--soak", kHoursRule}, area{"--area", kAreaRule}, warmUp{"--warm-up", kWarmUpRule};
    CLI::App app{"shop-sim: runs Shopfloor headless on simulated time"};
    app.add_option("--scene", scene.text, "scene to load first (build index)");
    app.add_option("--seconds", seconds.text, "simulated seconds to run after the scenario");
    app.add_option("--frame-time", frameTime.text, "seconds per frame");
    app.add_option("--seed", seedText, "seed of the random source");
    app.add_option("--data-dir", options.dataDir, "keep the stores in this folder (SQLite)");
    app.add_option("--services", options.servicesFile,
                   "settings of the ad and analytics services (JSON; defaults otherwise)");
    app.add_option("--events", options.eventsFile,
                   "append the analytics events to this file (JSON Lines)");
    std::string screen;
    app.add_option("--screen", screen, "the simulated screen's size in pixels, WxH (720x1280)");
    app.add_option("--dump", dumpFile, "write the final scene dump to this file ('-': stdout)");
    app.add_flag("--no-summary", noSummary, "do not print the summary");
    auto* play =
        app.add_option("--autoplay", minutes.text, "play a shop area for this many game minutes");
    auto* soak =
        app.add_option("--soak", hours.text,
                       "play for this many game hours, checking invariants every game second")
            ->excludes(play);
    app.add_option("--area", area.text, "the shop area to play (1 to 3)");
    app.add_flag("--built", autoplay.built,
                 "start with the area fully built (by its saved state): every shelf and "
                 "assistant bought");
    bool noBot = false;
    app.add_flag("--no-bot", noBot, "let the customers play alone");
    app.add_option("--warm-up", warmUp.text, "game seconds before the cost counts");
    app.add_option("--report", reportFile, "write the autoplay report (JSON) to this file");
    app.add_option("--plot", plotFile, "write the money plot (SVG) to this file");
    app.add_option("scenario", scenarioFile, "scenario script to run");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    for (NumberOption* o : {&scene, &seconds, &frameTime, &minutes, &hours, &area, &warmUp}) {
        if (!app.count(o->name)) continue;
        std::string reason;
        if (!sf::ReadNumber(o->text, *o->rule, o->value, reason)) {
            std::cerr << "shop-sim: " << o->name << ": " << reason << "\n";
            return 2;
        }
    }
    if (app.count("--scene")) options.scene = static_cast<int>(scene.value);
    if (app.count("--seconds")) options.seconds = seconds.value;
    if (app.count("--frame-time")) options.frameTime = frameTime.value;
    if (app.count("--seed") && !ReadSeed(seedText, options.seed)) return 2;
    if (app.count("--area")) autoplay.area = static_cast<int>(area.value);
    if (app.count("--warm-up")) autoplay.warmUp = warmUp.value;
    const double autoplayMinutes = minutes.value, soakHours = hours.value;
    if (!screen.empty() &&
        !sf::ParseScreenSize(screen, options.screenWidth, options.screenHeight)) {
        std::cerr << "shop-sim: --screen wants WIDTHxHEIGHT in pixels (16 to 8192 each), not '"
                  << screen << "'\n";
        return 2;
    }
    const bool autoplaying = *play || *soak;
    if (!autoplaying && (app.count("--area") || app.count("--built") || app.count("--no-bot") ||
                         app.count("--warm-up") || !reportFile.empty() || !plotFile.empty())) {
        std::cerr << "shop-sim: --area, --built, --no-bot, --warm-up, --report and --plot go with "
                     "--autoplay or --soak\n";
        return 2;
    }
    if (autoplaying && !scenarioFile.empty()) {
        std::cerr << "shop-sim: a scenario and --autoplay or --soak do not go together\n";
        return 2;
    }

    options.shippingServices = true;  // house ads and the event log, as the game ships
    sf::Simulator sim(options);
#if SHOPFLOOR_SIM_GL
    sf::GlScreenshots screenshots;  // without a context the command fails as in shop-sim
    screenshots.Attach(sim);
#endif
    int code = 0;
    nlohmann::json report;
    if (autoplaying) {
        autoplay.seconds = *soak ? soakHours * 3600 : autoplayMinutes * 60;
        autoplay.soak = static_cast<bool>(*soak);
        autoplay.bot = !noBot;
        // Without an area or a built shop the bot plays the whole game from the start-up
        // scene: shop 1, the map, shop 2, shop 3.
        autoplay.wholeGame = !app.count("--area") && !autoplay.built && !*soak;
        autoplay.allocations = &sf::AllocationCount;
        autoplay.traceAllocations = &sf::TraceAllocations;
        std::string svg;
        code = sf::RunAutoplay(sim, autoplay, report, svg, std::cerr);
        if (code != 2 && !reportFile.empty() && !WriteFile(reportFile, report.dump(2) + "\n"))
            code = 2;
        if (code != 2 && !plotFile.empty() && !WriteFile(plotFile, svg)) code = 2;
    } else {
        sf::Scenario scenario;
        if (!scenarioFile.empty()) {
            sf::ScenarioError error;
            if (!sf::LoadScenarioFile(scenarioFile, scenario, error)) {
                std::cerr << "shop-sim: " << error.Message() << "\n";
                return 2;
            }
        }
        if (!sim.Load(options.scene)) {
            std::cerr << "shop-sim: no scene with build index " << options.scene << "\n";
            return 2;
        }
        code = sim.Run(scenario, std::cout, std::cerr);
        if (code == 0 && options.seconds > 0) sim.RunSeconds(options.seconds);
    }
    if (!dumpFile.empty()) {
        const std::string text = sf::DumpScene(sim.GetWorld()).dump(2) + "\n";
        if (dumpFile == "-")
            std::cout << text;
        else if (!WriteFile(dumpFile, text))
            code = code ? code : 2;
    }
    sim.Quit();
    if (!noSummary) {
        nlohmann::json summary = sim.Summary();
        if (autoplaying && code != 2) summary["autoplay"] = sf::ReportSummary(report);
        std::cout << summary.dump(2) << "\n";
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "shop-sim: cannot write to standard output (" << std::strerror(errno) << ")\n";
        return code ? code : 2;
    }
    return code;
}
