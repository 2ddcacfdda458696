/*
 * Checks the small condition language used to question a running game: first that malformed text
 * is refused with a useful reason, then that valid text gives the right answer in a real shop.
 * Parsing and evaluating are separate steps, so syntax errors come from ParseExpression without
 * any world, while type errors and missing values appear in the Outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/sim/Expression.h"
#include "app/sim/Sim.h"

namespace sf {
namespace {

TEST(Expression, RejectsWhatIsNotACondition) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each reason is a fragment of the message, so wording around it may change. The empty text is
    // an error too, not a condition that holds.
    const Case cases[] = {
        {"", "expected a condition"},
        {"money >=", "expected a value after '>='"},
        {"== 3", "expected a value, not '=='"},
        {"money => 3", "'=' is not a comparison"},
        {"money ! 3", "'!' is not a comparison"},
        {"(money > 3", "a parenthesis is not closed"},
        {"money > 3)", "unexpected ')'"},
        {"money > 3 and", "expected a value"},
        {"and money > 3", "expected a value before 'and'"},
        {"name == \"open", "a string has no closing quote"},
        {"shelf == 3", "'shelf' is not a value"},
        {"Shelves/AppleShelf. == 3", "is not a value"},
        {"save. == 3", "'save.' names no key"},
        {"Shelves:.count == 3", "needs PATH:Class.FIELD"},
        {"money > 3 4", "unexpected '4'"},
    };
    for (const Case& c : cases) {
        Expression e;
        std::string reason;
        EXPECT_FALSE(ParseExpression(c.text, e, reason)) << c.text;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.text << " -> " << reason;
    }
}

// A fresh game in area 1, after its first-run reset: the apple shelf holds 6 of 12.
class ExpressionOnTheShop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.Load(1));
        sim.RunFrames(2);
    }
    // A parse failure fails the test but does not stop it, so the remaining rows of a table are
    // still tried.
    Outcome Eval(const std::string& text) {
        Expression e;
        std::string reason;
        EXPECT_TRUE(ParseExpression(text, e, reason)) << text << ": " << reason;
        return Evaluate(e, sim.GetWorld());
    }
    Simulator sim{SimOptions{}};
};

TEST_F(ExpressionOnTheShop, ReadsFieldsTheWalletAndTheStores) {
    struct Case {
        const char* text;
        bool holds;
    };
    // Money is 0 here, which makes the precedence rows telling. Without parentheses, (false and
    // true) or true holds; with them, false and (true or true) does not. A missing value equals
    // null, yet any ordering against it is false, so a mistyped path cannot pass a >= 0 test.
    const Case cases[] = {
        {"Shelves/AppleShelf/Shelf.count == 6", true},
        {"Shelves/AppleShelf/Shelf.count != 6", false},
        {"Shelves/AppleShelf/Shelf.capacity >= 12 and Shelves/AppleShelf/Shelf.count < 7", true},
        // The field is looked for below the object when the object has none of that name.
        {"Shelves/AppleShelf.count == 6", true},
        {"Shelves/AppleShelf/Shelf:ShelfManager.count == 6", true},
        {"Shelves/AppleShelf:Look.count == 6", false},  // no Look lists a count: missing
        {"Shelves/AppleShelf.active and Shelves/MilkShelf.active == false", true},
        {"Shelves/AppleShelf/Shelf.layer == 6", true},
        {"Player.tag == \"Player\"", true},
        {"Shelves/AppleShelf/Shelf.getPos == \"Shelves/AppleShelf/Shelf/CustomerPoint\"", true},
        {"money == 0 and save.money == 0", true},
        {"save.unlockNum1 == 0 and save.apple1 == true and save.milk1 == false", true},
        {"save.price1 == \"80,150,250,400,600,850,1200,1600\"", true},
        {"pref.AreaLoaded1 == 1", true},
        {"pref.FirstCustomer == null", true},  // the first customer is placed at the door
        {"Nowhere/Nothing.count == null", true},
        {"Nowhere/Nothing.count >= 0", false},  // a missing value is neither more nor less
        {"money > 0 or Shelves/AppleShelf/Shelf.count == 6", true},
        // and binds tighter than or
        {"money == 1 and money == 0 or money == 0", true},
        {"money == 1 and (money == 0 or money == 0)", false},
        {"-1 < money and 2.5 > 1", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.text).holds, c.holds) << c.text;
}

TEST_F(ExpressionOnTheShop, ShowsWhatEachValueReadAndWhyAComparisonCannotBeMade) {
    Outcome o = Eval("Shelves/AppleShelf/Shelf.count == 4 and money >= 200");
    EXPECT_FALSE(o.holds);
    // The first half is already false, yet money is listed too: both sides are read, so a failure
    // message shows every value involved.
    EXPECT_EQ(o.Actuals(), "Shelves/AppleShelf/Shelf.count = 6, money = 0");

    // Comparing unlike types gives false with an error, not a silent false, and the value read is
    // still reported.
    o = Eval("Player.tag > 3");
    EXPECT_FALSE(o.holds);
    EXPECT_EQ(o.error, "cannot compare text with a number");
    EXPECT_EQ(o.Actuals(), "Player.tag = \"Player\"");

    // A bare field is allowed only if it is true or false, as with .active; a count of 6 is not
    // taken as true.
    o = Eval("Shelves/AppleShelf/Shelf.count");
    EXPECT_EQ(o.error, "Shelves/AppleShelf/Shelf.count is a number, not true or false");
    EXPECT_EQ(Eval("Shelves/AppleShelf.active > false").error, "true and false cannot be ordered");
    // A missing value compared with a number is shown as missing, which tells it apart from a
    // stored 0.
    EXPECT_EQ(Eval("pref.FirstCustomer == 1").Actuals(), "pref.FirstCustomer = (missing)");
}

}  // namespace
}  // namespace sf
