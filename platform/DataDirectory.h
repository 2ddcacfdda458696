// Where the game keeps its files on a desktop: $SHOPFLOOR_DATA_DIR if set, else
// $XDG_DATA_HOME/shopfloor, else $HOME/.local/share/shopfloor. The folder is not created here.
#pragma once

#include <string>

namespace sf {

// The rule itself, over the three variables (null or empty means unset). Empty when none
// gives a usable folder. XDG_DATA_HOME counts only when absolute, as the XDG rules say.
std::string ResolveDataDirectory(const char* shopfloorDataDir, const char* xdgDataHome,
                                 const char* home);

// The rule over this process's environment.
std::string DataDirectory();

}  // namespace sf
