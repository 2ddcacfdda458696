// The data folder from the environment.
#include "platform/DataDirectory.h"

#include <cstdlib>

namespace sf {

namespace {
// getenv gives null for a missing variable, so the pointer is tested before its first character is
// read.
bool IsSet(const char* value) {
    return value && value[0] != '\0';
}
}  // namespace

std::string ResolveDataDirectory(const char* shopfloorDataDir, const char* xdgDataHome,
                                 const char* home) {
    if (IsSet(shopfloorDataDir)) return shopfloorDataDir;
    // A relative value falls through to HOME instead of ending the search: "data" with HOME
    // "/home/u" gives "/home/u/.local/share/shopfloor".
    if (IsSet(xdgDataHome) && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/shopfloor";
    if (IsSet(home)) return std::string(home) + "/.local/share/shopfloor";
    return {};
}

std::string DataDirectory() {
    return ResolveDataDirectory(std::getenv("SHOPFLOOR_DATA_DIR"), std::getenv("XDG_DATA_HOME"),
                                std::getenv("HOME"));
}

}  // namespace sf
