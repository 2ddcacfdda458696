// Scenario scripts for shop-sim: one command a line, '#' starts a comment.
//
//   load 1                      load the scene with build index 1
//   wait 2.5                    run frames for 2.5 s of (unscaled) simulated time
//   frames 10                   run 10 frames
//   pointer down 360 300        pointer down/move/up at screen pixels (origin lower-left)
//   drag 360 300 360 600 0.5    press, move in a straight line over 0.5 s, release
//   key w down | key w up | key escape press
//   timescale 0.5               scale game time
//   screen 360 640              the simulated screen's size in pixels (720 x 1280 at start)
//   store set save int money 100      (types: int float bool string intarray)
//   store set pref int CurrentArea 2
//   store get save int money          prints the value
//   pause | resume | quit       the app lifecycle events
//   dump [file]                 the scene as JSON, to stdout without a file
//   screenshot file.png         the current frame as a PNG (shop-sim-gl only)
//   print some text             echo a line to stdout
//   walk to Shelves/AppleShelf [30]   steer the joystick like a finger along a walkable
//                               path to that object (gives up after the seconds given)
//   wait until money >= 80 [60] run frames until the condition holds (fails after the limit)
//   press HUD/Shop/BuyButton    tap a button like a finger (or press it, when it is not on screen)
//   bot on | bot off            the autoplay bot plays during the frames that follow (walks,
//                               restocking, purchases); the tutorial's OK it leaves to the script
//   assert Shelves/AppleShelf/Shelf.count == 6 and money >= 0
//                               conditions as in app/sim/Expression.h; a failure stops the run
#pragma once

#include <string>
#include <vector>

#include "app/sim/Expression.h"

namespace sf {

enum class CommandKind {
    Load,
    Wait,
    Frames,
    Pointer,
    Drag,
    Key,
    TimeScale,
    Screen,
    StoreSet,
    StoreGet,
    Pause,
    Resume,
    Quit,
    Dump,
    Print,
    WalkTo,
    Screenshot,
    WaitUntil,
    Press,
    Assert,
    Bot
};

struct ScenarioCommand {
    CommandKind kind;
    int line = 0;
    std::vector<std::string> words;  // the command's arguments, as written
    std::vector<double> numbers;     // numeric arguments, parsed
    std::string text;      // file for dump and screenshot, text for print, value for store set
    Expression condition;  // of wait until and assert
};

struct Scenario {
    std::string file;
    std::vector<ScenarioCommand> commands;
};

struct ScenarioError {
    std::string file;
    int line = 0;
    std::string reason;
    std::string Message() const;  // "file:line: reason"
};

// Longest line a scenario may have, and the most a scenario file may hold: far past any
// script, short of what a wrong file (a device, a binary) would feed in.
inline constexpr size_t kMaxScenarioLine = 4096;
inline constexpr size_t kMaxScenarioBytes = 1 << 20;

// Parses a whole script; on the first bad line returns false and fills `error`. A leading
// byte-order mark is skipped; a NUL byte or a line over kMaxScenarioLine is a bad line.
bool ParseScenario(const std::string& file, const std::string& text, Scenario& out,
                   ScenarioError& error);
// Only the text checks of ParseScenario (NUL bytes, line lengths), for text cut short.
bool CheckScenarioText(const std::string& file, const std::string& text, ScenarioError& error);

}  // namespace sf
