#include "tests/app/desktop/WindowDriver.h"

#if SHOPFLOOR_HAVE_X11

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace sf::testing {

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

Process::~Process() {
    if (pid_ > 0 && exitCode_ == -2) {
        kill(pid_, SIGTERM);  // Xvfb removes its lock and socket on this; the game just ends
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
}

bool Process::Start(const std::vector<std::string>& args,
                    const std::vector<std::pair<std::string, std::string>>& env) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const auto& [k, v] : env)
            replaced |= std::strncmp(*e, (k + "=").c_str(), k.size() + 1) == 0;
        if (!replaced) envStrings.emplace_back(*e);
    }
    for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int rc = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
    outOpen_ = errOpen_ = rc == 0;
    if (rc != 0) pid_ = -1;
    return rc == 0;
}

void Process::Drain(int fd, std::string& into, bool& open) {
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0)
        open = false;
    else
        into.append(buf, static_cast<size_t>(n));
}

bool Process::WaitForLine(const std::string& prefix, std::string& line, int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        size_t nl;
        while ((nl = outBuffer_.find('\n')) != std::string::npos) {
            std::string l = outBuffer_.substr(0, nl);
            outBuffer_.erase(0, nl + 1);
            if (l.rfind(prefix, 0) == 0) {
                line = l;
                return true;
            }
        }
        if (!outOpen_) return false;
        const int64_t left = deadline - NowMs();
        if (left <= 0) return false;
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (poll(fds, errOpen_ ? 2 : 1, static_cast<int>(left)) <= 0) continue;
        if (fds[0].revents) Drain(out_, outBuffer_, outOpen_);
        if (errOpen_ && fds[1].revents) Drain(err_, errBuffer_, errOpen_);
    }
}

std::string Process::Errors() {
    while (errOpen_) {
        pollfd p{err_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) break;
        Drain(err_, errBuffer_, errOpen_);
    }
    return errBuffer_;
}

int Process::Wait(int timeoutMs) {
    if (exitCode_ != -2) return exitCode_;
    const int64_t deadline = NowMs() + timeoutMs;
    // Read its output as it goes, so a full pipe never holds it up; stop when both close.
    while ((outOpen_ || errOpen_) && NowMs() < deadline) {
        pollfd fds[2] = {{outOpen_ ? out_ : -1, POLLIN, 0}, {errOpen_ ? err_ : -1, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(deadline - NowMs())) <= 0) continue;
        if (fds[0].revents) Drain(out_, outBuffer_, outOpen_);
        if (fds[1].revents) Drain(err_, errBuffer_, errOpen_);
    }
    int status = 0;
    if (outOpen_ || errOpen_ || waitpid(pid_, &status, 0) != pid_) return -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
}

bool Xvfb::Start(std::string& error) {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
        error = "no Xvfb (scripts/install-deps.sh test installs it)";
        return false;
    }
    // -displayfd: Xvfb picks a free display and writes its number once it is ready.
    if (!server_.Start({xvfb, "-displayfd", "1", "-screen", "0", "800x1400x24", "-nolisten", "tcp"},
                       {})) {
        error = "Xvfb did not start";
        return false;
    }
    std::string line;
    if (!server_.WaitForLine("", line, 30000) || line.empty()) {
        error = "Xvfb gave no display number: " + server_.Errors();
        return false;
    }
    display_ = ":" + line;
    return true;
}

bool Xdo(const std::string& display, const std::vector<std::string>& args) {
    static const std::string xdotool = FindProgram("xdotool");
    if (xdotool.empty()) return false;
    std::vector<std::string> all = {xdotool};
    all.insert(all.end(), args.begin(), args.end());
    Process p;
    if (!p.Start(all, {{"DISPLAY", display}})) return false;
    return p.Wait(30000) == 0;
}

unsigned long FindWindow(const std::string& display, const std::string& title, int& x, int& y) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return 0;
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (XQueryTree(d, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(d, children[i], &name) && name) {
                if (title == name) found = children[i];
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    if (found) {
        Window child = 0;
        XTranslateCoordinates(d, found, root, 0, 0, &x, &y, &child);
    }
    XCloseDisplay(d);
    return found;
}

bool CloseWindow(const std::string& display, unsigned long window) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d, window, False, NoEventMask, &e) != 0;
    XFlush(d);
    XCloseDisplay(d);
    return sent;
}

}  // namespace sf::testing

#endif
