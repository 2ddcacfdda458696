/*
 * Checks text from font file to laid-out quads: loading a font into an atlas, finding glyphs,
 * laying out tagged text, decoding UTF-8 and reading back a font baked ahead of time. The fixture
 * loads the real font before each of its tests and skips the test when the file cannot be read.
 * Its tests then send tagged strings through parsing and layout and look at the positions, colours
 * and texture coordinates of the quads. Tests on malformed bytes use no fixture, so they also run
 * where the font is not installed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/common/GameArt.h"
#include "platform/Log.h"
#include "platform/gl/Font.h"

namespace sf {
namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> ttf;
        if (!ReadBinaryFile(kFontPath, ttf))
            GTEST_SKIP() << "no " << kFontPath << " (fonts-dejavu-core)";
        ASSERT_TRUE(font.Load(ttf, atlas));
    }
    // Parses the tags with white as the text colour, then lays the result out. The line count goes
    // into `lines`, which each call overwrites, so a check on `lines` concerns the latest call.
    std::vector<TextQuad> Lay(std::string_view tagged, const Rect& rect,
                              TextAlignment align = TextAlignment::Center, float size = 48) {
        ParsedText parsed;
        ParseRichText(tagged, {1, 1, 1, 1}, {1, 1, 1, 1}, parsed);
        std::vector<TextQuad> out;
        lines = layout.Layout(font, parsed, size, rect, align, sprites, out);
        return out;
    }
    static Rect Bounds(const std::vector<TextQuad>& quads) {
        // The bounds start inside out so that the first quad sets both corners. With no quads they
        // stay inside out, so callers need text that yields at least one quad.
        Vector2 lo(1e9f), hi(-1e9f);
        for (const TextQuad& q : quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return Rect::MinMax(lo, hi);
    }

    TextureAtlas atlas{1024, 1024};
    Font font;
    TextLayout layout;
    std::vector<SpriteUv> sprites{{{0.1f, 0.1f}, {0.2f, 0.2f}}};
    int lines = 0;
};

TEST_F(FontTest, TheBakeHoldsTheGameLettersAndFallsBackToAQuestionMark) {
    EXPECT_GT(font.GlyphCount(), 100u);
    const Glyph* a = font.Find('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->codepoint, uint32_t('A'));
    EXPECT_GT(a->size.x, 0);
    EXPECT_GT(font.Find(' ')->advance, 0);
    // A code point the bake lacks gives the question mark's glyph instead of null, so callers on a
    // loaded font can use the result directly.
    EXPECT_EQ(font.Find(0x4E2D)->codepoint, uint32_t('?'));
    EXPECT_GT(font.Ascent(), 0);
    EXPECT_LT(font.Descent(), 0);
}

TEST_F(FontTest, ColourTagsColourTheirLettersAndTheRestKeepsTheTextColour) {
    const std::vector<TextQuad> q = Lay("<#FF0000FF>$</color>80", {0, 0, 400, 100});
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(q[1].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(q[2].color, (Color{1, 1, 1, 1}));
    // The first and third quads are compared, with one unit of slack, because padded glyph quads
    // may reach slightly into their neighbours.
    EXPECT_LT(q[0].max.x, q[2].min.x + 1) << "laid out left to right";
}

TEST_F(FontTest, ASpriteTagIsASquarePictureOnTheLineBetweenItsWords) {
    const std::vector<TextQuad> q = Lay("Tap <sprite=0> here <sprite=7>", {0, 0, 800, 100});
    const auto picture =
        std::find_if(q.begin(), q.end(), [](const TextQuad& t) { return !t.glyph; });
    ASSERT_NE(picture, q.end());
    // The sprite list holds index 0 alone, so the tag for picture 7 must yield no quad at all, not
    // an empty one.
    EXPECT_EQ(std::count_if(q.begin(), q.end(), [](const TextQuad& t) { return !t.glyph; }), 1)
        << "a picture index with no picture shows nothing";
    EXPECT_NEAR(picture->max.x - picture->min.x, picture->max.y - picture->min.y, 0.01f);
    EXPECT_EQ(picture->uvMin, sprites[0].uvMin);
    // Quads 0 to 2 are the letters of "Tap", the picture is 3 and the "h" of "here" is 4. The two
    // checks below rely on these indices.
    ASSERT_EQ(picture - q.begin(), 3) << "after T, a, p (a space has no quad)";
    EXPECT_GT(picture->min.x, q[2].max.x - 1) << "after 'Tap'";
    EXPECT_LT(picture->max.x, q[4].min.x + 1) << "before 'here'";
}

TEST_F(FontTest, TheNineAlignmentsPlaceTheTextInsideItsRectangle) {
    // The last two numbers are width and height, so the rectangle runs from 100 to 700 across and
    // from 100 to 400 upwards. TopRight therefore expects the text to end near (700, 400), and
    // Center expects its middle near (400, 250).
    const Rect r{100, 100, 600, 300};
    struct Case {
        TextAlignment align;
        int h, v;  // -1 left/bottom, 0 centre, 1 right/top
    };
    const Case cases[] = {{TextAlignment::TopLeft, -1, 1},     {TextAlignment::Top, 0, 1},
                          {TextAlignment::TopRight, 1, 1},     {TextAlignment::Left, -1, 0},
                          {TextAlignment::Center, 0, 0},       {TextAlignment::Right, 1, 0},
                          {TextAlignment::BottomLeft, -1, -1}, {TextAlignment::Bottom, 0, -1},
                          {TextAlignment::BottomRight, 1, -1}};
    for (const Case& c : cases) {
        const Rect b = Bounds(Lay("Shop", r, c.align));
        SCOPED_TRACE(static_cast<int>(c.align));
        // The distance field pads each glyph by a few pixels beyond its ink.
        const float pad = Font::kPadding + 4.0f;
        const float gotX = c.h < 0 ? b.x : c.h > 0 ? b.x + b.width : b.Center().x;
        const float wantX = c.h < 0 ? r.x : c.h > 0 ? r.x + r.width : r.Center().x;
        EXPECT_NEAR(gotX, wantX, pad);
        const float gotY = c.v < 0 ? b.y : c.v > 0 ? b.y + b.height : b.Center().y;
        const float wantY = c.v < 0 ? r.y : c.v > 0 ? r.y + r.height : r.Center().y;
        EXPECT_NEAR(gotY, wantY, pad + (c.v < 0 ? 14 : 8));  // the descent sits below the letters
    }
}

TEST_F(FontTest, LongTextsWrapAtSpacesWithinTheWidthAndNewlinesBreakLines) {
    const Rect narrow{0, 0, 260, 400};
    const std::vector<TextQuad> q = Lay("UNLOCK ALL SHELVES FIRST", narrow, TextAlignment::Top);
    EXPECT_GE(lines, 2);
    for (const TextQuad& t : q) EXPECT_LT(t.max.x, narrow.width + Font::kPadding + 2);
    // The empty line between the two newlines counts as well: ONE, TWO, nothing, FOUR make four.
    Lay("ONE\nTWO\n\nFOUR", {0, 0, 1000, 400});
    EXPECT_EQ(lines, 4);
    EXPECT_TRUE(Lay("", {0, 0, 100, 100}).empty());
}

TEST(Utf8, CodePointsAreDecodedAndBadBytesBecomeReplacements) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82\xFFz\xE2\x82";
    std::vector<uint32_t> got;
    // The loop has no increment of its own: NextCodepoint moves `i` forward. It must consume at
    // least one byte even on bad input, or this would never end.
    for (size_t i = 0; i < text.size();) got.push_back(NextCodepoint(text, i));
    // One, two, three and four byte sequences come first. The lone 0xFF gives one replacement and
    // decoding resumes at the "z" after it; the sequence cut off at the end gives one replacement
    // for each of its two bytes.
    const std::vector<uint32_t> want = {'a', 0xE9, 0x20AC, 0x1F642, 0xFFFD, 'z', 0xFFFD, 0xFFFD};
    EXPECT_EQ(got, want);
}

TEST(FontLoad, BytesThatAreNoFontAreRefusedWithALine) {
    TextureAtlas atlas(256, 256);
    Font font;
    const std::vector<uint8_t> junk(64, 7);
    ScopedLogCapture log;
    EXPECT_FALSE(font.Load(junk, atlas));
    EXPECT_TRUE(log.Contains("render: the font file is not a TrueType font; texts are not drawn"));
    // After a refused load there is not even a question mark to fall back on, so here Find does
    // return null.
    EXPECT_EQ(font.Find('A'), nullptr);
}

// The page bakes its font ahead (BakedFont): loading those bytes must give the very glyphs and
// atlas pixels a bake at start gives.
TEST_F(FontTest, AFontBakedAheadLoadsAsTheBakeAtStart) {
    std::vector<uint8_t> ttf;
    ASSERT_TRUE(ReadBinaryFile(kFontPath, ttf));
    BakedFont baked;
    ASSERT_TRUE(Font::Bake(ttf, baked));
    const std::vector<uint8_t> bytes = baked.Write();
    // Bounds the written form: the distance bytes plus less than 64 bytes a glyph on average,
    // header included.
    EXPECT_LT(bytes.size(), baked.distances.size() + 64 * baked.glyphs.size());
    // The atlas has the fixture's size, since texture coordinates and pixels can only match when
    // both are packed into equal space.
    TextureAtlas again(1024, 1024);
    Font loaded;
    // The same Load takes a TrueType file and baked bytes, and has to tell them apart by their
    // content.
    ASSERT_TRUE(loaded.Load(bytes, again));
    ASSERT_EQ(loaded.GlyphCount(), font.GlyphCount());
    EXPECT_EQ(loaded.Ascent(), font.Ascent());
    EXPECT_EQ(loaded.LineHeight(), font.LineHeight());
    // The sample covers a glyph without ink, a capital, a letter with a descender and two symbols
    // beyond ASCII.
    for (uint32_t cp : {uint32_t(' '), uint32_t('A'), uint32_t('g'), 0x20ACu, 0x2713u}) {
        const Glyph* a = font.Find(cp);
        const Glyph* b = loaded.Find(cp);
        EXPECT_EQ(b->codepoint, a->codepoint);
        EXPECT_EQ(b->advance, a->advance);
        EXPECT_EQ(b->offset, a->offset);
        EXPECT_EQ(b->size, a->size);
        EXPECT_EQ(b->uvMin, a->uvMin);
    }
    EXPECT_TRUE(again.Pixels() == atlas.Pixels()) << "the same distance fields in the atlas";
}

TEST(FontLoad, BakedBytesThatAreCutOrOfAnotherBakeAreRefusedWithALine) {
    BakedFont baked;
    baked.ascent = 40;
    // The "A" is 3 by 2 and so owns six distances; the space is 0 by 0 and owns none. That makes
    // exactly the six bytes below, a sum the reader checks.
    baked.glyphs = {{'A', 30, {1, 2}, 3, 2}, {' ', 12, {0, 0}, 0, 0}};
    baked.distances = {1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> good = baked.Write();
    {
        BakedFont back;
        ASSERT_TRUE(back.Read(good));
        EXPECT_EQ(back.distances, baked.distances);
        EXPECT_EQ(back.glyphs.size(), 2u);
    }
    // Keeps the first n bytes; n must not exceed the size of the good bytes.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> otherSize = good;
    // Flipping one bit is certain to change the stored value, whatever it was.
    otherSize[8] ^= 1;  // the bake size
    std::vector<uint8_t> manyGlyphs = good;
    manyGlyphs[28] = 0xFF;  // the glyph count
    // Each case spoils the good bytes in one way and names a part of the expected log line.
    // Cutting at 32 keeps the glyph count at offset 28 but none of the list, while dropping three
    // bytes leaves three of the six distances.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {"only the magic", cut(4), "cut short"},
        {"no glyph list", cut(32), "cut short"},
        {"half the distances", cut(good.size() - 3), "do not add up"},
        {"a byte too many", longer, "do not add up"},
        {"another bake size", otherSize, "another version"},
        {"a count past the end", manyGlyphs, "cut short"},
    };
    for (const auto& c : cases) {
        // A new atlas and font for each case, so that Loaded() cannot reflect an earlier one.
        TextureAtlas atlas(64, 64);
        Font font;
        ScopedLogCapture log;
        EXPECT_FALSE(font.Load(c.bytes, atlas)) << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
        EXPECT_FALSE(font.Loaded()) << c.what;
    }
}

}  // namespace
}  // namespace sf
