// Conditions over a running scene, for the scenario commands `assert` and `wait until`.
//
//   values       12  -0.5  true  false  null  "text"
//                money                   the wallet's balance
//                save.KEY  pref.KEY      a stored value, whatever type it holds
//                event.NAME              how many analytics events of that name were sent
//                event.NAME.KEY          that parameter of the last one sent (missing if none)
//                PATH.FIELD              a field an object's component lists for the dump:
//                                        on the object first, then the object's own active,
//                                        activeSelf, tag, layer, x, y, z, then the first
//                                        object below it that has the field
//                PATH:Class.FIELD        only that class's field, on the object or below it
//   comparisons  a == b, !=, <, <=, >, >=; a value alone must be true or false
//   combined     with `and` (binds tighter) and `or`, and parentheses
//
// A value that is not there (no such object, field or key, a null reference) is missing:
// equal only to null and to other missing values, never less or greater than anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sf {

class World;

struct Value {
    enum class Kind { Missing, Number, Bool, Text };
    Kind kind = Kind::Missing;
    double number = 0;
    bool flag = false;
    std::string text;

    static Value Of(double n);
    static Value Of(bool b);
    static Value Of(std::string t);
    static Value Of(const char* t) { return Of(std::string(t)); }  // not a bool
    std::string Describe() const;  // 6, 2.5, true, "text", (missing)
};

enum class Compare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// One value of an expression as written.
struct Operand {
    enum class Kind { Literal, Money, Save, Pref, Field, Event };
    Kind kind = Kind::Literal;
    Value literal;
    std::string path, className, name;  // name: the field, store key or event parameter
    std::string written;                // as it stands in the script
};

struct Expression {
    struct Node {
        enum class Op { Or, And, Compare, Bare };
        Op op = Op::Bare;
        int left = -1, right = -1;  // child nodes of Or and And
        Compare compare = Compare::Equal;
        int a = -1, b = -1;  // operands of Compare (a alone for Bare)
    };
    std::string text;
    std::vector<Node> nodes;  // the root is the last
    std::vector<Operand> operands;
};

inline constexpr int kMaxConditionNesting = 64;      // parentheses inside each other
inline constexpr size_t kMaxConditionLength = 4096;  // characters, as a scenario line

// Parses `text`; false with a reason such as "expected a value after '=='".
bool ParseExpression(std::string_view text, Expression& out, std::string& reason);

struct Outcome {
    bool holds = false;
    std::string error;  // a comparison that cannot be made ("a number with text"); holds is false
    // What each value that is not a literal read, as "save.money = 120", in order.
    std::vector<std::string> seen;
    std::string Actuals() const;  // the seen values joined by ", "
};

// Evaluates against the world as it is now.
Outcome Evaluate(const Expression& expression, World& world);

// One operand's value now.
Value Read(const Operand& operand, World& world);

}  // namespace sf
