// What the window tests need to run the real program: their own Xvfb, the program with its
// output read line by line, xdotool for mouse and keys, and a window manager's close.
// Waits block on the program's output or exit, with a timeout; nothing sleeps.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sf::testing {

// The path of a program found on PATH, or empty.
std::string FindProgram(const std::string& name);

class Process {
public:
    Process() = default;
    ~Process();  // kills it if it still runs
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts `args[0]` with extra environment variables; stdout is read through Line(),
    // stderr is kept for Errors().
    bool Start(const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& env);
    // The next stdout line that starts with `prefix`, skipping others; false on a timeout
    // or when the program ended first.
    bool WaitForLine(const std::string& prefix, std::string& line, int timeoutMs);
    // Waits for the exit; the exit code, or -1 on a timeout or a signal.
    int Wait(int timeoutMs);
    std::string Errors();  // everything it wrote to stderr so far
    int Pid() const { return pid_; }

private:
    void Drain(int fd, std::string& into, bool& open);
    int pid_ = -1;
    int out_ = -1, err_ = -1;
    bool outOpen_ = false, errOpen_ = false;
    std::string outBuffer_, errBuffer_;
    int exitCode_ = -2;
};

// An X server of our own on a free display number.
class Xvfb {
public:
    bool Start(std::string& error);
    const std::string& Display() const { return display_; }

private:
    Process server_;
    std::string display_;
};

// Runs xdotool with these arguments on `display`; true when it succeeded.
bool Xdo(const std::string& display, const std::vector<std::string>& args);

// The top-level window with this title and its origin on the screen; 0 when none.
unsigned long FindWindow(const std::string& display, const std::string& title, int& x, int& y);
// Asks the window to close as a window manager does (WM_DELETE_WINDOW).
bool CloseWindow(const std::string& display, unsigned long window);

}  // namespace sf::testing
