#include "core/Constants.h"

namespace sf {

std::string Constants::AreaKey(std::string_view stem, int area) {
    std::string key(stem);
    key += std::to_string(area);
    return key;
}

}  // namespace sf
