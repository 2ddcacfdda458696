// shopfloor: the game in a desktop window.
//   shopfloor [--data-dir DIR] [--width W --height H] [--frame-time F] [--samples N]
//             [--no-vsync] [--screenshot-dir DIR] [--scene N] [--fps] [--bench [--bench-frames N]]
// Escape or closing the window quits (the game saves); F12 writes screenshot-<n>.png.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/desktop/Bench.h"
#include "app/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    sf::DesktopOptions options;
    bool bench = false;
    int benchFrames = 600;
    bool noVsync = false;
    CLI::App cli{"shopfloor: runs Shopfloor in a window"};
    cli.add_option("--data-dir", options.dataDir,
                   "keep the saves in this folder (default: the data folder)");
    cli.add_option("--width", options.width, "window width asked for, pixels")
        ->check(CLI::Range(64, 8192));
    cli.add_option("--height", options.height, "window height asked for, pixels")
        ->check(CLI::Range(64, 8192));
    cli.add_option("--frame-time", options.frameTime,
                   "advance every frame by this many seconds (repeatable runs)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--samples", options.samples, "multisampling (0 off)")->check(CLI::Range(0, 16));
    cli.add_flag("--no-vsync", noVsync, "do not wait for the display between frames");
    auto* shots =
        cli.add_option("--screenshot-dir", options.screenshotDir, "where F12 writes screenshots");
    cli.add_flag("--fps", options.showFrameRate, "show the frame-time readout (upper right)");
    cli.add_option("--scene", options.scene,
                   "scene to open after the start-up scene (build index; 0: the saved area)");
    cli.add_flag("--bench", bench,
                 "drawing benchmark: area 1, every shelf, 30 customers; JSON on stdout");
    cli.add_option("--bench-frames", benchFrames, "frames the benchmark measures")
        ->check(CLI::Range(1, 100000));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    options.vsync = !noVsync;
    if (bench) {
        options.scene = 1;
        options.bareScene = true;     // the shop alone: no consent panel, no ads over it
        options.memoryStores = true;  // never touches the player's saves
        options.vsync = false;
        options.finishFrames = true;
        if (options.frameTime <= 0) options.frameTime = 1.0 / 60.0;
    }

    sf::DesktopApp app;
    if (!app.Start(options)) return 1;
    int code = 0;
    if (bench)
        code = sf::RunRenderBench(app, benchFrames, shots->count() > 0, std::cout);
    else
        while (app.Tick()) {
        }
    app.Shutdown();
    return code;
}
