// Bakes the page's font ahead of time: the cut TrueType font's glyphs as distance fields, in
// the form Font::Load takes (BakedFont), so the page skips the bake when it starts.
//   bake-page-font <font.ttf> <out>   (run at build time under node)
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/gl/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake-page-font <font.ttf> <out>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> ttf{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
    sf::BakedFont baked;
    if (ttf.empty() || !sf::Font::Bake(ttf, baked)) {
        std::fprintf(stderr, "bake-page-font: cannot bake '%s'\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes = baked.Write();
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "bake-page-font: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
