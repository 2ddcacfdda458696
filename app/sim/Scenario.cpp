/*
 * Turns scenario text into a list of commands, or into one error with file, line and reason.
 * ParseScenario first lets CheckScenarioText look over the raw lines, then cuts comments, skips
 * blank lines and gives each remaining one to ParseLine. That finds the command word in kShapes,
 * checks the number of arguments and then the arguments themselves, filling the command's words,
 * numbers, text or condition as its kind needs. Conditions go to ParseExpression and numbers to
 * ReadNumber with a rule for their range. Parsing stops at the first problem.
 */
#include "app/sim/Scenario.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/sim/Numbers.h"
#include "platform/FrameClock.h"

namespace sf {

namespace {

// Any run of white space counts as one gap, so a carriage return at the end of a line vanishes
// here.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// True only when strtod used up the whole word. It still accepts nan, inf and hexadecimal, so this
// just tells whether a word looks like a number; ReadNumber applies the limits.
bool ToNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// The rest of the line after the first `skip` words, spaces kept.
std::string RestOf(const std::string& line, size_t skip) {
    size_t pos = 0;
    for (size_t i = 0; i < skip; ++i) {
        // Each turn skips blanks and then one word. If the line ends first the result is empty, as
        // for 'wait until' with a skip of 2. With a skip of 5, 'store set save string k a  b'
        // gives 'a  b' with both its spaces.
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return {};
    std::string rest = line.substr(pos);
    // The carriage return of a Windows line end goes too, or it would become part of a stored
    // string or a printed text.
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.pop_back();
    return rest;
}

// One row of the command table. ParseLine tests the limits before it looks at the arguments, so
// its cases can index the first minWords words without a test of their own.
struct Shape {
    const char* name;
    CommandKind kind;
    int minWords;  // arguments after the command word
    int maxWords;
};

// The counts leave out the command word: 'pointer down 100 200' has 3, and a fourth is the pointer
// id. A maximum of 1000 marks commands that end in a condition, a value or free text. The wait and
// store rows each serve two kinds; ParseLine switches to WaitUntil or StoreGet once it has seen
// the first argument.
const Shape kShapes[] = {
    {"load", CommandKind::Load, 1, 1},
    {"wait", CommandKind::Wait, 1, 1000},
    {"frames", CommandKind::Frames, 1, 1},
    {"pointer", CommandKind::Pointer, 3, 4},
    {"drag", CommandKind::Drag, 5, 5},
    {"key", CommandKind::Key, 1, 2},
    {"timescale", CommandKind::TimeScale, 1, 1},
    {"store", CommandKind::StoreSet, 4, 1000},
    {"pause", CommandKind::Pause, 0, 0},
    {"resume", CommandKind::Resume, 0, 0},
    {"quit", CommandKind::Quit, 0, 0},
    {"dump", CommandKind::Dump, 0, 1},
    {"print", CommandKind::Print, 0, 1000},
    {"screenshot", CommandKind::Screenshot, 1, 1},
    {"walk", CommandKind::WalkTo, 2, 3},
    {"press", CommandKind::Press, 1, 1},
    {"assert", CommandKind::Assert, 1, 1000},
    {"screen", CommandKind::Screen, 2, 2},
    {"bot", CommandKind::Bot, 1, 1},
};

constexpr double kDefaultWaitLimit = 60;  // seconds a wait until may take by default

// wait until CONDITION [LIMIT]: a last word that is a number is the limit when what comes
// before it is a whole condition ("money >= 200" alone keeps its 200).
bool ParseWaitUntil(const std::string& line, ScenarioCommand& cmd, std::string& reason) {
    // Taken from the line and not from the split words, so the condition keeps its spacing as
    // written.
    const std::string rest = RestOf(line, 2);
    if (rest.empty()) {
        reason = "wait until needs a condition, as in 'wait until money >= 80 60'";
        return false;
    }
    cmd.kind = CommandKind::WaitUntil;
    const size_t space = rest.find_last_of(" \t");
    double limit = 0;
    // In 'money >= 80 60' the part before 60 parses, so 60 is the limit. In 'money >= 200' the
    // part before 200 is no condition, so the whole text is parsed below and the default limit
    // applies.
    if (space != std::string::npos && ToNumber(rest.substr(space + 1), limit)) {
        // A failure here only means that the last word belongs to the condition, so its reason is
        // dropped; the full parse below supplies the one to report.
        std::string ignored;
        std::string before = rest.substr(0, space);
        // rest begins with a non-blank, so at least one character is left.
        before.erase(before.find_last_not_of(" \t") + 1);
        if (ParseExpression(before, cmd.condition, ignored)) {
            // From here the word counts as the limit, so a value that ReadNumber refuses fails the
            // command instead of falling back to the default.
            if (!ReadNumber(rest.substr(space + 1), kSecondsRule, limit, reason)) return false;
            cmd.numbers = {limit};
            return true;
        }
    }
    cmd.numbers = {kDefaultWaitLimit};
    return ParseExpression(rest, cmd.condition, reason);
}

// Words [from, from + count) as numbers under `rule`.
bool CheckNumbers(const std::vector<std::string>& words, size_t from, size_t count,
                  const NumberRule& rule, std::vector<double>& out, std::string& reason) {
    // Stopping at the end of words makes trailing arguments optional: for 'pointer down 100 200'
    // the id would be at index 3, and nothing is added. Values are appended, so two calls in a row
    // build up one list in order.
    for (size_t i = from; i < from + count && i < words.size(); ++i) {
        double v = 0;
        if (!ReadNumber(words[i], rule, v, reason)) return false;
        out.push_back(v);
    }
    return true;
}

constexpr NumberRule kSceneRule{"a scene's build index", 0, 999, false, true};
constexpr NumberRule kScaleRule{"time scale", 0, kMaxTimeScale};
constexpr NumberRule kScreenRule{"screen pixels", 16, 8192, false, true};
constexpr NumberRule kPointerIdRule{"pointer id", 0, 1000, false, true};
// Both ends of a 32-bit int, which a double holds exactly.
constexpr NumberRule kIntRule{"an int", -2147483648.0, 2147483647.0, false, true};
constexpr NumberRule kFloatRule{"a float", -1e9, 1e9};

bool IsStoreType(const std::string& t) {
    return t == "int" || t == "float" || t == "bool" || t == "string" || t == "intarray";
}

bool ParseLine(const std::string& line, ScenarioCommand& cmd, std::string& reason) {
    std::vector<std::string> words = Split(line);
    if (words.empty()) {
        reason = "a line of only spaces";
        return false;
    }
    const std::string name = words.front();
    // From here words[0] is the first argument, but RestOf works on the full line, so its skip has
    // to count the command word as well.
    words.erase(words.begin());
    const Shape* shape = nullptr;
    for (const Shape& s : kShapes)
        if (name == s.name) shape = &s;
    if (!shape) {
        reason = "unknown command '" + name + "'";
        return false;
    }
    const int n = static_cast<int>(words.size());
    // The table lets wait have up to 1000 words for the sake of conditions, so 'wait 5 6' has to
    // be stopped here. A lone 'wait until' passes and gets its message from ParseWaitUntil.
    if (shape->kind == CommandKind::Wait && (n == 0 || (n > 1 && words[0] != "until"))) {
        reason = "'wait' takes seconds, or 'until' and a condition; got " + std::to_string(n) +
                 " argument(s)";
        return false;
    }
    if (n < shape->minWords || n > shape->maxWords) {
        reason =
            "'" + name + "' takes " +
            (shape->minWords == shape->maxWords ? std::to_string(shape->minWords)
                                                : std::to_string(shape->minWords) + " or more") +
            " argument(s), got " + std::to_string(n);
        return false;
    }
    cmd.kind = shape->kind;
    cmd.words = words;
    // Has to come before the switch, whose Wait case would try to read 'until' as seconds.
    if (cmd.kind == CommandKind::Wait && words[0] == "until")
        return ParseWaitUntil(line, cmd, reason);
    switch (cmd.kind) {
        case CommandKind::Screen:
            return CheckNumbers(words, 0, 2, kScreenRule, cmd.numbers, reason);
        case CommandKind::Load:
            return CheckNumbers(words, 0, 1, kSceneRule, cmd.numbers, reason);
        case CommandKind::Wait:
            return CheckNumbers(words, 0, 1, kSecondsRule, cmd.numbers, reason);
        case CommandKind::Frames:
            return CheckNumbers(words, 0, 1, kFramesRule, cmd.numbers, reason);
        case CommandKind::TimeScale:
            return CheckNumbers(words, 0, 1, kScaleRule, cmd.numbers, reason);
        case CommandKind::Pointer:
            if (words[0] != "down" && words[0] != "move" && words[0] != "up") {
                reason = "pointer phase must be down, move or up, not '" + words[0] + "'";
                return false;
            }
            // numbers ends up with two pixel values and, if one was given, the id, so its size
            // tells the two forms apart.
            return CheckNumbers(words, 1, 2, kPixelsRule, cmd.numbers, reason) &&
                   CheckNumbers(words, 3, 1, kPointerIdRule, cmd.numbers, reason);
        case CommandKind::Drag:
            return CheckNumbers(words, 0, 4, kPixelsRule, cmd.numbers, reason) &&
                   CheckNumbers(words, 4, 1, kSecondsRule, cmd.numbers, reason);
        case CommandKind::Key:
            // The action may be left out, and the key's name is not checked here.
            if (words.size() == 2 && words[1] != "down" && words[1] != "up" &&
                words[1] != "press") {
                reason = "key action must be down, up or press, not '" + words[1] + "'";
                return false;
            }
            return true;
        // For 'store set save int money 5' the words are set, save, int, money and 5. The table
        // guarantees the first four, so indexes 0 to 3 are valid below.
        case CommandKind::StoreSet: {
            // store set|get save|pref <type> <key> [value…]
            if (words[0] == "get")
                cmd.kind = CommandKind::StoreGet;
            else if (words[0] != "set") {
                reason = "store takes 'set' or 'get', not '" + words[0] + "'";
                return false;
            }
            if (words[1] != "save" && words[1] != "pref") {
                reason = "store must be 'save' or 'pref', not '" + words[1] + "'";
                return false;
            }
            if (!IsStoreType(words[2])) {
                reason = "unknown store type '" + words[2] + "'";
                return false;
            }
            if (words[1] == "pref" && (words[2] == "bool" || words[2] == "intarray")) {
                reason = "the preference store holds int, float and string only";
                return false;
            }
            if (cmd.kind == CommandKind::StoreSet) {
                // The table's minimum of 4 fits get; set needs its value as a fifth word.
                if (words.size() < 5) {
                    reason = "store set needs a value";
                    return false;
                }
                // The five skipped words are store, set, the store's name, the type and the key.
                // What follows is kept whole, so a string value may contain spaces.
                cmd.text = RestOf(line, 5);
                // Receives the numbers only so that they can be checked; the command carries the
                // value as text.
                double v = 0;
                if (words[2] == "int" && !ReadNumber(cmd.text, kIntRule, v, reason)) return false;
                if (words[2] == "float" && !ReadNumber(cmd.text, kFloatRule, v, reason))
                    return false;
                if (words[2] == "intarray") {
                    // Each part between commas is held to the int range by itself, so 1,2,3 is
                    // read as three numbers.
                    std::istringstream list(cmd.text);
                    std::string part;
                    while (std::getline(list, part, ','))
                        if (!ReadNumber(part, kIntRule, v, reason)) return false;
                }
                if (words[2] == "bool" && cmd.text != "true" && cmd.text != "false" &&
                    cmd.text != "0" && cmd.text != "1") {
                    reason = "a bool is true, false, 1 or 0, not '" + cmd.text + "'";
                    return false;
                }
            } else if (words.size() != 4) {
                reason = "store get takes a store, a type and a key";
                return false;
            }
            return true;
        }
        case CommandKind::Dump:
        case CommandKind::Screenshot:
            if (!words.empty()) cmd.text = words[0];
            return true;
        case CommandKind::Print:
            cmd.text = RestOf(line, 1);
            return true;
        case CommandKind::WalkTo:
            if (words[0] != "to") {
                reason = "walk takes 'to' and an object, as in 'walk to Shelves/AppleShelf'";
                return false;
            }
            cmd.text = words[1];
            // The seconds are optional; without a third word numbers stays empty.
            return CheckNumbers(words, 2, 1, kSecondsRule, cmd.numbers, reason);
        case CommandKind::Press:
            cmd.text = words[0];
            return true;
        case CommandKind::Bot:
            if (words[0] != "on" && words[0] != "off") {
                reason = "bot takes on or off, not '" + words[0] + "'";
                return false;
            }
            return true;
        case CommandKind::Assert:
            cmd.text = RestOf(line, 1);
            return ParseExpression(cmd.text, cmd.condition, reason);
        // pause, resume and quit land here; the table has already ruled out arguments for them.
        default:
            return true;
    }
}

}  // namespace

std::string ScenarioError::Message() const {
    return file + ":" + std::to_string(line) + ": " + reason;
}

size_t ScenarioStart(const std::string& text) {
    // An editor's byte-order mark is not part of the first command.
    return std::string_view(text).substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// Looks at the raw lines, comments included, before any of them is parsed. error is written only
// on failure, with lines counted from 1.
bool CheckScenarioText(const std::string& file, const std::string& text, ScenarioError& error) {
    int number = 0;
    for (size_t at = ScenarioStart(text); at < text.size();) {
        ++number;
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (line.find('\0') != std::string_view::npos) {
            error = {file, number, "a NUL byte; a scenario is text"};
            return false;
        }
        // The size leaves out the newline but counts a carriage return. A line of exactly
        // kMaxScenarioLine characters still passes.
        if (line.size() > kMaxScenarioLine) {
            error = {file, number,
                     "the line is longer than " + std::to_string(kMaxScenarioLine) + " characters"};
            return false;
        }
    }
    return true;
}

// out is emptied first, but when a line fails, the commands before it stay in it, so a caller has
// to go by the return value and not by whether out holds commands.
bool ParseScenario(const std::string& file, const std::string& text, Scenario& out,
                   ScenarioError& error) {
    out.file = file;
    out.commands.clear();
    if (!CheckScenarioText(file, text, error)) return false;
    int number = 0;
    for (size_t at = ScenarioStart(text); at < text.size();) {
        // Counted before blank and comment lines are skipped, so the numbers match the text as an
        // editor shows it.
        ++number;
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // For a last line without a newline this lands one past the size, and the loop ends.
        at = end + 1;
        // A # starts a comment wherever it stands, so a stored string or a printed text cannot
        // contain one, even in quotes.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line = line.substr(0, hash);
        // Blank as the word splitter sees it: a vertical tab or a form feed is space too.
        if (std::all_of(line.begin(), line.end(),
                        [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
            continue;
        ScenarioCommand cmd{};
        cmd.line = number;
        std::string reason;
        if (!ParseLine(line, cmd, reason)) {
            error = {file, number, reason};
            return false;
        }
        out.commands.push_back(std::move(cmd));
    }
    return true;
}

}  // namespace sf
