// libFuzzer entry for shop-sim's scenario and condition parsers (clang only):
//   cmake -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DSHOPFLOOR_FUZZ=ON
//   cmake --build build/fuzz --target parser-fuzz && build/fuzz/parser-fuzz -max_total_time=60
// What CheckParsers finds wrong aborts, which libFuzzer reports with the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/sim/ParserFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string wrong =
        sf::CheckParsers(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!wrong.empty()) {
        std::fprintf(stderr, "parser-fuzz: %s\n", wrong.c_str());
        std::abort();
    }
    return 0;
}
