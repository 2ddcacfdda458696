// The page's font is cut to the glyphs the renderer bakes (app/web/page-glyphs.txt): every
// one of those must be in the cut font, and so must every character of every text the game
// shows, those in its scenes and those its code writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/common/GameArt.h"
#include "core/Constants.h"
#include "platform/World.h"
#include "platform/gl/Font.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"

namespace sf {
namespace {

#ifdef SHOPFLOOR_PAGE_FONT
// Path of the cut font, set by the build. Without the macro the pointer is null and the fixture's
// tests skip instead of failing.
constexpr const char* kPageFont = SHOPFLOOR_PAGE_FONT;
#else
constexpr const char* kPageFont = nullptr;
#endif

// Bakes the cut font afresh for each test, through the same Font calls for both the code point
// list and the glyph lookups. A skip or a failed ASSERT in SetUp keeps the test body from running,
// so the bodies can rely on a loaded font.
class PageFont : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kPageFont) GTEST_SKIP() << "the cut font is not built (pyftsubset, python3-fonttools)";
        std::vector<uint8_t> ttf;
        ASSERT_TRUE(ReadBinaryFile(kPageFont, ttf)) << kPageFont;
        ASSERT_TRUE(Font::Bake(ttf, baked));
        ASSERT_TRUE(font.Load(baked, atlas));
    }
    // The characters of `text` the cut font cannot draw, as "U+XXXX" each.
    std::string Missing(std::string_view text) const {
        std::string missing;
        // The loop has no step of its own: NextCodepoint moves i past the bytes it decoded, so a
        // multi-byte character counts as one.
        for (size_t i = 0; i < text.size();) {
            const uint32_t cp = NextCodepoint(text, i);
            if (cp < 32) continue;  // line breaks are no glyphs
            // For a character the font lacks, Find hands back a glyph with another codepoint, so
            // comparing codepoints is what reveals the gap. A missing U+2713 adds " U+2713" to the
            // result; an empty result means that all of the text can be drawn.
            if (font.Find(cp)->codepoint != cp) {
                char name[16];
                std::snprintf(name, sizeof name, " U+%04X", cp);
                missing += name;
            }
        }
        return missing;
    }

    BakedFont baked;
    TextureAtlas atlas{1024, 1024};
    Font font;
};

TEST_F(PageFont, HoldsEveryCodePointTheRendererBakes) {
    std::vector<uint32_t> wanted;
    Font::BakedCodepoints(wanted);
    std::vector<uint32_t> got;
    for (const BakedGlyph& g : baked.glyphs) got.push_back(g.codepoint);
    // Comparing whole vectors makes order and duplicates count too, not just which code points are
    // present.
    EXPECT_EQ(got, wanted) << "app/web/page-glyphs.txt and Font::BakedCodepoints differ";
    EXPECT_GT(font.Find('W')->size.x, 0) << "glyphs have their outlines";
}

TEST_F(PageFont, DrawsEveryTextInTheGameScenes) {
    World world;
    RegisterGameScenes(world);
    for (int scene = 0; scene < 4; ++scene) {  // the start-up scene and the three shop areas
        ASSERT_TRUE(world.LoadSceneNow(scene));
        // One frame runs first, so texts that scripts set as the scene starts are checked as they
        // then stand.
        world.Tick(kTicksPerSecond / 60);
        std::vector<Text*> texts;
        world.FindObjectsOfType<Text>(texts, true);
        for (const Text* t : texts) {
            EXPECT_EQ(Missing(t->PlainText()), "")
                << "scene " << scene << ", " << t->gameObject->name << ": \"" << t->text << '"';
        }
    }
}

// The string literals of the game's code (comments left out): its notifications, prices and
// labels are written there.
std::vector<std::pair<std::string, std::string>> Literals(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    const std::string s = all.str();
    std::vector<std::pair<std::string, std::string>> out;
    int line = 1;
    // A small scanner instead of a parser: at each position it tells a comment, a character
    // literal or a string from plain code. Each branch leaves i on the last character it used up,
    // and the loop's own step moves past it.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') ++line;
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
            // i now rests on the newline, which the loop steps over, so the check at the top never
            // sees it and it is counted here.
            ++line;
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            line += static_cast<int>(
                std::count(s.begin() + i, s.begin() + std::min(end, s.size()), '\n'));
            // end + 1 is the closing slash. A comment that never closes ends the scan.
            i = end == std::string::npos ? s.size() : end + 1;
        } else if (s[i] == '\'') {
            // The search starts behind the quoted character, so the quote inside '\'' is not taken
            // for the closing one, and '"' does not open a string.
            i = s.find('\'', i + (s[i + 1] == '\\' ? 3 : 2));
        } else if (s[i] == '"') {
            std::string literal;
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                if (s[i] == '\\') {
                    ++i;  // \" \\ \' stand for themselves; the other escapes draw nothing
                    if (i < s.size() && (s[i] == '"' || s[i] == '\\' || s[i] == '\''))
                        literal += s[i];
                } else {
                    literal += s[i];
                }
            }
            // Adjacent literals become separate entries, and include paths in double quotes are
            // collected as well.
            out.emplace_back(file.filename().string() + ":" + std::to_string(line), literal);
        }
    }
    return out;
}

TEST_F(PageFont, DrawsEveryTextTheGameCodeWrites) {
    const std::filesystem::path root = SHOPFLOOR_SOURCE_DIR;
    size_t checked = 0;
    for (const char* dir : {"core", "player", "store", "customers", "money", "staff", "upgrades",
                            "orders", "rush", "progression", "map", "services", "scenes"}) {
        if (!std::filesystem::is_directory(root / dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            for (const auto& [where, literal] : Literals(entry.path())) {
                EXPECT_EQ(Missing(literal), "") << where << ": \"" << literal << '"';
                ++checked;
            }
        }
    }
    // Folders that are not there are passed over silently, so a wrong source root would otherwise
    // pass with nothing checked.
    EXPECT_GT(checked, 100u) << "the game's code was found";
}

// Uses no fixture, so the scanner is tested even when the cut font is not built.
TEST(PageFontLiterals, FindsLiteralsAndSkipsCommentsAndCharacters) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "page-font-literals.cpp";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Literals opens the file.
    std::ofstream(file) << "// a \"comment\" ✓\n/* \"old\" → */ char c = '\"';\n"
                           "Show(\"NOT ENOUGH MONEY\", \"a \\\"quote\\\" €\");\n";
    const auto got = Literals(file);
    std::filesystem::remove(file);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, "page-font-literals.cpp:3");
    EXPECT_EQ(got[0].second, "NOT ENOUGH MONEY");
    EXPECT_EQ(got[1].second, "a \"quote\" €");
}

}  // namespace
}  // namespace sf
