/*
 * Parses a written condition into a small tree and evaluates it against the running game.
 * ParseExpression splits the text into tokens, and a recursive-descent parser appends operands and
 * nodes to flat vectors, children before parents, so the last node is the root. Evaluate walks
 * down from that root and fetches operands through Read, from the wallet, saves, preferences,
 * recorded events or scene objects. Values carry their kind: a missing one can still be compared,
 * while mismatched kinds set an error that makes the whole condition false.
 */
#include "app/sim/Expression.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "money/CashManager.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/null/RecordingAnalytics.h"

namespace sf {

namespace {

// ---------------------------------------------------------------- values

std::string Number(double n) {
    // Whole numbers print without a fraction, so 250.0 becomes "250" and 2.5 stays "2.5". The
    // finite test comes first and the bound keeps the value within long long, because casting NaN
    // or a number out of range is undefined.
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15)
        return std::to_string(static_cast<long long>(n));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", n);
    return buffer;
}

// A null pointer, meaning no such key, becomes a missing value. An array becomes text such as
// "1,2,3"; an empty one is empty text, not missing.
Value FromStore(const StoreValue* v) {
    if (!v) return {};
    switch (TypeOf(*v)) {
        case StoreType::Int:
            return Value::Of(static_cast<double>(std::get<int32_t>(*v)));
        case StoreType::Float:
            return Value::Of(static_cast<double>(std::get<float>(*v)));
        case StoreType::Bool:
            return Value::Of(std::get<bool>(*v));
        case StoreType::String:
            return Value::Of(std::get<std::string>(*v));
        case StoreType::IntArray: {
            std::string joined;
            for (int32_t i : std::get<std::vector<int32_t>>(*v))
                joined += (joined.empty() ? "" : ",") + std::to_string(i);
            return Value::Of(joined);
        }
    }
    return {};
}

// Catches one named field of a component's Inspect.
class FieldProbe final : public Inspector {
public:
    // Only a view of the name is kept, so the string behind it must outlive the probe.
    explicit FieldProbe(std::string_view wanted) : wanted_(wanted) {}
    bool found = false;
    Value value;

protected:
    void Int(std::string_view n, long long v) override {
        Take(n, Value::Of(static_cast<double>(v)));
    }
    void Float(std::string_view n, double v) override { Take(n, Value::Of(v)); }
    void Bool(std::string_view n, bool v) override { Take(n, Value::Of(v)); }
    void Text(std::string_view n, std::string_view v) override {
        Take(n, Value::Of(std::string(v)));
    }
    void Vec3(std::string_view n, const Vector3& v) override {
        // Vectors turn into text such as "[1, 0, -2.5]", so a condition has to write them with the
        // same spacing, in quotes.
        Take(n, Value::Of("[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]"));
    }
    void Col(std::string_view n, const Color& c) override {
        Take(n, Value::Of("[" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " +
                          Number(c.a) + "]"));
    }
    void Ref(std::string_view n, const GameObject* t) override {
        // A null reference is a missing value, so comparing it with null holds; a set one reads as
        // the object's path.
        Take(n, t ? Value::Of(t->Path()) : Value{});
    }
    void Refs(std::string_view n, const std::vector<const GameObject*>& ts) override {
        std::string joined;
        for (size_t i = 0; i < ts.size(); ++i)
            joined += (i ? "," : "") + (ts[i] ? ts[i]->Path() : std::string("null"));
        Take(n, Value::Of(joined));
    }
    void Numbers(std::string_view n, const std::vector<double>& vs) override {
        std::string joined;
        for (size_t i = 0; i < vs.size(); ++i) joined += (i ? "," : "") + Number(vs[i]);
        Take(n, Value::Of(joined));
    }

private:
    void Take(std::string_view n, Value v) {
        // The first field of that name wins; later ones are ignored.
        if (found || n != wanted_) return;
        found = true;
        value = std::move(v);
    }
    std::string_view wanted_;
};

// Goes through the components in order and stops at the first that reports the field. A class name
// in the operand narrows the search to components of that class. When nothing matches, `out` is
// left as it was.
bool FromComponents(const GameObject& go, const Operand& o, Value& out) {
    for (const auto& c : go.Components()) {
        if (!o.className.empty() && c->ClassName() != o.className) continue;
        FieldProbe probe(o.name);
        c->Inspect(probe);
        if (probe.found) {
            out = probe.value;
            return true;
        }
    }
    return false;
}

// Answers for properties of the object itself. "active" also depends on the parents, whereas
// "activeSelf" is the object's own switch.
bool FromObject(const GameObject& go, const std::string& name, Value& out) {
    const Vector3 p = go.transform.Position();
    if (name == "active")
        out = Value::Of(go.ActiveInHierarchy());
    else if (name == "activeSelf")
        out = Value::Of(go.ActiveSelf());
    else if (name == "tag")
        out = Value::Of(go.tag);
    else if (name == "layer")
        out = Value::Of(static_cast<double>(go.layer));
    else if (name == "x")
        out = Value::Of(static_cast<double>(p.x));
    else if (name == "y")
        out = Value::Of(static_cast<double>(p.y));
    else if (name == "z")
        out = Value::Of(static_cast<double>(p.z));
    else
        return false;
    return true;
}

// Searches depth first: a child's components are tried before its own children, and a whole branch
// before the next sibling. Properties of the child objects themselves, such as x or tag, are not
// considered.
bool FromBelow(const GameObject& go, const Operand& o, Value& out) {
    for (size_t i = 0; i < go.transform.ChildCount(); ++i) {
        const GameObject& child = *go.transform.GetChild(i)->gameObject;
        if (FromComponents(child, o, out) || FromBelow(child, o, out)) return true;
    }
    return false;
}

// The active scene is searched before the whole world. On the object found, a component's field
// comes before a property of the same name, so a component that reports "x" hides the position's
// x. Descendants come last. An object or field that is not found gives a missing value.
Value ReadField(const Operand& o, World& w) {
    GameObject* go = w.ActiveScene() ? w.ActiveScene()->Find(o.path) : nullptr;
    if (!go) go = w.Find(o.path);
    if (!go) return {};
    Value v;
    if (FromComponents(*go, o, v)) return v;
    // Properties such as tag belong to no class, so an operand that names a class skips them.
    if (o.className.empty() && FromObject(*go, o.name, v)) return v;
    if (FromBelow(*go, o, v)) return v;
    return {};
}

// ---------------------------------------------------------------- parsing

struct Token {
    enum class Kind { Word, Text, Op, Open, Close, End };
    Kind kind = Kind::End;
    std::string text;
    Compare compare = Compare::Equal;
};

// Dots, slashes, colons and minus signs all count as word characters, so a whole path or a
// negative number arrives as one token. It also means there is no arithmetic: a-b is a single
// word.
bool IsWordChar(char c) {
    return !std::isspace(static_cast<unsigned char>(c)) && c != '(' && c != ')' && c != '"' &&
           c != '=' && c != '<' && c != '>' && c != '!';
}

bool Tokenize(std::string_view s, std::vector<Token>& out, std::string& reason) {
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '(' || c == ')') {
            out.push_back({c == '(' ? Token::Kind::Open : Token::Kind::Close, std::string(1, c)});
            ++i;
        } else if (c == '"') {
            // There are no escapes: a string ends at the next quote and so cannot contain one.
            const size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) {
                reason = "a string has no closing quote";
                return false;
            }
            out.push_back({Token::Kind::Text, std::string(s.substr(i + 1, end - i - 1))});
            i = end + 1;
        } else if (c == '=' || c == '<' || c == '>' || c == '!') {
            // Looks one character ahead, so "<=" becomes one operator and not "<" followed by "=".
            // A lone "=" or "!" ends in the error below.
            const bool twice = i + 1 < s.size() && s[i + 1] == '=';
            Token t{Token::Kind::Op, std::string(s.substr(i, twice ? 2 : 1))};
            if (t.text == "==")
                t.compare = Compare::Equal;
            else if (t.text == "!=")
                t.compare = Compare::NotEqual;
            else if (t.text == "<")
                t.compare = Compare::Less;
            else if (t.text == "<=")
                t.compare = Compare::LessEqual;
            else if (t.text == ">")
                t.compare = Compare::Greater;
            else if (t.text == ">=")
                t.compare = Compare::GreaterEqual;
            else {
                reason = "'" + t.text + "' is not a comparison; write ==, !=, <, <=, > or >=";
                return false;
            }
            out.push_back(t);
            i += twice ? 2 : 1;
        } else {
            // The branches above have taken every character that cannot be in a word, so this one
            // takes at least one and the loop moves on.
            size_t end = i;
            while (end < s.size() && IsWordChar(s[end])) ++end;
            out.push_back({Token::Kind::Word, std::string(s.substr(i, end - i))});
            i = end;
        }
    }
    // The parser relies on this closing token: it can look at the current token without checking
    // for the end of the list.
    out.push_back({Token::Kind::End, ""});
    return true;
}

// The first character keeps out words that strtod would accept, such as "inf" and "nan". The whole
// word must be used up, so "3rd" is no number, and "1e999" fails for not being finite. The word
// must not be empty.
bool LooksNumeric(const std::string& w, double& v) {
    const char c = w[0];
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.')
        return false;
    char* end = nullptr;
    v = std::strtod(w.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

class Parser {
public:
    // Nodes and operands are written straight into `out`, which must outlive the parser.
    Parser(std::vector<Token> tokens, Expression& out) : tokens_(std::move(tokens)), out_(out) {}

    bool Parse(std::string& reason) {
        // The parsing methods return the index of what they added, or -1 with `reason` filled in.
        const int root = Or(reason);
        if (root < 0) return false;
        // Catches leftovers after a complete condition: in "money 5" the parser stops after money
        // and complains about '5'.
        if (Peek().kind != Token::Kind::End) {
            reason = "unexpected '" + Peek().text + "'";
            return false;
        }
        return true;
    }

private:
    const Token& Peek() const { return tokens_[pos_]; }
    bool IsWord(const char* w) const {
        return Peek().kind == Token::Kind::Word && Peek().text == w;
    }

    // Nodes refer to each other by index because the vector may move its contents as it grows.
    int Add(Expression::Node n) {
        out_.nodes.push_back(n);
        return static_cast<int>(out_.nodes.size()) - 1;
    }

    // Precedence comes from the call order: Or asks And for its sides, and And asks Comparison. So
    // "a or b and c" is read as a or (b and c), and a chain of the same operator groups from the
    // left.
    int Or(std::string& reason) {
        int left = And(reason);
        while (left >= 0 && IsWord("or")) {
            ++pos_;
            const int right = And(reason);
            if (right < 0) return -1;
            left = Add({Expression::Node::Op::Or, left, right});
        }
        return left;
    }

    int And(std::string& reason) {
        int left = Comparison(reason);
        while (left >= 0 && IsWord("and")) {
            ++pos_;
            const int right = Comparison(reason);
            if (right < 0) return -1;
            left = Add({Expression::Node::Op::And, left, right});
        }
        return left;
    }

    int Comparison(std::string& reason) {
        if (Peek().kind == Token::Kind::Open) {
            // Each level is a call: a bound keeps a hostile line from overflowing the stack.
            if (depth_ >= kMaxConditionNesting) {
                reason = "parentheses nest deeper than " + std::to_string(kMaxConditionNesting);
                return -1;
            }
            // Parentheses leave no node of their own; the inner node is returned as it is. The
            // result cannot be compared further, so "(a) == b" stops at the "==" as unexpected.
            ++pos_;
            ++depth_;
            const int inner = Or(reason);
            // Lowered before the error checks, so the depth counts nesting and not the number of
            // pairs: "(a) and (b)" never goes beyond 1.
            --depth_;
            if (inner < 0) return -1;
            if (Peek().kind != Token::Kind::Close) {
                reason = "a parenthesis is not closed";
                return -1;
            }
            ++pos_;
            return inner;
        }
        const int a = OperandHere(reason, "");
        if (a < 0) return -1;
        // A value with no operator after it stands as a condition by itself. Whether it is true or
        // false by kind is only known when it is evaluated.
        if (Peek().kind != Token::Kind::Op) {
            Expression::Node n;
            n.op = Expression::Node::Op::Bare;
            n.a = a;
            return Add(n);
        }
        const Token op = Peek();
        ++pos_;
        // One operator is taken per comparison, so in "1 < 2 < 3" the second "<" is left over and
        // Parse rejects it.
        const int b = OperandHere(reason, op.text);
        if (b < 0) return -1;
        Expression::Node n;
        n.op = Expression::Node::Op::Compare;
        n.compare = op.compare;
        n.a = a;
        n.b = b;
        return Add(n);
    }

    int OperandHere(std::string& reason, const std::string& after) {
        const Token& t = Peek();
        const std::string where = after.empty() ? "" : " after '" + after + "'";
        if (t.kind == Token::Kind::End || t.kind == Token::Kind::Close ||
            t.kind == Token::Kind::Op) {
            reason = "expected a value" + where +
                     (t.kind == Token::Kind::End ? std::string() : ", not '" + t.text + "'");
            return -1;
        }
        if (t.kind == Token::Kind::Open) {
            reason = "a parenthesis cannot stand" + (where.empty() ? std::string(" here") : where);
            return -1;
        }
        Operand o;
        // Kept for messages; text gets its quotes back so that it reads as it was typed.
        o.written = t.kind == Token::Kind::Text ? "\"" + t.text + "\"" : t.text;
        // Quoted text is not classified, so "money" or "true" in quotes stays text.
        if (t.kind == Token::Kind::Text) {
            o.literal = Value::Of(t.text);
        } else if (!Classify(t.text, o, reason)) {
            return -1;
        }
        ++pos_;
        out_.operands.push_back(std::move(o));
        return static_cast<int>(out_.operands.size()) - 1;
    }

    // The order of the tests matters. Numbers come before paths because "1.5" contains a dot, and
    // the event, save and pref prefixes come before the general path, which would otherwise take
    // "save" for an object.
    static bool Classify(const std::string& w, Operand& o, std::string& reason) {
        double n = 0;
        if (w == "and" || w == "or") {
            reason = "expected a value before '" + w + "'";
            return false;
        }
        if (w == "true" || w == "false") {
            o.literal = Value::Of(w == "true");
        } else if (w == "null") {
            // Comparing with null therefore asks whether a value is missing.
            o.literal = Value{};
        } else if (LooksNumeric(w, n)) {
            o.literal = Value::Of(n);
        } else if (w == "money") {
            o.kind = Operand::Kind::Money;
        } else if (w.rfind("event.", 0) == 0) {
            o.kind = Operand::Kind::Event;
            const std::string rest = w.substr(6);
            // Only the first dot splits: "event.buy.price" is the parameter price of the event
            // buy, and "event.buy" without a parameter reads how often it was sent.
            const size_t dot = rest.find('.');
            o.path = rest.substr(0, dot);
            if (dot != std::string::npos) o.name = rest.substr(dot + 1);
            if (o.path.empty() || (dot != std::string::npos && o.name.empty())) {
                reason = "'" + w + "' names no event or no parameter";
                return false;
            }
        } else if (w.rfind("save.", 0) == 0 || w.rfind("pref.", 0) == 0) {
            o.kind = w[0] == 's' ? Operand::Kind::Save : Operand::Kind::Pref;
            // Everything after the prefix is the key, further dots included.
            o.name = w.substr(5);
            if (o.name.empty()) {
                reason = "'" + w + "' names no key";
                return false;
            }
        } else {
            // The last dot separates the field, so the path before it may contain dots. A dot at
            // either end leaves the path or the field empty and is refused.
            const size_t dot = w.rfind('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == w.size()) {
                reason = "'" + w +
                         "' is not a value: write a number, true, false, null, a \"string\", "
                         "money, save.KEY, pref.KEY or PATH.FIELD";
                return false;
            }
            o.kind = Operand::Kind::Field;
            o.name = w.substr(dot + 1);
            o.path = w.substr(0, dot);
            // "Shop/Door:Hinge.angle" becomes the path Shop/Door, the class Hinge and the field
            // angle.
            const size_t colon = o.path.find(':');
            if (colon != std::string::npos) {
                o.className = o.path.substr(colon + 1);
                o.path = o.path.substr(0, colon);
                if (o.className.empty() || o.path.empty()) {
                    reason = "'" + w + "' needs PATH:Class.FIELD";
                    return false;
                }
            }
        }
        return true;
    }

    std::vector<Token> tokens_;
    Expression& out_;
    size_t pos_ = 0;
    int depth_ = 0;  // open parentheses around the current token
};

// ---------------------------------------------------------------- evaluation

const char* KindName(Value::Kind k) {
    switch (k) {
        case Value::Kind::Number:
            return "a number";
        case Value::Kind::Bool:
            return "true or false";
        case Value::Kind::Text:
            return "text";
        case Value::Kind::Missing:
            break;
    }
    return "nothing";
}

bool CompareValues(const Value& a, Compare c, const Value& b, std::string& error) {
    const bool equality = c == Compare::Equal || c == Compare::NotEqual;
    if (a.kind == Value::Kind::Missing || b.kind == Value::Kind::Missing) {
        // Two missing values are equal, and a missing one differs from any other. Ordering against
        // a missing value is false without an error, so "< 5" and ">= 5" can both be false for the
        // same operand.
        const bool same = a.kind == b.kind;
        if (!equality) return false;
        return c == Compare::Equal ? same : !same;
    }
    // Nothing is converted: the text "5" against the number 5 is an error, even with "!=".
    if (a.kind != b.kind) {
        error = std::string("cannot compare ") + KindName(a.kind) + " with " + KindName(b.kind);
        return false;
    }
    int order = 0;  // -1, 0, 1
    switch (a.kind) {
        case Value::Kind::Number:
            order = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
            break;
        case Value::Kind::Text:
            // Text is ordered by characters, not by numeric value, so "10" comes before "9".
            order = a.text.compare(b.text) < 0 ? -1 : a.text == b.text ? 0 : 1;
            break;
        case Value::Kind::Bool:
            if (!equality) {
                error = "true and false cannot be ordered";
                return false;
            }
            // Only equality gets this far, so 1 means different and not greater.
            order = a.flag == b.flag ? 0 : 1;
            break;
        case Value::Kind::Missing:
            break;
    }
    switch (c) {
        case Compare::Equal:
            return order == 0;
        case Compare::NotEqual:
            return order != 0;
        case Compare::Less:
            return order < 0;
        case Compare::LessEqual:
            return order <= 0;
        case Compare::Greater:
            return order > 0;
        case Compare::GreaterEqual:
            return order >= 0;
    }
    return false;
}

class Evaluator {
public:
    Evaluator(const Expression& e, World& w, Outcome& out) : e_(e), w_(w), out_(out) {}

    // Every branch is evaluated, so a failure shows every value the expression read.
    bool Node(int index) {
        const Expression::Node& n = e_.nodes[static_cast<size_t>(index)];
        switch (n.op) {
            case Expression::Node::Op::Or: {
                // Both sides go into variables first; writing the calls into the || would skip the
                // right side whenever the left holds.
                const bool l = Node(n.left);
                const bool r = Node(n.right);
                return l || r;
            }
            case Expression::Node::Op::And: {
                const bool l = Node(n.left);
                const bool r = Node(n.right);
                return l && r;
            }
            case Expression::Node::Op::Compare: {
                const Value a = Get(n.a);
                const Value b = Get(n.b);
                std::string error;
                const bool r = CompareValues(a, n.compare, b, error);
                // The first error is kept, so the message is about the leftmost problem.
                if (!error.empty() && out_.error.empty()) out_.error = error;
                return r;
            }
            case Expression::Node::Op::Bare: {
                const Value a = Get(n.a);
                if (a.kind == Value::Kind::Bool) return a.flag;
                // A missing value alone is simply false, so a condition can wait for something
                // that does not exist yet. A number or text is an error, such as "money is a
                // number, not true or false".
                if (a.kind != Value::Kind::Missing && out_.error.empty())
                    out_.error = e_.operands[static_cast<size_t>(n.a)].written + " is " +
                                 KindName(a.kind) + ", not true or false";
                return false;
            }
        }
        return false;
    }

private:
    Value Get(int index) {
        const Operand& o = e_.operands[static_cast<size_t>(index)];
        Value v = Read(o, w_);
        // Literals are left out because their value already stands in the condition. An operand
        // written twice is read and listed twice.
        if (o.kind != Operand::Kind::Literal) out_.seen.push_back(o.written + " = " + v.Describe());
        return v;
    }

    const Expression& e_;
    World& w_;
    Outcome& out_;
};

}  // namespace

Value Value::Of(double n) {
    Value v;
    v.kind = Kind::Number;
    v.number = n;
    return v;
}

Value Value::Of(bool b) {
    Value v;
    v.kind = Kind::Bool;
    v.flag = b;
    return v;
}

Value Value::Of(std::string t) {
    Value v;
    v.kind = Kind::Text;
    v.text = std::move(t);
    return v;
}

std::string Value::Describe() const {
    switch (kind) {
        case Kind::Number:
            return Number(number);
        case Kind::Bool:
            return flag ? "true" : "false";
        case Kind::Text:
            // The quotes tell the text "5" from the number 5 in a failure message.
            return "\"" + text + "\"";
        case Kind::Missing:
            break;
    }
    return "(missing)";
}

bool ParseExpression(std::string_view text, Expression& out, std::string& reason) {
    // Drops whatever an earlier parse left in `out`. After a failure it can hold part of a tree,
    // so it is fit for evaluation only when this returns true.
    out = Expression{};
    // Evaluation recurses once per operator: the length bounds its depth.
    if (text.size() > kMaxConditionLength) {
        reason =
            "a condition is longer than " + std::to_string(kMaxConditionLength) + " characters";
        return false;
    }
    out.text = std::string(text);
    std::vector<Token> tokens;
    if (!Tokenize(text, tokens, reason)) return false;
    // The end token alone means the text was empty or blank.
    if (tokens.size() == 1) {
        reason = "expected a condition";
        return false;
    }
    return Parser(std::move(tokens), out).Parse(reason);
}

std::string Outcome::Actuals() const {
    std::string joined;
    // Joins in the order of reading, for example "money = 250, save.day = 3".
    for (const std::string& s : seen) joined += (joined.empty() ? "" : ", ") + s;
    return joined;
}

// Only the recording analytics (tests and shop-sim) keep what was sent.
Value ReadEvent(const Operand& o, World& w) {
    const auto* events = dynamic_cast<const RecordingAnalytics*>(&w.GetServices().Analytics());
    // With any other analytics service the answer is missing, not 0, so a test for a count of 0
    // does not hold there.
    if (!events) return {};
    // Without a parameter name the value is the number of times the event was recorded.
    if (o.name.empty()) return Value::Of(static_cast<double>(events->Count(o.path)));
    // A parameter is read from the latest event of that name. An event not sent yet, or one
    // without the parameter, gives a missing value.
    const RecordedEvent* last = events->Last(o.path);
    const AnalyticsValue* v = last ? last->Find(o.name) : nullptr;
    if (!v) return {};
    switch (v->type) {
        case AnalyticsValue::Type::String:
            return Value::Of(v->text);
        case AnalyticsValue::Type::Int:
            return Value::Of(static_cast<double>(v->intValue));
        case AnalyticsValue::Type::Float:
            return Value::Of(static_cast<double>(v->floatValue));
        case AnalyticsValue::Type::Bool:
            return Value::Of(v->boolValue);
    }
    return {};
}

// The one place where an operand's kind picks its source. A source that has nothing, such as no
// wallet in the scene, gives a missing value and not an error.
Value Read(const Operand& o, World& w) {
    switch (o.kind) {
        case Operand::Kind::Literal:
            return o.literal;
        case Operand::Kind::Money:
            return CashManager::instance
                       ? Value::Of(static_cast<double>(CashManager::instance->money))
                       : Value{};
        case Operand::Kind::Save:
            return FromStore(w.GetServices().Saves().Lookup(o.name));
        case Operand::Kind::Pref:
            return FromStore(w.GetServices().Prefs().Lookup(o.name));
        case Operand::Kind::Field:
            return ReadField(o, w);
        case Operand::Kind::Event:
            return ReadEvent(o, w);
    }
    return {};
}

Outcome Evaluate(const Expression& e, World& w) {
    Outcome out;
    // A default or failed expression can have no nodes, and then there is no last index to start
    // from.
    if (e.nodes.empty()) {
        out.error = "empty condition";
        return out;
    }
    // Parents are added after their children, so the last node is the root.
    out.holds = Evaluator(e, w, out).Node(static_cast<int>(e.nodes.size()) - 1);
    // An error outweighs a true result: in `true or "a" < 1` the left side holds, but the bad
    // comparison still makes the outcome false.
    if (!out.error.empty()) out.holds = false;
    return out;
}

}  // namespace sf
