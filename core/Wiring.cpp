/*
 * Logs a fault only if its joined "tag: message" line is new to a set kept for the whole run.
 */
#include "core/Wiring.h"

#include <set>
#include <string>

#include "platform/Log.h"

namespace sf {

void WiringFault(std::string_view tag, std::string_view message) {
    static std::set<std::string, std::less<>> reported;
    std::string line(tag);
    line += ": ";
    line += message;
    if (!reported.insert(std::move(line)).second) return;
    LogLine(tag, message);
}

}  // namespace sf
