// Text: a string drawn on a canvas, kept exactly as the game writes it, inline tags included.
// Tags understood: a colour `<#RRGGBBAA>` (also `<#RRGGBB>`, `<#RGB>`, `<#RGBA>` and
// `<color=#…>`) up to the matching `</color>` (they nest), and an inline picture
// `<sprite=N>`. Anything else in angle brackets, or a malformed tag, is shown as it stands;
// a stray `</color>` is dropped. The renderer and the tests read the parsed runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"

namespace sf {

enum class TextAlignment : uint8_t {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// A stretch of characters in one colour, or one inline picture.
struct TextRun {
    uint32_t begin = 0;  // byte range in ParsedText::chars; empty for a picture
    uint32_t end = 0;
    Color color;      // resolved: tag colour (or the text's), alpha times the text's alpha
    int sprite = -1;  // picture index for `<sprite=N>`, -1 for characters
    bool operator==(const TextRun&) const = default;
};

struct ParsedText {
    std::string chars;  // the visible characters, tags removed
    std::vector<TextRun> runs;
    std::string_view RunText(const TextRun& run) const {
        return std::string_view(chars).substr(run.begin, run.end - run.begin);
    }
};

// Parses `text` into `out`, reusing its storage. Pictures take `spriteTint` (alpha times
// the base alpha); neighbouring character runs of one colour are merged.
void ParseRichText(std::string_view text, const Color& base, const Color& spriteTint,
                   ParsedText& out);

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;  // canvas units
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    Color spriteColor;  // tint of inline pictures; the reveal animations hide them with alpha 0

    // The runs of the current text and colours, parsed again only when they have changed.
    const ParsedText& Parsed() const;
    std::string_view PlainText() const { return Parsed().chars; }

    void Inspect(Inspector& v) override;

private:
    mutable ParsedText parsed_;
    mutable std::string parsedFrom_;
    mutable Color parsedColor_;
    mutable Color parsedSpriteColor_;
    mutable bool parsedOnce_ = false;
};

}  // namespace sf
