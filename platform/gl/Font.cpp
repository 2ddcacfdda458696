/*
 * Turns a font into distance-field glyphs in a texture atlas, then lays out text as textured
 * quads. A TrueType file is rasterised glyph by glyph into a BakedFont, while bytes that begin
 * with the baked magic are parsed into the same structure. Both ways meet in the second
 * Font::Load, which copies the pictures into the atlas and sorts the glyphs for lookup.
 * TextLayout::Layout then decodes UTF-8 runs, looks each code point up with Find, breaks lines and
 * appends quads. A font must be loaded before layout, or no quads come out.
 */
#include "platform/gl/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/Log.h"

namespace sf {

// What the game writes: ASCII and a few signs. Baking distance fields is slow (about a
// millisecond a glyph), so the set stays small. The page's cut font holds these and no more
// (app/web/page-glyphs.txt).
void Font::BakedCodepoints(std::vector<uint32_t>& out) {
    for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
    for (uint32_t c : {0xA9u, 0xB0u, 0xD7u, 0xE9u, 0x2022u, 0x2026u, 0x20ACu, 0x2713u, 0x2190u,
                       0x2192u, 0x2191u, 0x2193u})
        out.push_back(c);
}

// Decodes one UTF-8 code point at i and moves i past it; i must be below text.size(). Broken input
// yields U+FFFD and moves on by one byte, so a caller's loop ends and picks up again at the next
// good character.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte's high bits give the number of bytes that follow. A stray continuation byte
    // matches no pattern and gets 0, which the next line treats as broken, as it does a sequence
    // cut off by the end of the text.
    const size_t extra = (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : 0;
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. For E2
    // 82 AC the value goes 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    uint32_t cp = b0 & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

namespace {

// The baked form's layout, little-endian: the magic, the format's version, the bake size and
// padding it was made with, the three vertical metrics, the glyph count, then each glyph's
// code point, advance, offset (x, y), width and height, then the distance bytes of every
// glyph in turn, rows bottom-up, each as its difference from a guess made of its left, lower
// and lower-left neighbours (distance fields are smooth: the differences are mostly small and
// compress to under three quarters of the plain bytes).
constexpr char kBakedMagic[4] = {'S', 'F', 'B', 'F'};
constexpr uint32_t kBakedVersion = 1;
// The magic and seven 4-byte fields, 32 bytes. This and the entry size below must change together
// with Write and Read, which go through the fields one by one.
constexpr size_t kBakedHeader = 4 + 4 * 7;
// Four 4-byte values and two 16-bit sizes: 20 bytes a glyph.
constexpr size_t kBakedEntry = 4 * 4 + 2 * 2;

// Appends the value's bytes in the machine's own order, so the file comes out little-endian on a
// little-endian machine. The type of the argument decides how many bytes are written, hence the
// casts to uint32_t in Write.
template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
    const size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

// Reads a value at `at` and steps past it. There is no bounds check here: Read compares sizes
// before it calls this. The memcpy allows for offsets that are not aligned for T.
template <typename T>
T Take(std::span<const uint8_t> bytes, size_t& at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

// Predicts a pixel by carrying on the slope of its neighbours: left 100, below 110 and corner 105
// give 105. Neighbours outside the glyph count as 0, so a glyph's first pixel is stored as it is.
// Both directions of Predict must use the same guess, or the distances do not come back.
int Guess(const uint8_t* px, int w, int x, int y) {
    const int left = x > 0 ? px[y * w + x - 1] : 0;
    const int below = y > 0 ? px[(y - 1) * w + x] : 0;
    const int corner = x > 0 && y > 0 ? px[(y - 1) * w + x - 1] : 0;
    return std::clamp(left + below - corner, 0, 255);
}

// Turns one glyph's distances into differences from the guesses, or back (in place).
void Predict(uint8_t* px, int w, int h, bool encode) {
    // The differences wrap modulo 256, so no bit is lost: pixel 3 with guess 250 is stored as 9,
    // and 9 + 250 = 259 wraps back to 3.
    if (encode) {
        for (int y = h - 1; y >= 0; --y)  // from the end, so the neighbours are still plain
            for (int x = w - 1; x >= 0; --x)
                px[y * w + x] = static_cast<uint8_t>(px[y * w + x] - Guess(px, w, x, y));
    } else {
        // Decoding runs forwards, because each guess needs the left and lower neighbours already
        // restored.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[y * w + x] = static_cast<uint8_t>(px[y * w + x] + Guess(px, w, x, y));
    }
}

// Runs Predict over every glyph of `distances`.
void PredictAll(const std::vector<BakedGlyph>& glyphs, std::vector<uint8_t>& distances,
                bool encode) {
    // The glyphs' pictures lie end to end in glyph order, so the start of each is the sum of the
    // areas before it. `distances` must hold at least that total.
    size_t at = 0;
    for (const BakedGlyph& g : glyphs) {
        Predict(distances.data() + at, g.width, g.height, encode);
        at += static_cast<size_t>(g.width) * g.height;
    }
}

}  // namespace

// Writes the header, the glyph table and the pixel differences in the order Read takes them; a
// change of order or field here needs the same change there and a new kBakedVersion.
std::vector<uint8_t> BakedFont::Write() const {
    std::vector<uint8_t> out(kBakedMagic, kBakedMagic + 4);
    Put(out, kBakedVersion);
    Put(out, static_cast<uint32_t>(Font::kBakeSize));
    Put(out, static_cast<uint32_t>(Font::kPadding));
    Put(out, ascent);
    Put(out, descent);
    Put(out, lineGap);
    Put(out, static_cast<uint32_t>(glyphs.size()));
    for (const BakedGlyph& g : glyphs) {
        Put(out, g.codepoint);
        Put(out, g.advance);
        Put(out, g.offset.x);
        Put(out, g.offset.y);
        Put(out, g.width);
        Put(out, g.height);
    }
    // Encoding works in place, so it is done on a copy and the font keeps its plain distances.
    std::vector<uint8_t> differences = distances;
    PredictAll(glyphs, differences, true);
    out.insert(out.end(), differences.begin(), differences.end());
    return out;
}

bool BakedFont::IsBaked(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), kBakedMagic, 4) == 0;
}

// Fills this font from baked bytes. On failure it returns false with no glyphs, though the
// vertical metrics may already have been overwritten.
bool BakedFont::Read(std::span<const uint8_t> bytes) {
    glyphs.clear();
    distances.clear();
    if (!IsBaked(bytes) || bytes.size() < kBakedHeader) {
        LogLine("render", "the baked font is cut short; texts are not drawn");
        return false;
    }
    size_t at = 4;
    const auto version = Take<uint32_t>(bytes, at);
    const auto size = Take<uint32_t>(bytes, at);
    const auto padding = Take<uint32_t>(bytes, at);
    // Layout scales by the compiled-in kBakeSize, so glyphs baked at another size would be drawn
    // at the wrong scale; such a file is refused instead.
    if (version != kBakedVersion || size != static_cast<uint32_t>(Font::kBakeSize) ||
        padding != static_cast<uint32_t>(Font::kPadding)) {
        LogLine("render", "the baked font was made by another version; texts are not drawn");
        return false;
    }
    ascent = Take<float>(bytes, at);
    descent = Take<float>(bytes, at);
    lineGap = Take<float>(bytes, at);
    const auto count = Take<uint32_t>(bytes, at);
    // Checked before the resize, so a damaged count cannot ask for a huge table. Dividing avoids
    // an overflow that count * kBakedEntry could have: 72 bytes leave 40 after the header, room
    // for 2 glyphs.
    if (count > (bytes.size() - at) / kBakedEntry) {
        LogLine("render", "the baked font is cut short; texts are not drawn");
        return false;
    }
    glyphs.resize(count);
    size_t pixels = 0;
    for (BakedGlyph& g : glyphs) {
        g.codepoint = Take<uint32_t>(bytes, at);
        g.advance = Take<float>(bytes, at);
        g.offset.x = Take<float>(bytes, at);
        g.offset.y = Take<float>(bytes, at);
        g.width = Take<uint16_t>(bytes, at);
        g.height = Take<uint16_t>(bytes, at);
        pixels += static_cast<size_t>(g.width) * g.height;
    }
    // The glyph areas must match the remaining bytes exactly, because decoding and Font::Load both
    // step through the pixels by these sizes alone.
    if (bytes.size() - at != pixels) {
        glyphs.clear();
        LogLine("render", "the baked font's glyphs do not add up; texts are not drawn");
        return false;
    }
    distances.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    PredictAll(glyphs, distances, false);
    return true;
}

// Rasterises the BakedCodepoints set at kBakeSize. Font units are multiplied by one scale, so
// metrics, advances and pictures all come out in bake-size pixels.
bool Font::Bake(std::span<const uint8_t> ttf, BakedFont& out) {
    out = BakedFont{};
    stbtt_fontinfo info;
    // stb_truetype trusts its input: look at the header before handing it over.
    const int offset = ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        LogLine("render", "the font file is not a TrueType font; texts are not drawn");
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    out.ascent = static_cast<float>(ascent) * scale;
    out.descent = static_cast<float>(descent) * scale;
    out.lineGap = static_cast<float>(gap) * scale;

    std::vector<uint32_t> codepoints;
    BakedCodepoints(codepoints);
    // A pixel on the outline gets 128, and the value drops by 128 over kPadding pixels outwards,
    // so it reaches 0 just where the padding ends.
    const float distScale = 128.0f / static_cast<float>(kPadding);  // 0.5 on the outline
    for (uint32_t cp : codepoints) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 is TrueType's missing glyph. The space is kept even then, since layout needs its
        // advance.
        if (index == 0 && cp != ' ') continue;  // not in this font
        BakedGlyph g;
        g.codepoint = cp;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // Returns null for a glyph with no outline, such as the space; that glyph is still added
        // below, for its advance.
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, index, kPadding, 128, distScale, &w, &h, &xoff, &yoff);
        if (sdf && w > 0 && h > 0 && w <= 0xFFFF && h <= 0xFFFF) {
            for (int y = h - 1; y >= 0; --y)  // flipped: the atlas runs bottom-up
                out.distances.insert(out.distances.end(), sdf + y * w, sdf + (y + 1) * w);
            // stb_truetype measures y downwards from the baseline to the picture's top, while the
            // offset here points up to its lower edge. With yoff -20 and h 26 the lower edge is at
            // -6, six pixels below the baseline.
            g.offset = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
            g.width = static_cast<uint16_t>(w);
            g.height = static_cast<uint16_t>(h);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        out.glyphs.push_back(g);
    }
    return true;
}

bool Font::Load(std::span<const uint8_t> bytes, TextureAtlas& atlas) {
    BakedFont baked;
    if (BakedFont::IsBaked(bytes) ? !baked.Read(bytes) : !Bake(bytes, baked)) {
        // A failed load also drops the previous font. fallback_ points into glyphs_, so the two
        // are cleared together.
        glyphs_.clear();
        fallback_ = nullptr;
        return false;
    }
    return Load(baked, atlas);
}

// Replaces the current glyphs with the baked ones and puts their pictures in the atlas. Returns
// true if at least one glyph got in, even when the atlas filled up on the way.
bool Font::Load(const BakedFont& baked, TextureAtlas& atlas) {
    ascent_ = baked.ascent;
    descent_ = baked.descent;
    lineGap_ = baked.lineGap;
    glyphs_.clear();
    std::vector<uint8_t> rgba;
    size_t at = 0;
    for (const BakedGlyph& b : baked.glyphs) {
        Glyph g;
        g.codepoint = b.codepoint;
        g.advance = b.advance;
        const size_t pixels = static_cast<size_t>(b.width) * b.height;
        if (pixels > 0) {
            // White texels with the distance in the alpha byte.
            rgba.assign(pixels * 4, 255);
            for (size_t i = 0; i < pixels; ++i) rgba[i * 4 + 3] = baked.distances[at + i];
            const AtlasRegion r = atlas.Add(b.width, b.height, rgba.data());
            if (!r.Valid()) {
                LogLine("render", "the texture atlas is full; some letters are not drawn");
                break;
            }
            g.offset = b.offset;
            g.size = {static_cast<float>(b.width), static_cast<float>(b.height)};
            g.uvMin = r.uvMin;
            g.uvMax = r.uvMax;
        }
        // Keeps `at` on the start of the next glyph's distances; a glyph without pixels adds
        // nothing.
        at += pixels;
        glyphs_.push_back(g);
    }
    // Find does a binary search, and the baked order is not ascending: U+2713 comes before U+2190.
    // Sorting also moves the glyphs, so it has to come before fallback_ takes a pointer to one.
    std::sort(glyphs_.begin(), glyphs_.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
    // Cleared first because Find returns fallback_ on a miss: in a font without '?' it would
    // otherwise hand back the pointer into the old glyphs.
    fallback_ = nullptr;
    fallback_ = Find('?');
    return !glyphs_.empty();
}

// An unknown code point gives the '?' glyph, or null if the font has none. The pointer holds until
// the next Load.
const Glyph* Font::Find(uint32_t codepoint) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                               [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
    if (it != glyphs_.end() && it->codepoint == codepoint) return &*it;
    return fallback_;
}

// Works in three passes: runs become a flat list of items, items become lines, lines become quads.
// Quads are added to `out` without clearing it, and the result is the number of lines, empty ones
// included.
int TextLayout::Layout(const Font& font, const ParsedText& text, float fontSize, const Rect& rect,
                       TextAlignment alignment, std::span<const SpriteUv> sprites,
                       std::vector<TextQuad>& out) {
    if (!font.Loaded() || fontSize <= 0) return 0;
    const float scale = fontSize / Font::kBakeSize;
    const float pictureSide = (font.Ascent() - font.Descent()) * scale * 0.95f;

    items_.clear();
    for (const TextRun& run : text.runs) {
        if (run.sprite >= 0) {
            // The extra 0.08 of the font size is a margin, half on each side of the picture; the
            // quad below starts 0.04 in.
            items_.push_back(
                {nullptr, run.sprite, false, false, pictureSide + 0.08f * fontSize, run.color});
            continue;
        }
        const std::string_view chars = text.RunText(run);
        for (size_t i = 0; i < chars.size();) {
            const uint32_t cp = NextCodepoint(chars, i);
            if (cp == '\n') {
                items_.push_back({nullptr, -1, true, false, 0, run.color});
                continue;
            }
            if (cp == '\r') continue;
            // A tab is drawn and measured as a single space, and a line may break at it.
            const Glyph* g = font.Find(cp == '\t' ? ' ' : cp);
            if (!g) continue;
            items_.push_back(
                {g, -1, false, cp == ' ' || cp == '\t', g->advance * scale, run.color});
        }
    }

    // Lines: at each '\n', and at the last space before the rectangle's width runs out.
    lines_.clear();
    // A rectangle without width turns wrapping off, leaving only the breaks at '\n'.
    const float limit = rect.width > 0 ? rect.width : 1e30f;
    auto widthOf = [&](size_t b, size_t e) {
        while (e > b && items_[e - 1].space) --e;  // trailing spaces take no room
        float w = 0;
        for (size_t k = b; k < e; ++k) w += items_[k].advance;
        return w;
    };
    size_t start = 0;
    size_t lastSpace = SIZE_MAX;
    float x = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.lineBreak) {
            lines_.push_back({start, i, widthOf(start, i)});
            start = i + 1;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Spaces never cause a break, and a word with no space before it on its line runs past the
        // edge instead of being cut. With 20 a character and a limit of 130, "aaaa bbbb" overflows
        // at the second b (120 + 20), so the first line is "aaaa", 80 wide.
        if (!it.space && x + it.advance > limit && lastSpace != SIZE_MAX) {
            lines_.push_back({start, lastSpace, widthOf(start, lastSpace)});
            start = lastSpace + 1;
            x = 0;
            // The part of the word already passed moves to the new line and is measured again: in
            // that example x restarts at 20, for the first b.
            for (size_t k = start; k < i; ++k) x += items_[k].advance;
            lastSpace = SIZE_MAX;
        }
        if (it.space) lastSpace = i;
        x += it.advance;
    }
    // The last line is added even when empty, so lines_.size() - 1 below cannot wrap, and a text
    // ending in '\n' counts one more line.
    lines_.push_back({start, items_.size(), widthOf(start, items_.size())});

    // Relies on the enum listing its values row by row, three to a row: 5 gives vertical 1 and
    // horizontal 2, middle right.
    const int index = static_cast<int>(alignment);
    const int vertical = index / 3;    // 0 top, 1 middle, 2 bottom
    const int horizontal = index % 3;  // 0 left, 1 centre, 2 right
    const float lineHeight = font.LineHeight() * scale;
    const float ascent = font.Ascent() * scale;
    const float descent = font.Descent() * scale;
    // Descent is negative, so subtracting it adds height. Three lines at line height 20, ascent 15
    // and descent -4 make 40 + 15 + 4 = 59.
    const float block = static_cast<float>(lines_.size() - 1) * lineHeight + ascent - descent;
    const float top = vertical == 0   ? rect.y + rect.height
                      : vertical == 1 ? rect.y + rect.height * 0.5f + block * 0.5f
                                      : rect.y + block;
    // y grows upwards: the first baseline lies one ascent below the top, and each further line
    // goes down from there.
    float baseline = top - ascent;
    for (const Line& line : lines_) {
        float pen = horizontal == 0   ? rect.x
                    : horizontal == 1 ? rect.x + (rect.width - line.width) * 0.5f
                                      : rect.x + rect.width - line.width;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& it = items_[k];
            if (it.lineBreak) continue;
            if (it.glyph && it.glyph->size.x > 0) {
                TextQuad q;
                q.min = Vector2(pen, baseline) + it.glyph->offset * scale;
                q.max = q.min + it.glyph->size * scale;
                q.uvMin = it.glyph->uvMin;
                q.uvMax = it.glyph->uvMax;
                q.color = it.color;
                out.push_back(q);
            } else if (it.sprite >= 0 && static_cast<size_t>(it.sprite) < sprites.size()) {
                // A sprite index beyond `sprites` draws nothing, but the pen still moves on by its
                // advance, so the layout does not depend on the picture being there.
                TextQuad q;
                q.min = {pen + 0.04f * fontSize, baseline + descent};
                q.max = q.min + Vector2(pictureSide);
                q.uvMin = sprites[static_cast<size_t>(it.sprite)].uvMin;
                q.uvMax = sprites[static_cast<size_t>(it.sprite)].uvMax;
                q.color = it.color;
                q.glyph = false;
                out.push_back(q);
            }
            pen += it.advance;
        }
        baseline -= lineHeight;
    }
    return static_cast<int>(lines_.size());
}

}  // namespace sf
