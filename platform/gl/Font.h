// Text for the renderer: a font baked once from a TrueType file into signed-distance glyphs
// (stb_truetype), packed into the texture atlas, and the layout of a parsed text into quads
// inside its rectangle: colour runs, inline pictures for `<sprite=N>`, line breaks at '\n'
// and word wrap at the rectangle's width, the nine alignments. Distance glyphs stay sharp
// from small world texts to large titles with one bake, and give world texts an outline.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gl/TextureAtlas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace sf {

struct Glyph {
    uint32_t codepoint = 0;
    float advance = 0;     // pen movement, baked pixels
    Vector2 offset{0.0f};  // lower-left of the quad from the pen on the baseline, y up
    Vector2 size{0.0f};    // quad size, baked pixels (includes the distance padding)
    Vector2 uvMin{0.0f}, uvMax{0.0f};
};

// A font baked ahead of time: its metrics and each glyph's distance field as Font::Load
// makes them, so a front end can skip the bake at start (the page does: a tenth of a second
// natively, more in a phone's browser).
struct BakedGlyph {
    uint32_t codepoint = 0;
    float advance = 0;
    Vector2 offset{0.0f};
    uint16_t width = 0, height = 0;  // 0 for a glyph with no ink (the space)
};

struct BakedFont {
    float ascent = 0, descent = 0, lineGap = 0;
    std::vector<BakedGlyph> glyphs;  // in bake order
    std::vector<uint8_t> distances;  // the glyphs' distance bytes one after another, rows bottom-up

    std::vector<uint8_t> Write() const;
    // False (with a line) for bytes that are cut short, do not add up, or come from a bake of
    // another size or format.
    bool Read(std::span<const uint8_t> bytes);
    static bool IsBaked(std::span<const uint8_t> bytes);  // starts as Write's bytes do
};

class Font {
public:
    static constexpr float kBakeSize = 48.0f;  // pixel height of the bake
    static constexpr int kPadding = 6;         // distance field reach beyond the outline, px

    // Bakes ASCII, Latin-1 and a few symbols of a TrueType font into `atlas`, or takes them
    // from a baked font's bytes (BakedFont::Write). False (with a line) when the bytes are no
    // font or the atlas is full.
    bool Load(std::span<const uint8_t> bytes, TextureAtlas& atlas);
    bool Load(const BakedFont& baked, TextureAtlas& atlas);
    // The distance fields Load would make from a TrueType font; false (with a line) for bytes
    // that are no font.
    static bool Bake(std::span<const uint8_t> ttf, BakedFont& out);
    // The code points Load bakes, in order.
    static void BakedCodepoints(std::vector<uint32_t>& out);
    bool Loaded() const { return !glyphs_.empty(); }

    // The glyph for a code point; '?' for one not baked, null before Load.
    const Glyph* Find(uint32_t codepoint) const;
    float Ascent() const { return ascent_; }    // baked pixels above the baseline
    float Descent() const { return descent_; }  // baked pixels below it, negative
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    size_t GlyphCount() const { return glyphs_.size(); }

private:
    std::vector<Glyph> glyphs_;  // sorted by code point
    const Glyph* fallback_ = nullptr;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// One quad of laid-out text in the rectangle's space (y up).
struct TextQuad {
    Vector2 min{0.0f}, max{0.0f};
    Vector2 uvMin{0.0f}, uvMax{0.0f};
    Color color;
    bool glyph = true;  // a distance glyph; false for an inline picture
};

// Pictures that `<sprite=N>` shows, by N: their texture coordinates.
struct SpriteUv {
    Vector2 uvMin{0.0f}, uvMax{0.0f};
};

// Lays texts out; keeps its working storage between calls, so steady use allocates nothing.
class TextLayout {
public:
    // Appends the quads of `text` at `fontSize` (canvas units for the font's pixel height)
    // aligned inside `rect`. Returns the number of lines.
    int Layout(const Font& font, const ParsedText& text, float fontSize, const Rect& rect,
               TextAlignment alignment, std::span<const SpriteUv> sprites,
               std::vector<TextQuad>& out);

private:
    struct Item {
        const Glyph* glyph;  // null for a picture or a line break
        int sprite;          // picture index, -1 otherwise
        bool lineBreak;
        bool space;
        float advance;  // canvas units
        Color color;
    };
    struct Line {
        size_t begin, end;  // items
        float width;
    };
    std::vector<Item> items_;
    std::vector<Line> lines_;
};

// Decodes one UTF-8 code point at `i` and moves `i` past it; U+FFFD for a bad byte.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace sf
