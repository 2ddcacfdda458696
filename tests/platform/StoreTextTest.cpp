/*
 * Checks the text form of a StoreValue both ways: sample values must survive encoding followed by
 * decoding, and malformed text must come back as an empty optional.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/StoreText.h"

namespace sf {
namespace {

TEST(StoreText, EveryTypeReadsBackAsWrittenAndKeepsItsType) {
    const StoreValue cases[] = {
        StoreValue{int32_t{0}},
        StoreValue{std::numeric_limits<int32_t>::min()},
        StoreValue{std::numeric_limits<int32_t>::max()},
        StoreValue{0.1f},
        StoreValue{-3.5e-7f},
        StoreValue{std::numeric_limits<float>::max()},
        StoreValue{true},
        StoreValue{false},
        StoreValue{std::string()},
        StoreValue{std::string("a:b, \"quoted\" ünïcode")},
        StoreValue{std::vector<int32_t>{}},
        StoreValue{std::vector<int32_t>{80, 150, -1, 2147483647}},
    };
    for (const StoreValue& v : cases) {
        const std::string text = EncodeStoreValue(v);
        const auto back = DecodeStoreValue(text);
        // Stops the test here on failure, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, v) << text;
    }
}

TEST(StoreText, TextThatIsNoSavedValueIsRefused) {
    // The entry i:99999999999 is all digits but exceeds the int32_t maximum of 2147483647, so
    // syntax alone is not enough.
    for (const char* text : {"", "i", "i:", "i:12x", "i:99999999999", "f:", "f:nan", "f:inf", "b:2",
                             "b:", "a:1,,2", "a:1,", "a:x", "x:1", "42"})
        EXPECT_FALSE(DecodeStoreValue(text).has_value()) << text;
}

}  // namespace
}  // namespace sf
