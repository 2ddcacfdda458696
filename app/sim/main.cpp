// shop-sim: runs the game headless on simulated time, faster than real time.
//   shop-sim [--scene N] [--seconds S] [--frame-time F] [--seed N] [--data-dir DIR]
//            [--dump FILE] [scenario-file]
// Prints a JSON summary on stdout at the end. shop-sim-gl is the same with the GL backend,
// so that scenarios can take screenshots. Exit codes: 0 ok, 1 a scenario failed,
// 2 bad input (options or a scenario line that cannot be parsed).
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "app/sim/Sim.h"
#include "platform/SceneDump.h"

#if SHOPFLOOR_SIM_GL
#include "app/sim/gl/GlScreenshots.h"
#endif

int main(int argc, char** argv) {
    sf::SimOptions options;
    std::string scenarioFile;
    std::string dumpFile;
    bool noSummary = false;
    CLI::App app{"shop-sim: runs Shopfloor headless on simulated time"};
    app.add_option("--scene", options.scene, "scene to load first (build index)");
    app.add_option("--seconds", options.seconds, "simulated seconds to run after the scenario");
    app.add_option("--frame-time", options.frameTime, "seconds per frame")->check(CLI::PositiveNumber);
    app.add_option("--seed", options.seed, "seed of the random source");
    app.add_option("--data-dir", options.dataDir, "keep the stores in this folder (SQLite)");
    app.add_option("--dump", dumpFile, "write the final scene dump to this file ('-': stdout)");
    app.add_flag("--no-summary", noSummary, "do not print the summary");
    app.add_option("scenario", scenarioFile, "scenario script to run");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    sf::Scenario scenario;
    if (!scenarioFile.empty()) {
        sf::ScenarioError error;
        if (!sf::LoadScenarioFile(scenarioFile, scenario, error)) {
            std::cerr << "shop-sim: " << error.Message() << "\n";
            return 2;
        }
    }

    sf::Simulator sim(options);
#if SHOPFLOOR_SIM_GL
    sf::GlScreenshots screenshots;  // without a context the command fails as in shop-sim
    screenshots.Attach(sim);
#endif
    if (!sim.Load(options.scene)) return 2;
    int code = sim.Run(scenario, std::cout, std::cerr);
    if (code == 0 && options.seconds > 0) sim.RunSeconds(options.seconds);
    if (!dumpFile.empty()) {
        const std::string text = sf::DumpScene(sim.GetWorld()).dump(2);
        if (dumpFile == "-") {
            std::cout << text << "\n";
        } else {
            std::ofstream f(dumpFile);
            if (!f) {
                std::cerr << "shop-sim: cannot write the dump to '" << dumpFile << "'\n";
                code = code ? code : 2;
            }
            f << text << "\n";
        }
    }
    sim.Quit();
    if (!noSummary) std::cout << sim.Summary().dump(2) << "\n";
    return code;
}
