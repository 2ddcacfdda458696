// A per-area key spelt into a buffer of its own, for the writes made while a scene runs (the
// save points, the truck's comings and goings): `KeySpec::For` builds a std::string, which
// allocates for the longer stems.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

#include "core/Keys.h"

namespace sf {

class KeyText {
public:
    KeyText(const KeySpec& spec, int area) {
        // Longer than any stem with its area number; a stem that did not fit would be cut, so
        // it is refused at compile time below for the table's own entries.
        const std::string_view stem = spec.stem.substr(0, kRoom - kNumberRoom);
        stem.copy(text_.data(), stem.size());
        const auto end = std::to_chars(text_.data() + stem.size(), text_.data() + kRoom, area);
        size_ = static_cast<size_t>(end.ptr - text_.data());
    }

    std::string_view View() const { return {text_.data(), size_}; }
    operator std::string_view() const { return View(); }

    static constexpr size_t kRoom = 48;
    static constexpr size_t kNumberRoom = 11;  // an int's digits and sign

private:
    std::array<char, kRoom> text_{};
    size_t size_ = 0;
};

namespace key_text_detail {
consteval bool AllStemsFit() {
    for (const KeySpec* k : kAllKeys)
        if (k->stem.size() > KeyText::kRoom - KeyText::kNumberRoom) return false;
    return true;
}
static_assert(AllStemsFit(), "a key stem is longer than KeyText holds");
}  // namespace key_text_detail

}  // namespace sf
