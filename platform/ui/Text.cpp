/*
 * Turns a string with inline tags into plain bytes plus a list of coloured runs and pictures.
 * Text::Parsed keeps the last result and parses again when the string or either colour differs
 * from the copy it holds. A parse is one walk from left to right: each bracketed stretch is
 * offered to ApplyTag, and what it refuses is copied as characters. Open colours wait on a small
 * stack, and each run gets its final colour when it is made, so readers of the runs need no parser
 * state.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/Inspector.h"

namespace sf {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA", "RRGGBB", "RGBA" or "RGB".
bool ParseHexColor(std::string_view hex, Color& out) {
    const size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    // Alpha stays 1 when the text has only three channels.
    std::array<float, 4> c = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t k = 0; k < channels; ++k) {
        int v;
        if (shortForm) {
            const int d = HexDigit(hex[k]);
            if (d < 0) return false;
            // Times 17 repeats the digit, as the short form means: 8 becomes 136 (hex 88) and F
            // becomes 255.
            v = d * 17;
        } else {
            const int hi = HexDigit(hex[2 * k]);
            const int lo = HexDigit(hex[2 * k + 1]);
            if (hi < 0 || lo < 0) return false;
            v = hi * 16 + lo;
        }
        c[k] = static_cast<float>(v) / 255.0f;
    }
    // Written only after each digit has passed, so a failed parse leaves the caller's colour
    // alone.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Only `s` is folded, so `prefix` must be given in lower case. The cast is needed because tolower
// is undefined for negative char values.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Picture indices stay small; six digits is far beyond any atlas.
bool ParseIndex(std::string_view digits, int& out) {
    // The length limit also keeps the sum below from overflowing an int: the largest result is
    // 999999.
    if (digits.empty() || digits.size() > 6) return false;
    int v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

class RichTextParser {
public:
    RichTextParser(const Color& base, const Color& spriteTint, ParsedText& out)
        : base_(base), spriteTint_(spriteTint), out_(out) {
        out_.chars.clear();
        out_.runs.clear();
    }

    void Run(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                const size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos &&
                    ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            AddChar(text[i]);  // malformed or unknown tags fall through here, '<' included
            ++i;
        }
    }

private:
    // Deeper nesting than this still colours correctly; only the colours to return to beyond
    // this depth are forgotten.
    static constexpr int kStackSize = 16;

    bool ApplyTag(std::string_view tag) {
        // A '<' inside means the first one was plain text. In "a < b <#F00>c" the stretch from the
        // first '<' is refused and shown, and the walk then reaches the real tag.
        if (tag.find('<') != std::string_view::npos) return false;
        Color c;
        if (!tag.empty() && tag[0] == '#') {
            if (!ParseHexColor(tag.substr(1), c)) return false;
            Push(c);
            return true;
        }
        if (StartsWithNoCase(tag, "color=")) {
            std::string_view value = tag.substr(6);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (value.empty() || value[0] != '#' || !ParseHexColor(value.substr(1), c))
                return false;
            Push(c);
            return true;
        }
        // The exact length keeps longer words such as "/colors" as visible text.
        if (tag.size() == 6 && StartsWithNoCase(tag, "/color")) {
            Pop();
            return true;
        }
        int index = 0;
        if (StartsWithNoCase(tag, "sprite=") && ParseIndex(tag.substr(7), index)) {
            TextRun run;
            // An empty range marks where the picture stands among the characters: "ab<sprite=3>c"
            // gives the ranges 0-2, 2-2 and 2-3.
            run.begin = run.end = static_cast<uint32_t>(out_.chars.size());
            run.color = spriteTint_;
            run.color.a *= base_.a;
            run.sprite = index;
            out_.runs.push_back(run);
            return true;
        }
        return false;
    }

    void Push(const Color& c) {
        // The depth rises even when no slot is left, so the closing tags still count back to the
        // right level.
        if (depth_ < kStackSize) stack_[static_cast<size_t>(depth_)] = c;
        ++depth_;
    }

    void Pop() {
        if (depth_ > 0) --depth_;  // a stray closing tag is simply dropped
    }

    Color Current() const {
        // The base colour already carries its own alpha; multiplying here as below would apply it
        // twice.
        if (depth_ == 0) return base_;
        Color c = stack_[static_cast<size_t>(std::min(depth_, kStackSize) - 1)];
        c.a *= base_.a;
        return c;
    }

    void AddChar(char ch) {
        const Color c = Current();
        const auto at = static_cast<uint32_t>(out_.chars.size());
        out_.chars.push_back(ch);
        if (!out_.runs.empty()) {
            TextRun& last = out_.runs.back();
            // The sprite test keeps a picture's empty range from growing into text. Tags that
            // change nothing leave no split: "a<#F00></color>b" is one run, 0-2.
            if (last.sprite < 0 && last.end == at && last.color == c) {
                last.end = at + 1;
                return;
            }
        }
        TextRun run;
        run.begin = at;
        run.end = at + 1;
        run.color = c;
        out_.runs.push_back(run);
    }

    Color base_;
    Color spriteTint_;
    ParsedText& out_;
    std::array<Color, kStackSize> stack_{};
    int depth_ = 0;
};

}  // namespace

void ParseRichText(std::string_view text, const Color& base, const Color& spriteTint,
                   ParsedText& out) {
    RichTextParser(base, spriteTint, out).Run(text);
}

// The reference and any views into it last only until a call that parses again, which overwrites
// the same storage.
const ParsedText& Text::Parsed() const {
    if (!parsedOnce_ || text != parsedFrom_ || color != parsedColor_ ||
        spriteColor != parsedSpriteColor_) {
        parsedFrom_ = text;
        parsedColor_ = color;
        parsedSpriteColor_ = spriteColor;
        parsedOnce_ = true;
        ParseRichText(text, color, spriteColor, parsed_);
    }
    return parsed_;
}

void Text::Inspect(Inspector& v) {
    Graphic::Inspect(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("bold", bold);
    v.Field("spriteColor", spriteColor);
}

}  // namespace sf
