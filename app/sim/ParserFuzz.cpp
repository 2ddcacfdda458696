/*
 * Feeds text to the scenario and condition parsers, checks what comes back, and also makes text
 * likely to upset them. CheckParsers runs the whole input through ParseScenario, then hands each
 * raw line to CheckCondition, so the condition parser is reached even when the scenario is refused
 * early. Both routes run CheckTree before Evaluate, so a tree with bad indices is reported instead
 * of walked. The first problem found ends the check. GenerateHostileScenario takes its choices
 * from the given Random, so the same draws and seed text give the same output.
 */
#include "app/sim/ParserFuzz.h"

#include <algorithm>
#include <array>

#include "app/sim/Expression.h"
#include "app/sim/Scenario.h"
#include "platform/Random.h"

namespace sf {

namespace {

// The tree is stored children first: every index points back, the root is the last node.
std::string CheckTree(const Expression& e) {
    if (e.nodes.empty()) return "a parsed condition has no nodes";
    const int operands = static_cast<int>(e.operands.size());
    for (size_t i = 0; i < e.nodes.size(); ++i) {
        const Expression::Node& n = e.nodes[i];
        const int self = static_cast<int>(i);
        switch (n.op) {
            case Expression::Node::Op::Or:
            case Expression::Node::Op::And:
                // Children strictly before their parent rule out cycles as well as bad indices:
                // node 2 may point to 0 and 1 but not to itself, so a walk down from the root must
                // end.
                if (n.left < 0 || n.left >= self || n.right < 0 || n.right >= self)
                    return "node " + std::to_string(i) + " has a child that is not before it";
                break;
            // A comparison needs both operands: b is tested here, and a in the case below, which
            // it shares with Bare.
            case Expression::Node::Op::Compare:
                if (n.b < 0 || n.b >= operands) return "a comparison without its second value";
                [[fallthrough]];
            case Expression::Node::Op::Bare:
                if (n.a < 0 || n.a >= operands) return "a comparison without its first value";
                break;
        }
    }
    return {};
}

// A refusal is a normal result as long as it carries a reason. An accepted condition must have a
// sound tree, and its evaluation must not report both a true result and an error.
std::string CheckCondition(std::string_view text, World* world) {
    Expression e;
    std::string reason;
    if (!ParseExpression(text, e, reason)) {
        if (reason.empty()) return "a condition was refused without a reason";
        return {};
    }
    if (std::string wrong = CheckTree(e); !wrong.empty()) return wrong;
    if (world) {
        const Outcome o = Evaluate(e, *world);
        if (o.holds && !o.error.empty()) return "a condition holds in spite of an error";
    }
    return {};
}

}  // namespace

std::string CheckParsers(std::string_view input, World* world) {
    const std::string text(input);
    Scenario scenario;
    ScenarioError error;
    // One more than the number of newlines is the upper bound for a line number. When the text
    // ends with a newline the bound is one above the last line with content, which only loosens
    // the tests below.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (ParseScenario("fuzz.scn", text, scenario, error)) {
        for (const ScenarioCommand& c : scenario.commands) {
            if (c.line < 1 || c.line > lines) return "a command on a line that is not there";
            if (c.kind == CommandKind::Assert || c.kind == CommandKind::WaitUntil) {
                if (std::string wrong = CheckTree(c.condition); !wrong.empty()) return wrong;
                // The outcome is dropped: true, false or an error are all fine here, and the call
                // only has to come back.
                if (world) Evaluate(c.condition, *world);
            }
        }
    } else {
        if (error.reason.empty()) return "a scenario was refused without a reason";
        if (error.line < 0 || error.line > lines) return "an error on a line that is not there";
    }
    // Every line on its own as a condition, as `assert` would take it.
    for (size_t at = 0; at <= text.size();) {
        // The <= in the loop allows a last pass with at equal to the size, so empty input, and the
        // empty piece after a closing newline, are tried as conditions too.
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (std::string wrong = CheckCondition(std::string_view(text).substr(at, end - at), world);
            !wrong.empty())
            return wrong;
        // When no newline was left, end is the size and this steps past it, which ends the loop.
        at = end + 1;
    }
    return {};
}

// Each line draws a shape from 0 to 9. Shapes 0 to 3 each aim at one weak spot, and the rest join
// a command to random words that seldom fit it. The NUL byte, the trailing note and the carriage
// return are added afterwards, so they can land on a line of any shape.
std::string GenerateHostileScenario(Random& random, std::string_view seedText) {
    static constexpr std::array<std::string_view, 24> kCommands = {"load",
                                                                   "wait",
                                                                   "wait until",
                                                                   "frames",
                                                                   "pointer down",
                                                                   "pointer up",
                                                                   "drag",
                                                                   "key w",
                                                                   "timescale",
                                                                   "store set save int",
                                                                   "store set pref float",
                                                                   "store set save intarray",
                                                                   "store get save int",
                                                                   "pause",
                                                                   "resume",
                                                                   "quit",
                                                                   "dump",
                                                                   "print",
                                                                   "walk to",
                                                                   "press",
                                                                   "assert",
                                                                   "screenshot",
                                                                   "store",
                                                                   "screen"};
    // Values at the edges of number reading: 2147483648 and -2147483649 are one past the range of
    // a 32-bit int, 0x10 is hexadecimal to strtod, and in 1e it stops before the e.
    static constexpr std::array<std::string_view, 22> kNumbers = {
        "0",   "-0",   "1",     "-1",    "2.5",    "60",         "nan",         "-nan",
        "inf", "-inf", "1e308", "1e-9",  "1e12",   "2147483648", "-2147483649", "0x10",
        "1e",  ".",    "+",     "1,2,3", "3.4e38", "4294967296"};
    // Operators, brackets and a quote stand as separate words, so random runs of them give missing
    // operands, open brackets and prefixes with no name after the dot.
    static constexpr std::array<std::string_view, 26> kWords = {"money",
                                                                "save.money",
                                                                "pref.Sound",
                                                                "Shelves/AppleShelf.count",
                                                                "Floor/Door",
                                                                "HUD/SaveNotice.showing",
                                                                "Shelves:ShelfManager.count",
                                                                "save.",
                                                                "pref.",
                                                                ":",
                                                                ".",
                                                                "and",
                                                                "or",
                                                                "==",
                                                                "!=",
                                                                "<",
                                                                "<=",
                                                                ">",
                                                                ">=",
                                                                "=",
                                                                "!",
                                                                "(",
                                                                ")",
                                                                "\"",
                                                                "true",
                                                                "null"};
    std::string out;
    if (random.Range(0, 20) == 0) out += "\xEF\xBB\xBF";
    const int lines = random.Range(1, 12);
    auto pick = [&random](const auto& list) {
        // The result is used as an index without a check, so this relies on Range leaving out its
        // upper bound.
        return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
    };
    for (int l = 0; l < lines; ++l) {
        const int shape = random.Range(0, 10);
        std::string line;
        // With no seed text, shape 0 matches none of the special branches and ends in the last
        // else.
        if (shape == 0 && !seedText.empty()) {
            // A line of a real scenario with a few bytes changed.
            const size_t from =
                static_cast<size_t>(random.Range(0, static_cast<int>(seedText.size())));
            // The start can be any byte, so this may take just the tail of a line, or nothing when
            // it lands on a newline.
            size_t end = seedText.find('\n', from);
            if (end == std::string_view::npos) end = seedText.size();
            line = std::string(seedText.substr(from, end - from));
            // A changed byte can itself become a newline and split the line in two.
            for (int k = random.Range(0, 4); k > 0 && !line.empty(); --k)
                line[static_cast<size_t>(random.Range(0, static_cast<int>(line.size())))] =
                    static_cast<char>(random.Range(0, 256));
        } else if (shape == 1) {
            // Parentheses nested around a comparison, near and past the bound.
            const int depth = random.Range(0, 2 * kMaxConditionNesting + 8);
            // The inner Range drops one closing bracket in some lines: depth 3 gives three opened
            // and three or two closed. The max keeps depth 0 from becoming -1, which would turn
            // into a huge size_t.
            line = "assert " + std::string(static_cast<size_t>(depth), '(') + "money >= 0" +
                   std::string(static_cast<size_t>(std::max(0, depth - random.Range(0, 2))), ')');
        } else if (shape == 2) {
            // A long run: a line near or past the line bound, or a long chain of ands.
            const int terms = random.Range(1, 900);
            // Each term adds 9 characters to these 11, so 899 terms make a line of 8102.
            line = "assert true";
            for (int t = 0; t < terms; ++t) line += random.Range(0, 2) ? " and true" : " or false";
        } else if (shape == 3) {
            // From 309 nines on, the value is beyond a double and strtod gives infinity.
            line = std::string(pick(kCommands)) + " " + std::string(random.Range(0, 5000), '9');
        } else {
            line = std::string(pick(kCommands));
            for (int w = random.Range(0, 7); w > 0; --w) {
                line += random.Range(0, 8) == 0 ? "\t" : " ";
                line +=
                    random.Range(0, 2) ? std::string(pick(kNumbers)) : std::string(pick(kWords));
            }
        }
        // Half the size is a valid position even in an empty line. One NUL makes ParseScenario
        // refuse the whole text, so only the check line by line goes further into it.
        if (random.Range(0, 40) == 0) line.insert(line.size() / 2, 1, '\0');
        // ParseScenario cuts this off at the #, but CheckCondition gets it whole, open quote
        // included.
        if (random.Range(0, 10) == 0) line += "  # note (with \"quotes";
        // Added last, so that the line ends like one from a Windows text file.
        if (random.Range(0, 8) == 0) line += '\r';
        out += line;
        out += '\n';
    }
    // The loop runs at least once and each pass adds a newline, so out is not empty here.
    if (random.Range(0, 4) == 0) out.pop_back();  // no newline at the end
    return out;
}

}  // namespace sf
