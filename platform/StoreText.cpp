/*
 * Converts a store value to tagged text and back, keeping no state between calls. The encoder
 * picks the letter before the colon from the value's type and the decoder branches on that letter,
 * so the two switches have to change together when a type is added. Integers, alone or in a list,
 * go through one strict parser. Text that fails a check comes back as no value, not as a default.
 */
#include "platform/StoreText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sf {

namespace {

bool ParseInt(std::string_view s, int32_t& out) {
    // The longest int32_t, -2147483648, takes 11 characters, so anything past 12 is refused before
    // it is copied.
    if (s.empty() || s.size() > 12) return false;
    const std::string text(s);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would be
    // taken for one of this call.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The end test refuses leftovers such as the x in 12x; the range test matters where long has
    // 64 bits.
    if (errno != 0 || end != text.c_str() + text.size() || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

std::string EncodeStoreValue(const StoreValue& value) {
    switch (TypeOf(value)) {
        case StoreType::Int:
            return "i:" + std::to_string(std::get<int32_t>(value));
        case StoreType::Float: {
            char buf[32];
            // Nine significant digits read back as the same float.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(std::get<float>(value)));
            return std::string("f:") + buf;
        }
        case StoreType::Bool:
            return std::get<bool>(value) ? "b:1" : "b:0";
        case StoreType::String:
            return "s:" + std::get<std::string>(value);
        case StoreType::IntArray: {
            std::string out = "a:";
            const auto& list = std::get<std::vector<int32_t>>(value);
            for (size_t i = 0; i < list.size(); ++i) {
                if (i) out += ',';
                out += std::to_string(list[i]);
            }
            return out;
        }
    }
    return {};
}

std::optional<StoreValue> DecodeStoreValue(std::string_view text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string_view body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            int32_t v;
            if (!ParseInt(body, v)) return std::nullopt;
            return StoreValue{v};
        }
        case 'f': {
            const std::string s(body);
            char* end = nullptr;
            const float v = std::strtof(s.c_str(), &end);
            // strtof gives infinity for a number too large for a float, so isfinite refuses that
            // as well as inf and nan.
            if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
            return StoreValue{v};
        }
        case 'b':
            if (body == "1") return StoreValue{true};
            if (body == "0") return StoreValue{false};
            return std::nullopt;
        case 's':
            return StoreValue{std::string(body)};
        case 'a': {
            std::vector<int32_t> list;
            size_t start = 0;
            // An empty body skips the loop and gives an empty list, which the encoder writes as a:
            // alone.
            while (start < body.size()) {
                const size_t comma = body.find(',', start);
                const std::string_view part =
                    body.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                       : comma - start);
                int32_t v;
                if (!ParseInt(part, v)) return std::nullopt;
                list.push_back(v);
                if (comma == std::string_view::npos) break;
                start = comma + 1;
                if (start == body.size()) return std::nullopt;  // a trailing comma
            }
            return StoreValue{std::move(list)};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace sf
